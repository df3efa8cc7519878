// PC keys: an ASCII code, or 0 followed by a scan code for extended keys.
#pragma once

#include <cstdint>

namespace velmora {

struct PcKey {
  uint8_t code = 0;  // ASCII code; 0 for an extended key
  uint8_t scan = 0;  // scan code of an extended key
  bool extended() const { return code == 0; }
  bool operator==(const PcKey&) const = default;
};

namespace keys {
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                         kF9 = 67, kF10 = 68;
inline constexpr uint8_t kHome = 71, kUp = 72, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kIns = 82,
                         kDel = 83, kCtrlEnd = 117, kShiftTab = 15;
inline constexpr uint8_t kAltW = 17, kAltT = 20, kAltB = 48;

constexpr PcKey ascii(uint8_t c) { return PcKey{c, 0}; }
constexpr PcKey extended(uint8_t scan) { return PcKey{0, scan}; }
inline constexpr PcKey kEnter = ascii(13);
inline constexpr PcKey kEsc = ascii(27);
inline constexpr PcKey kTab = ascii(9);
inline constexpr PcKey kBackspace = ascii(8);

// Scan code of Alt with a letter A..Z (the PC's keyboard layout).
uint8_t altLetterScan(char letter);
}  // namespace keys

// Keyboard status byte bits (BIOS data area 0040:0017).
inline constexpr uint8_t kStatusRightShift = 0x01;

}  // namespace velmora
