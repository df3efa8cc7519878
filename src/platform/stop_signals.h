// SIGTERM, SIGINT and SIGHUP end the program in good order. The handler only
// notes the signal; every wait of the program (for a key, for the serial
// port) then throws StopRequested, which unwinds to main: the plot file is
// deleted on the way, the pending printer page is written and the terminal
// is given back before the program ends. A second signal, while the first
// is being served, ends the program at once as the signal would.
#pragma once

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
// the second signal.
void installStopSignalHandlers();

// The stop signal that came, 0 when none.
int pendingStopSignal();

// Throws StopRequested when a stop signal has come.
void throwIfStopRequested();

}  // namespace velmora
