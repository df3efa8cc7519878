#include "platform/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <array>

namespace velmora {
namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// What a signal handler may touch: the signal that came and, per signal, the
// action that was there before.
volatile sig_atomic_t stopSignal = 0;
std::array<struct sigaction, kStopSignals.size()> previousActions{};

void onStopSignal(int sig) {
  if (stopSignal == 0) {
    stopSignal = sig;
    return;
  }
  // The first one has not ended the program: this one does, through the
  // handler that was there before (which gives the terminal back).
  for (size_t i = 0; i < kStopSignals.size(); ++i) {
    if (kStopSignals[i] == sig) sigaction(sig, &previousActions[i], nullptr);
  }
  raise(sig);
}

sigset_t stopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kStopSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void installStopSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (size_t i = 0; i < kStopSignals.size(); ++i) {
    const int sig = kStopSignals[i];
    sigaction(sig, nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read or wait returns, so that the program
    // sees the signal at once.
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  }
}

StopSignalsHeld::StopSignalsHeld() {
  const sigset_t set = stopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

// Restoring the mask delivers a signal that is pending before pthread_sigmask
// returns: the handler has noted it when the guard is gone.
StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int pendingStopSignal() { return stopSignal; }

void throwIfStopRequested() {
  if (stopSignal != 0) throw StopRequested(stopSignal);
}

}  // namespace velmora
