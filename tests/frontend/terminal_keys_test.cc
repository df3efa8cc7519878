// Keys read from the terminal as PC keys; expected values come from the PC's
// scan-code table.
#include "frontend/terminal_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace velmora::tui {
namespace {

struct CharCase {
  char32_t ch;
  KeyDecision expected;
};

KeyDecision key(uint8_t code) { return KeyDecision{KeyAction::Key, keys::ascii(code)}; }
KeyDecision ext(uint8_t scan) { return KeyDecision{KeyAction::Key, keys::extended(scan)}; }

TEST(KeyDecoding, TypedCharacters) {
  const CharCase cases[] = {
      {U'a', key('a')},
      {U'Z', key('Z')},
      {U' ', key(' ')},
      {U'~', key('~')},
      {13, key(13)},                         // Enter with nonl
      {9, key(9)},                           // Tab
      {27, key(27)},                         // Esc
      {127, key(8)},                         // Backspace as DEL
      {8, key(8)},                           // Backspace as Ctrl-H
      {1, key(1)},                           // Ctrl-A goes through as on the PC
      {3, {KeyAction::Interrupt, {}}},       // Ctrl-C
      {16, {KeyAction::PrintScreen, {}}},    // Ctrl-P
      {U'\u00E9', key(0x82)},                // e acute
      {U'\u00F7', key(0xF6)},                // division sign
      {U'\u2554', key(0xC9)},                // box corner
      {U'\u00A0', key(0xFF)},                // no-break space
      {U'\u263A', {KeyAction::Ignore, {}}},  // a glyph of the control range
      {U'\u20AC', {KeyAction::Ignore, {}}},  // not in code page 437
      {U'\u4E2D', {KeyAction::Ignore, {}}},
  };
  for (const CharCase& c : cases)
    EXPECT_EQ(decodeChar(c.ch), c.expected) << "U+" << std::hex << uint32_t(c.ch);
}

TEST(KeyDecoding, FunctionAndEditingKeysGivePcScanCodes) {
  struct Case {
    TermKey key;
    KeyDecision expected;
  };
  const Case cases[] = {
      {TermKey::F1, ext(59)},     {TermKey::F2, ext(60)},       {TermKey::F3, ext(61)},
      {TermKey::F4, ext(62)},     {TermKey::F5, ext(63)},       {TermKey::F6, ext(64)},
      {TermKey::F7, ext(65)},     {TermKey::F8, ext(66)},       {TermKey::F9, ext(67)},
      {TermKey::F10, ext(68)},    {TermKey::F11, ext(133)},     {TermKey::F12, ext(134)},
      {TermKey::Up, ext(72)},     {TermKey::Down, ext(80)},     {TermKey::Left, ext(75)},
      {TermKey::Right, ext(77)},  {TermKey::Home, ext(71)},     {TermKey::End, ext(79)},
      {TermKey::PageUp, ext(73)}, {TermKey::PageDown, ext(81)}, {TermKey::Ins, ext(82)},
      {TermKey::Del, ext(83)},    {TermKey::CtrlEnd, ext(117)}, {TermKey::ShiftTab, ext(15)},
      {TermKey::Enter, key(13)},  {TermKey::Backspace, key(8)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decodeTermKey(c.key), c.expected) << "key " << static_cast<int>(c.key);
}

TEST(KeyDecoding, AltWithALetter) {
  struct Case {
    char32_t ch;
    std::optional<PcKey> expected;
  };
  const Case cases[] = {
      {U'w', keys::extended(17)}, {U'W', keys::extended(17)}, {U't', keys::extended(20)},
      {U'b', keys::extended(48)}, {U'q', keys::extended(16)}, {U'm', keys::extended(50)},
      {U'1', std::nullopt},       {U'[', std::nullopt},       {U'O', keys::extended(24)},
      {U'\u00E9', std::nullopt},  {27, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeAlt(c.ch), c.expected) << uint32_t(c.ch);
}

}  // namespace
}  // namespace velmora::tui
