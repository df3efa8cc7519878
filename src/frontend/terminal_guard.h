// Giving the terminal back when the program ends in a way the front end does
// not see: a fatal signal, exit(), or an exception nobody catches. Signal
// handlers can reach nothing but this one piece of process-wide state: what
// to write and which terminal modes to set back.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>

namespace velmora::tui {

// The front end holding the terminal; release() gives it back the normal way.
class TerminalOwner {
 public:
  virtual void release() = 0;

 protected:
  ~TerminalOwner() = default;
};

struct TerminalGuard {
  volatile sig_atomic_t active = 0;
  int inFd = -1;   // whose modes are saved
  int outFd = -1;  // where the reset bytes go
  termios saved{};
  bool haveSaved = false;
  std::array<char, 1024> reset{};  // bytes that undo the screen modes
  size_t resetLength = 0;
  TerminalOwner* owner = nullptr;  // the normal way back, outside signals
};

// The guard of the terminal that is taken over.
TerminalGuard& terminalGuard();

// Installs, once, the handlers of the fatal signals (which write the reset
// bytes, set the saved modes back and end the program as the signal would
// have), of exit() and of std::terminate (which call restoreTerminal).
void installSignalHandlers();

}  // namespace velmora::tui

namespace velmora {

// Gives the terminal back as it was before the front end started: the
// shell's screen, modes and cursor. Safe to call any number of times and when
// no front end was started.
void restoreTerminal();

}  // namespace velmora
