#include "frontend/terminal_keys.h"

#include <cstdint>

#include "platform/cp437.h"

namespace velmora::tui {

KeyDecision decodeChar(char32_t ch) {
  constexpr char32_t kCtrlC = 3, kCtrlH = 8, kCtrlP = 16, kDel = 127;
  auto key = [](uint8_t code) { return KeyDecision{KeyAction::Key, keys::ascii(code)}; };
  if (ch == kCtrlC) return KeyDecision{KeyAction::Interrupt, {}};
  if (ch == kCtrlP) return KeyDecision{KeyAction::PrintScreen, {}};
  if (ch == kDel || ch == kCtrlH) return KeyDecision{KeyAction::Key, keys::kBackspace};
  if (ch < 0x80) return key(static_cast<uint8_t>(ch));
  // A character beyond ASCII counts when code page 437 has it above 127; the
  // glyphs of the control range would arrive as control keys.
  int code = unicodeToCp437(ch);
  if (code < 0x80) return KeyDecision{};
  return key(static_cast<uint8_t>(code));
}

KeyDecision decodeTermKey(TermKey key) {
  // PC scan codes of keys that keyboard.h does not name.
  constexpr uint8_t kF11 = 133, kF12 = 134, kPageUp = 73, kPageDown = 81;
  auto ext = [](uint8_t scan) { return KeyDecision{KeyAction::Key, keys::extended(scan)}; };
  switch (key) {
    case TermKey::F1: return ext(keys::kF1);
    case TermKey::F2: return ext(keys::kF2);
    case TermKey::F3: return ext(keys::kF3);
    case TermKey::F4: return ext(keys::kF4);
    case TermKey::F5: return ext(keys::kF5);
    case TermKey::F6: return ext(keys::kF6);
    case TermKey::F7: return ext(keys::kF7);
    case TermKey::F8: return ext(keys::kF8);
    case TermKey::F9: return ext(keys::kF9);
    case TermKey::F10: return ext(keys::kF10);
    case TermKey::F11: return ext(kF11);
    case TermKey::F12: return ext(kF12);
    case TermKey::Up: return ext(keys::kUp);
    case TermKey::Down: return ext(keys::kDown);
    case TermKey::Left: return ext(keys::kLeft);
    case TermKey::Right: return ext(keys::kRight);
    case TermKey::Home: return ext(keys::kHome);
    case TermKey::End: return ext(keys::kEnd);
    case TermKey::PageUp: return ext(kPageUp);
    case TermKey::PageDown: return ext(kPageDown);
    case TermKey::Ins: return ext(keys::kIns);
    case TermKey::Del: return ext(keys::kDel);
    case TermKey::CtrlEnd: return ext(keys::kCtrlEnd);
    case TermKey::ShiftTab: return ext(keys::kShiftTab);
    case TermKey::Enter: return KeyDecision{KeyAction::Key, keys::kEnter};
    case TermKey::Backspace: return KeyDecision{KeyAction::Key, keys::kBackspace};
  }
  return KeyDecision{};
}

std::optional<PcKey> decodeAlt(char32_t ch) {
  if ((ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z'))
    return keys::extended(keys::altLetterScan(static_cast<char>(ch)));
  return std::nullopt;
}

}  // namespace velmora::tui
