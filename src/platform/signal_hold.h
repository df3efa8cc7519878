// Holds the stop signals (SIGINT, SIGTERM, SIGHUP) while a batch command
// writes records or saves a file, so that a stop ends the command between
// whole writes: a signal that comes meanwhile is delivered, with its usual
// effect, when the hold ends (or the command asks for it and ends first).
#pragma once

#include <signal.h>

namespace velmora {

class SignalHold {
 public:
  // Holds the signals in the calling thread and in the threads it starts.
  SignalHold();
  ~SignalHold();

  // The stop signal that came during the hold, or 0.
  static int pending();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace velmora
