// SIGTERM, SIGINT and SIGHUP end the program in good order. The handler only
// notes the signal; every wait of the program (for a key, for the serial
// port) then throws StopRequested, which unwinds to main: the plot file is
// deleted on the way, the pending printer page is written and the terminal
// is given back before the program ends. A second signal, while the first
// is being served, ends the program at once as the signal would.
#pragma once

#include <signal.h>

#include <exception>

namespace velmora {

class StopRequested : public std::exception {
 public:
  explicit StopRequested(int signal) : signal_(signal) {}
  int signal() const { return signal_; }
  const char* what() const noexcept override { return "stopped by a signal"; }

 private:
  int signal_;
};

// Installs the handlers once. A signal that is ignored (SIGHUP under nohup)
// stays ignored; the handler that was there before (the terminal's) serves
// the second signal. A handled signal that the parent left blocked is
// unblocked, so that one already pending is noted at once.
void installStopSignalHandlers();

// Holds the stop signals back from the calling thread while it lives, so
// that a step and the words that report it come whole or not at all: a
// signal that comes meanwhile is delivered, and so noted, when the guard
// goes.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The stop signal that came, 0 when none.
int pendingStopSignal();

// Throws StopRequested when a stop signal has come.
void throwIfStopRequested();

}  // namespace velmora
