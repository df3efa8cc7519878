// The keys read from a terminal as the PC keys the program expects: typed
// characters, function and editing keys, Alt with a letter. Pure logic, no
// curses.
#pragma once

#include <optional>

#include "platform/keyboard.h"

namespace velmora::tui {

// Function and editing keys as curses reports them, without curses' codes.
enum class TermKey {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Ins,
  Del,
  CtrlEnd,
  ShiftTab,
  Enter,
  Backspace,
};

// What a key read from the terminal means to the front end.
enum class KeyAction { Key, PrintScreen, Interrupt, Ignore };
struct KeyDecision {
  KeyAction action = KeyAction::Ignore;
  PcKey key;
  bool operator==(const KeyDecision&) const = default;
};

// A character typed (Unicode): control codes, ASCII, or a code-page-437
// character; Ctrl-P prints the screen, Ctrl-C interrupts.
KeyDecision decodeChar(char32_t ch);
KeyDecision decodeTermKey(TermKey key);
// The key for Esc followed at once by ch: Alt with a letter, or nothing.
std::optional<PcKey> decodeAlt(char32_t ch);

}  // namespace velmora::tui
