#include "platform/signal_hold.h"

#include <pthread.h>

#include <initializer_list>

namespace velmora {

SignalHold::SignalHold() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

SignalHold::~SignalHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int SignalHold::pending() {
  sigset_t waiting;
  sigemptyset(&waiting);
  sigpending(&waiting);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    if (sigismember(&waiting, signal)) return signal;
  return 0;
}

}  // namespace velmora
