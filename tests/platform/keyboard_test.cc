// The PC keyboard's codes; expected values come from the PC's scan-code
// table.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velmora {
namespace {

// Checks that altLetterScan gives both cases of a letter the same scan code, and 0 for characters
// that are not letters.
TEST(AltLetterScan, PcKeyboardRows) {
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const std::array<int, 26> scans = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                     33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (size_t i = 0; i < letters.size(); ++i) {
    char upper = letters[i];
    char lower = static_cast<char>(upper - 'A' + 'a');
    EXPECT_EQ(keys::altLetterScan(upper), scans[i]) << upper;
    EXPECT_EQ(keys::altLetterScan(lower), scans[i]) << lower;
  }
  // '@' and '[' border 'A' to 'Z', and '`' and '{' border 'a' to 'z', so a range check off by one
  // fails here.
  for (char other : {'0', '@', '[', ' ', '`', '{'}) EXPECT_EQ(keys::altLetterScan(other), 0) << other;
}

}  // namespace
}  // namespace velmora
