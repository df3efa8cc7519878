#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct GlyphCase {
  uint8_t code;
  char32_t unicode;
};

// Spot checks over every range of the code page: blank, control glyphs,
// ASCII, accented letters, box drawing, blocks, Greek and maths signs.
constexpr GlyphCase kGlyphs[] = {
    {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x0A, U'\u25D9'}, {0x10, U'\u25BA'},
    {0x11, U'\u25C4'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},
    {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'},
    {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xE0, U'\u03B1'},
    {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF1, U'\u00B1'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'},
    {0xFF, U'\u00A0'},
};

TEST(Cp437, MapsCodesToUnicode) {
  for (const auto& c : kGlyphs) {
    EXPECT_EQ(cp437ToUnicode(c.code), c.unicode) << "code " << int(c.code);
  }
}

TEST(Cp437, ReverseMappingRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(code))), code);
  }
  EXPECT_EQ(unicodeToCp437(U' '), 0x20);
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);  // euro sign: not in the code page
}

TEST(Cp437, ConvertsStringsToUtf8) {
  EXPECT_EQ(cp437ToUtf8("Ab 1"), "Ab 1");
  EXPECT_EQ(cp437ToUtf8(std::string_view("\x00", 1)), " ");
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");  // ╔═╗
  EXPECT_EQ(cp437ToUtf8("\x81"), "\xC3\xBC");                                      // ü
  EXPECT_EQ(cp437ToUtf8("\x01"), "\xE2\x98\xBA");                                  // ☺
}

}  // namespace
}  // namespace velmora
