// The headless front end: keys come from a key script, and every time the
// program waits for a key or a line, the shown screen is appended to the
// screen log (graph screens as PNG files beside it).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"

namespace velmora {

// One step of a key script: a PC key, or the print-screen key.
struct ScriptKey {
  PcKey key;
  bool printScreen = false;
};

// Parses a key script: tokens separated by white space, "#" to the end of a
// line is a comment, <Name> is a named key and anything else is typed
// character by character. Throws std::invalid_argument on an unknown <Name>.
std::vector<ScriptKey> parseKeyScript(std::string_view script);

// The most bytes a key script may hold: far more than any session types,
// and a bound for a path such as /dev/zero that never ends.
inline constexpr size_t kMaxKeyScriptBytes = 1 << 20;

// Reads the key script at path into text; the message why it cannot be
// used (unreadable, longer than kMaxKeyScriptBytes) when it cannot.
std::optional<std::string> readKeyScript(const std::string& path, std::string& text);

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend(std::vector<ScriptKey> keys, std::string screenLogPath);

  PcKey waitKey(Machine& machine, WaitKind kind) override;
  void discardPending() override {}
  void bell() override;
  void buzz() override;
  void present(Machine&) override {}
  void showFinalScreen(Machine& machine) override { logScreen(machine); }
  // Status texts go into the log as lines of their own, where they are posted.
  void postStatus(std::string_view message) override { logLine("status", message); }
  void postHint(std::string_view hint) override { logLine("hint", hint); }

  bool logOpen() const { return log_.is_open(); }
  // Why the screen log could not be written (its path and the system's
  // words); empty while every write went through. The next wait after a
  // failure throws ScreenLogFailed.
  const std::string& logFailure() const { return logFailure_; }
  // The first PNG file of a graph screen that could not be written, and
  // why: the text of the log still tells the run (a folder that takes no
  // new files keeps its log file), so this is only reported.
  const std::string& imageFailure() const { return imageFailure_; }

 private:
  void logScreen(const Machine& machine);
  // A line "--- kind text".
  void logLine(std::string_view kind, std::string_view text = {});
  // Notes the first failed write of the log.
  void checkLog();

  std::deque<ScriptKey> keys_;
  std::string logPath_;
  std::ofstream log_;
  int screenNumber_ = 0;
  // The last graph snapshot: its pixels, palette and width, and its PNG.
  std::vector<uint8_t> lastPixels_;
  std::array<uint32_t, 16> lastPalette_{};
  int lastWidth_ = 0;
  std::string lastPng_;
  std::string logFailure_;
  std::string imageFailure_;
};

}  // namespace velmora
