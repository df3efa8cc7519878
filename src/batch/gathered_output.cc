#include "batch/gathered_output.h"

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

// Written once this much is gathered, or once the oldest of it has waited
// this long (with one thread a slow file would otherwise hold back the
// results before it).
constexpr size_t kWriteSize = 64 << 10;
constexpr std::chrono::milliseconds kLongestWait{2};

}  // namespace

GatheredOutput::GatheredOutput(std::ostream& out, std::ostream& err, std::string_view command)
    : out_(out), err_(err), command_(command), lastWrite_(std::chrono::steady_clock::now()) {
  gathered_.reserve(kWriteSize + (kWriteSize >> 2));
}

void GatheredOutput::add(std::string_view results, std::string_view messages) {
  if (!failed_) gathered_ += results;
  if (messages.empty()) return;
  write();
  err_ << messages;
}

void GatheredOutput::idle(bool now) {
  if (gathered_.empty()) return;
  if (now || gathered_.size() >= kWriteSize || std::chrono::steady_clock::now() - lastWrite_ >= kLongestWait)
    write();
}

void GatheredOutput::write() {
  lastWrite_ = std::chrono::steady_clock::now();
  if (gathered_.empty() || failed_) return;
  errno = 0;
  out_.write(gathered_.data(), static_cast<std::streamsize>(gathered_.size()));
  out_.flush();
  gathered_.clear();
  if (out_) return;
  // A full disk or a closed output: the rest would be lost as well.
  failed_ = true;
  err_ << command_ << ": cannot write the results" << (errno ? ": " : "") << (errno ? std::strerror(errno) : "")
       << "\n";
}

}  // namespace velmora
