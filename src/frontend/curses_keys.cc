#include <algorithm>
#include <chrono>
#include <cstring>

#include "frontend/curses_session.h"
#include "platform/machine_helpers.h"
#include "platform/stop_signals.h"

namespace velmora::tui {
namespace {

// Code for Ctrl-End where the terminal description has no kEND5; above every
// code curses assigns itself.
constexpr int kCtrlEndFallbackCode = 0x4000;
// Reading the terminal fails only when it is gone; give up after this many
// failures in a row instead of spinning.
constexpr int kMaxFailedReads = 1000;
// Keys typed ahead that discardPending drops at most (a bound on the loop).
constexpr int kMaxDiscarded = 100000;

}  // namespace

void CursesFrontend::setUpKeys() {
  // Sequences some terminal descriptions lack (xterm-256color inside tmux
  // sends ESC [ 1 ~ for Home, for one); only the unbound ones are added.
  struct Binding {
    const char* sequence;
    int code;
  };
  static const Binding kFallback[] = {
      {"\x1b[1~", KEY_HOME},  {"\x1b[7~", KEY_HOME},   {"\x1b[H", KEY_HOME},    {"\x1bOH", KEY_HOME},
      {"\x1b[4~", KEY_END},   {"\x1b[8~", KEY_END},    {"\x1b[F", KEY_END},     {"\x1bOF", KEY_END},
      {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},     {"\x1b[5~", KEY_PPAGE},  {"\x1b[6~", KEY_NPAGE},
      {"\x1bOP", KEY_F(1)},   {"\x1bOQ", KEY_F(2)},    {"\x1bOR", KEY_F(3)},    {"\x1bOS", KEY_F(4)},
      {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)},  {"\x1b[13~", KEY_F(3)},  {"\x1b[14~", KEY_F(4)},
      {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)},  {"\x1b[18~", KEY_F(7)},  {"\x1b[19~", KEY_F(8)},
      {"\x1b[20~", KEY_F(9)}, {"\x1b[21~", KEY_F(10)}, {"\x1b[23~", KEY_F(11)}, {"\x1b[24~", KEY_F(12)},
      {"\x1b[Z", KEY_BTAB},   {"\x1bOM", KEY_ENTER},   {"\x1b[A", KEY_UP},      {"\x1b[B", KEY_DOWN},
      {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},    {"\x1bOA", KEY_UP},      {"\x1bOB", KEY_DOWN},
      {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
  };
  for (const Binding& b : kFallback)
    if (key_defined(b.sequence) == 0) define_key(b.sequence, b.code);

  std::string ctrlEnd = terminfoString("kEND5");
  ctrlEndCode_ = ctrlEnd.empty() ? 0 : key_defined(ctrlEnd.c_str());
  if (ctrlEndCode_ <= 0) ctrlEndCode_ = kCtrlEndFallbackCode;
  // xterm and tmux, rxvt, and the old xterm form.
  for (const char* sequence : {"\x1b[1;5F", "\x1b[4;5~", "\x1b[8^", "\x1bO5F"})
    if (key_defined(sequence) == 0) define_key(sequence, ctrlEndCode_);
}

std::optional<tui::TermKey> CursesFrontend::classify(int code) const {
  using tui::TermKey;
  if (code == ctrlEndCode_) return TermKey::CtrlEnd;
  if (code >= KEY_F(1) && code <= KEY_F(12))
    return static_cast<TermKey>(static_cast<int>(TermKey::F1) + code - KEY_F(1));
  switch (code) {
    case KEY_UP: return TermKey::Up;
    case KEY_DOWN: return TermKey::Down;
    case KEY_LEFT: return TermKey::Left;
    case KEY_RIGHT: return TermKey::Right;
    case KEY_HOME:
    case KEY_A1: return TermKey::Home;
    case KEY_END:
    case KEY_C1: return TermKey::End;
    case KEY_PPAGE:
    case KEY_A3: return TermKey::PageUp;
    case KEY_NPAGE:
    case KEY_C3: return TermKey::PageDown;
    case KEY_IC: return TermKey::Ins;
    case KEY_DC: return TermKey::Del;
    case KEY_BTAB: return TermKey::ShiftTab;
    case KEY_ENTER: return TermKey::Enter;
    case KEY_BACKSPACE: return TermKey::Backspace;
    default: break;
  }
  const char* name = keyname(code);
  if (name != nullptr && std::strcmp(name, "kEND5") == 0) return TermKey::CtrlEnd;
  return std::nullopt;
}

PcKey CursesFrontend::waitKey(Machine& machine, WaitKind) {
  int failures = 0;
  for (;;) {
    throwIfStopRequested();  // a signal ends the read with an error
    present(machine);
    // While a status shows, the wait ends in time to take it away.
    const auto left = status_.timeLeft(tui::StatusLine::Clock::now());
    const auto leftMs = left ? std::chrono::ceil<std::chrono::milliseconds>(*left).count() : -1;
    wtimeout(stdscr, left ? static_cast<int>(std::max<decltype(leftMs)>(leftMs, 1)) : -1);
    wint_t ch = 0;
    int result = wget_wch(stdscr, &ch);
    wtimeout(stdscr, -1);
    if (result == ERR) {
      const auto after = status_.timeLeft(tui::StatusLine::Clock::now());
      if (left && after && *after == tui::StatusLine::Clock::duration::zero()) continue;  // its time is up
      if (++failures >= kMaxFailedReads) throw UserInterrupt();  // the terminal went away
      continue;
    }
    failures = 0;
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
      forceFullRedraw();
      continue;
    }
    status_.keyPressed();
    tui::KeyDecision decision;
    if (result == KEY_CODE_YES) {
      auto key = classify(static_cast<int>(ch));
      if (!key) continue;
      decision = tui::decodeTermKey(*key);
    } else if (ch == 27) {
      // Esc alone, or Alt with a key: what came with it is already buffered.
      nodelay(stdscr, TRUE);
      wint_t next = 0;
      int more = wget_wch(stdscr, &next);
      nodelay(stdscr, FALSE);
      if (more == OK) {
        if (auto alt = tui::decodeAlt(static_cast<char32_t>(next))) return *alt;
        unget_wch(static_cast<wchar_t>(next));
      } else if (more == KEY_CODE_YES) {
        ungetch(static_cast<int>(next));
      }
      return keys::kEsc;
    } else {
      decision = tui::decodeChar(static_cast<char32_t>(ch));
    }
    switch (decision.action) {
      case tui::KeyAction::Key: return decision.key;
      case tui::KeyAction::PrintScreen: printScreen(machine); break;
      case tui::KeyAction::Interrupt: throw UserInterrupt();
      case tui::KeyAction::Ignore: break;
    }
  }
}

void CursesFrontend::discardPending() {
  nodelay(stdscr, TRUE);
  for (int i = 0; i < kMaxDiscarded; ++i) {
    wint_t ch = 0;
    int result = wget_wch(stdscr, &ch);
    if (result == ERR) break;
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) forceFullRedraw();
  }
  nodelay(stdscr, FALSE);
}

}  // namespace velmora::tui
