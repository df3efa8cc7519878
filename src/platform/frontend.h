// A front end shows the emulated screen to the user and brings the keys.
// Two exist: the terminal (ncursesw and libchafa) and the headless one that
// reads a key script and writes a screen log.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/status_sink.h"

namespace velmora {

class Machine;

// What the program waits for: a key, or the first or a further key of a line
// of input (a line is one wait for the screen log).
enum class WaitKind { Key, LineStart, LineMore };

class Frontend : public StatusSink {
 public:
  virtual ~Frontend() = default;
  // Shows the current screen (text or graph) and returns the next key.
  // The print-screen key is served here, without the program seeing it.
  virtual PcKey waitKey(Machine& machine, WaitKind kind) = 0;
  // Drops keys typed ahead that the front end already holds.
  virtual void discardPending() = 0;
  virtual void bell() = 0;
  virtual void buzz() = 0;
  // Shows the current screen without waiting (animations).
  virtual void present(Machine& machine) = 0;
  // The program ends through the error trap: the report row is on the screen.
  virtual void showFinalScreen(Machine&) {}
  // The status line; a front end without one drops the texts.
  void postStatus(std::string_view) override {}
  void postHint(std::string_view) override {}
  // A line for standard error once the terminal is given back (why a --gfx
  // mode was not used); empty when there is nothing to say.
  virtual std::string closingNote() const { return {}; }
};

// Thrown by the headless front end when the key script is used up.
class ScriptExhausted : public std::exception {
 public:
  const char* what() const noexcept override { return "key script used up"; }
};

// Thrown by the headless front end at the next wait after its screen log
// could not be written: a run whose record is lost ends.
class ScreenLogFailed : public std::exception {
 public:
  const char* what() const noexcept override { return "screen log not written"; }
};

// Thrown by the terminal front end when the user presses Ctrl-C: the program
// unwinds, the terminal is given back and the program ends.
class UserInterrupt : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted by the user"; }
};

}  // namespace velmora
