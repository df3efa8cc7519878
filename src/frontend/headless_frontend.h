// The headless front end: keys come from a key script, and every time the
// program waits for a key or a line, the shown screen is appended to the
// screen log (graph screens as PNG files beside it).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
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

 private:
  void logScreen(const Machine& machine);
  // A line "--- kind text".
  void logLine(std::string_view kind, std::string_view text = {});

  std::deque<ScriptKey> keys_;
  std::string logPath_;
  std::ofstream log_;
  int screenNumber_ = 0;
  // The last graph snapshot: its pixels, palette and width, and its PNG.
  std::vector<uint8_t> lastPixels_;
  std::array<uint32_t, 16> lastPalette_{};
  int lastWidth_ = 0;
  std::string lastPng_;
};

}  // namespace velmora
