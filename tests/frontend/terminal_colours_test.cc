// The PC's text attributes in terminal colours. Expected values come from
// the PC's colour table and the xterm palette, by hand.
#include "frontend/terminal_colours.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "frontend/graph_renderer.h"
#include "support/case_names.h"

namespace velmora::tui {
namespace {

// The CGA/EGA colours 0..15 as RGB.
// The CGA/EGA colours 0..15 as RGB.
constexpr std::array<uint32_t, 16> kCgaRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct AttributeCase {
  uint8_t attr;
  ColourDepth depth;
  CellColours expected;
};

class AttributeMapping : public testing::TestWithParam<AttributeCase> {};

// The depth and the attribute in hexadecimal: "Eight_1E".
std::string attributeCaseName(const testing::TestParamInfo<AttributeCase>& info) {
  const AttributeCase& c = info.param;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(c.attr));
  const char* depth = c.depth == ColourDepth::Full256 ? "Full256"
                      : c.depth == ColourDepth::Eight ? "Eight"
                                                      : "NoColour";
  return std::string(depth) + "_" + hex;
}

TEST_P(AttributeMapping, GivesTerminalColoursAndVideoAttributes) {
  const AttributeCase& c = GetParam();
  EXPECT_EQ(mapAttribute(c.attr, c.depth), c.expected) << "attribute " << int(c.attr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeMapping,
    testing::Values(
        // 256 colours: the xterm cube entries nearest to the PC colours.
        AttributeCase{0x07, ColourDepth::Full256, {248, 16, false, false}},
        AttributeCase{0x1F, ColourDepth::Full256, {231, 19, false, false}},
        AttributeCase{0x4E, ColourDepth::Full256, {227, 124, false, false}},
        AttributeCase{0x06, ColourDepth::Full256, {130, 16, false, false}},  // brown
        AttributeCase{0x70, ColourDepth::Full256, {16, 248, false, false}},
        AttributeCase{0x87, ColourDepth::Full256, {248, 16, false, false}},  // blink bit dropped
        // Eight colours: ANSI order, bright foregrounds bold.
        AttributeCase{0x07, ColourDepth::Eight, {7, 0, false, false}},
        AttributeCase{0x0F, ColourDepth::Eight, {7, 0, true, false}},
        AttributeCase{0x1E, ColourDepth::Eight, {3, 4, true, false}},
        AttributeCase{0x61, ColourDepth::Eight, {4, 3, false, false}},
        AttributeCase{0x34, ColourDepth::Eight, {1, 6, false, false}},
        AttributeCase{0x08, ColourDepth::Eight, {0, 0, true, false}},  // dark grey
        // No colour: reverse where the text is darker than its background.
        AttributeCase{0x07, ColourDepth::None, {-1, -1, false, false}},
        AttributeCase{0x0F, ColourDepth::None, {-1, -1, true, false}},
        AttributeCase{0x70, ColourDepth::None, {-1, -1, false, true}},
        AttributeCase{0x1F, ColourDepth::None, {-1, -1, true, false}},
        AttributeCase{0x17, ColourDepth::None, {-1, -1, false, false}},
        AttributeCase{0x74, ColourDepth::None, {-1, -1, false, true}},
        AttributeCase{0x7F, ColourDepth::None, {-1, -1, true, false}},
        AttributeCase{0x78, ColourDepth::None, {-1, -1, false, true}},
        AttributeCase{0x3C, ColourDepth::None, {-1, -1, true, false}},  // light red on cyan
        AttributeCase{0x00, ColourDepth::None, {-1, -1, false, false}}),
    attributeCaseName);

TEST(PcColours, XtermEntriesAreTheNearestCubeOrGreyColours) {
  for (int colour = 0; colour < 16; ++colour)
    EXPECT_EQ(pcColourToXterm256(colour), nearestXterm256(kCgaRgb[static_cast<size_t>(colour)]))
        << "colour " << colour;
}

TEST(PcColours, AnsiOrderOfTheDarkColours) {
  // black blue green cyan red magenta brown grey -> ANSI numbers
  constexpr std::array<int, 8> kExpected = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < 8; ++colour) {
    EXPECT_EQ(pcColourToAnsi(colour), kExpected[static_cast<size_t>(colour)]);
    EXPECT_EQ(pcColourToAnsi(colour + 8), kExpected[static_cast<size_t>(colour)]);
  }
}

}  // namespace
}  // namespace velmora::tui
