// Where the devices tell the user what they did (a page or plot file written
// and where, a plot stopped) and the graph screens give their key hint. The
// terminal shows it on its status line, outside the emulated screen, whose
// memory, pictures and printed pages never carry it.
#pragma once

#include <string_view>

namespace velmora {

class StatusSink {
 public:
  virtual ~StatusSink() = default;
  // A message that replaces the one shown.
  virtual void postStatus(std::string_view message) = 0;
  // A hint of the keys: shown when no message is, and never in place of one.
  virtual void postHint(std::string_view hint) = 0;
};

// Takes every message and shows none (devices built without a front end).
class NoStatus : public StatusSink {
 public:
  void postStatus(std::string_view) override {}
  void postHint(std::string_view) override {}
};

}  // namespace velmora
