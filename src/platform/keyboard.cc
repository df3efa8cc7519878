#include "platform/keyboard.h"

#include <array>
#include <cstddef>

namespace velmora::keys {

uint8_t altLetterScan(char letter) {
  // Scan codes of the letter keys on the PC keyboard, A to Z: they follow the
  // rows of the keyboard (Q..P 16..25, A..L 30..38, Z..M 44..50).
  static constexpr std::array<uint8_t, 26> kLetterScan = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
  };
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kLetterScan[static_cast<size_t>(letter - 'A')];
}

}  // namespace velmora::keys
