// The results of a batch run on their way to standard output: gathered and
// written in large pieces instead of one write per record, yet each
// record's messages for standard error still come after its results and
// before the next record's, and nothing waits long behind slow work.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora {

class GatheredOutput {
 public:
  // out takes the results; err the messages and the one line saying that
  // out failed. `command` names the command in that line.
  GatheredOutput(std::ostream& out, std::ostream& err, std::string_view command);

  // A record's results and its messages (written at once, after all the
  // results before them). After a failed write the results are dropped.
  void add(std::string_view results, std::string_view messages);
  // Writes what is gathered when it is large or has waited long, or when
  // `now` (the caller is about to wait or has ended).
  void idle(bool now);
  // True once a write to out failed (a full disk, a closed output).
  bool failed() const { return failed_; }

 private:
  void write();

  std::ostream& out_;
  std::ostream& err_;
  std::string command_;
  std::string gathered_;
  std::chrono::steady_clock::time_point lastWrite_;
  bool failed_ = false;
};

}  // namespace velmora
