#include "frontend/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace velmora {
namespace tui {
namespace {

TerminalGuard guard;

constexpr std::array<int, 10> kGuardedSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                                 SIGABRT, SIGBUS, SIGFPE, SIGILL,  SIGTRAP};

// Room for a crash handler when the stack itself has overflowed.
std::array<char, 64 * 1024> alternateStack;

void onFatalSignal(int sig) {
  if (guard.active) {
    guard.active = 0;
    // Only async-signal-safe calls here.
    ssize_t ignored = write(guard.outFd, guard.reset.data(), guard.resetLength);
    (void)ignored;
    if (guard.haveSaved) tcsetattr(guard.inFd, TCSANOW, &guard.saved);
  }
  // The handler was reset on entry (SA_RESETHAND): this ends the program as the
  // signal would have.
  raise(sig);
}

}  // namespace

TerminalGuard& terminalGuard() { return guard; }

void installSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  stack_t stack{};
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  sigaltstack(&stack, nullptr);
  for (int sig : kGuardedSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // e.g. SIGHUP under nohup
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigaction(sig, &action, nullptr);
  }
  std::atexit([] { restoreTerminal(); });
  // An exception nobody catches: the terminal first, then the usual report.
  static std::terminate_handler previous = nullptr;
  previous = std::set_terminate([] {
    restoreTerminal();
    if (previous != nullptr) previous();
    std::abort();
  });
}

}  // namespace tui

void restoreTerminal() {
  tui::TerminalGuard& guard = tui::terminalGuard();
  if (!guard.active) return;
  guard.active = 0;
  if (guard.owner != nullptr) guard.owner->release();
}

}  // namespace velmora
