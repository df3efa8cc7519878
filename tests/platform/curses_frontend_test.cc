// The terminal front end's pure pieces: colours, the row window of a short
// terminal, key decoding, and the graph pre-pass and colour helpers. Expected
// values come from the PC's colour and scan-code tables and from hand
// calculation; nothing here needs a terminal.
#include "platform/curses_frontend.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/graph_renderer.h"
#include "platform/keyboard.h"

namespace velmora::tui {
namespace {

// The CGA/EGA colours 0..15 as RGB.
constexpr std::array<uint32_t, 16> kCgaRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                              0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                              0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// ---------------------------------------------------------------- colours

struct AttributeCase {
  uint8_t attr;
  ColourDepth depth;
  CellColours expected;
};

class AttributeMapping : public testing::TestWithParam<AttributeCase> {};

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
        AttributeCase{0x00, ColourDepth::None, {-1, -1, false, false}}));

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

TEST(TerminalColours, XtermNumbersToRgb) {
  struct Case {
    int index;
    uint32_t rgb;
  };
  const Case cases[] = {{16, 0x000000}, {231, 0xFFFFFF}, {196, 0xFF0000}, {130, 0xAF5F00},
                        {19, 0x0000AF},  {232, 0x080808}, {255, 0xEEEEEE}, {248, 0xA8A8A8},
                        {1, 0xCD0000},   {7, 0xE5E5E5}};
  for (const Case& c : cases) EXPECT_EQ(xterm256ToRgb(c.index), c.rgb) << c.index;
  for (int index = 16; index < 256; ++index)
    EXPECT_EQ(nearestXterm256(xterm256ToRgb(index)), index) << "round trip " << index;
}

TEST(TerminalColours, NearestAnsi) {
  struct Case {
    uint32_t rgb;
    int ansi;
  };
  const Case cases[] = {{0x000000, 0}, {0xFFFFFF, 7}, {0xFF0000, 1}, {0x00FF00, 2},
                        {0x0000FF, 4}, {0xFFFF00, 3}, {0x00FFFF, 6}, {0xFF00FF, 5},
                        {0x101010, 0}, {0xAAAAAA, 7}};
  for (const Case& c : cases) EXPECT_EQ(nearestAnsi(c.rgb), c.ansi) << std::hex << c.rgb;
}

// ---------------------------------------------------------- row window

struct WindowCase {
  int screenRows, termRows, cursorRow;
  bool cursorVisible;
  int lastOutputRow;
  int expectedTop;
};

class RowWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(RowWindow, ShowsTheRowsThatMatter) {
  const WindowCase& c = GetParam();
  EXPECT_EQ(firstShownRow(c.screenRows, c.termRows, c.cursorRow, c.cursorVisible, c.lastOutputRow),
            c.expectedTop);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowWindow,
    testing::Values(
        // 25 rows on 24: rows 1-24, or 2-25 while the cursor or the output is on 25.
        WindowCase{25, 24, 1, true, 1, 1}, WindowCase{25, 24, 24, true, 24, 1},
        WindowCase{25, 24, 25, true, 3, 2}, WindowCase{25, 24, 3, false, 25, 2},
        WindowCase{25, 24, 25, false, 25, 2}, WindowCase{25, 24, 12, true, 20, 1},
        // Cursor on 1 and output on 25 cannot both show: a visible cursor wins.
        WindowCase{25, 24, 1, true, 25, 1}, WindowCase{25, 24, 1, false, 25, 2},
        // Tall enough terminals show the screen from row 1.
        WindowCase{25, 25, 25, true, 25, 1}, WindowCase{25, 50, 25, true, 25, 1},
        WindowCase{43, 43, 43, true, 43, 1},
        // 43 rows on 24: the window follows, within rows 1..20 as its top.
        WindowCase{43, 24, 5, true, 20, 1}, WindowCase{43, 24, 30, true, 30, 7},
        WindowCase{43, 24, 43, true, 43, 20}, WindowCase{43, 24, 10, true, 40, 10},
        WindowCase{43, 24, 40, true, 10, 17}, WindowCase{43, 24, 10, false, 40, 17},
        WindowCase{43, 30, 43, false, 1, 14}));

TEST(TerminalSize, EightyByTwentyFourIsTheLeast) {
  struct Case {
    int cols, rows;
    bool tooSmall;
  };
  const Case cases[] = {{80, 24, false}, {79, 24, true}, {80, 23, true},
                        {200, 60, false}, {40, 10, true}, {80, 25, false}};
  for (const Case& c : cases)
    EXPECT_EQ(terminalTooSmall(c.cols, c.rows), c.tooSmall) << c.cols << "x" << c.rows;
}

TEST(TerminalSize, RequestFitsOneLineOfASmallTerminal) {
  std::string message = tooSmallMessage(79, 23);
  EXPECT_NE(message.find("80 x 24"), std::string::npos);
  EXPECT_LE(message.size(), 79u);
}

// ---------------------------------------------------------------- keys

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
      {TermKey::F1, ext(59)},        {TermKey::F2, ext(60)},      {TermKey::F3, ext(61)},
      {TermKey::F4, ext(62)},        {TermKey::F5, ext(63)},      {TermKey::F6, ext(64)},
      {TermKey::F7, ext(65)},        {TermKey::F8, ext(66)},      {TermKey::F9, ext(67)},
      {TermKey::F10, ext(68)},       {TermKey::F11, ext(133)},    {TermKey::F12, ext(134)},
      {TermKey::Up, ext(72)},        {TermKey::Down, ext(80)},    {TermKey::Left, ext(75)},
      {TermKey::Right, ext(77)},     {TermKey::Home, ext(71)},    {TermKey::End, ext(79)},
      {TermKey::PageUp, ext(73)},    {TermKey::PageDown, ext(81)}, {TermKey::Ins, ext(82)},
      {TermKey::Del, ext(83)},       {TermKey::CtrlEnd, ext(117)}, {TermKey::ShiftTab, ext(15)},
      {TermKey::Enter, key(13)},     {TermKey::Backspace, key(8)},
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
  for (char other : {'0', '@', '[', ' ', '`', '{'}) EXPECT_EQ(keys::altLetterScan(other), 0) << other;
}

TEST(GfxOption, Names) {
  EXPECT_EQ(parseGfxMode("auto"), GfxMode::Auto);
  EXPECT_EQ(parseGfxMode("sixel"), GfxMode::Sixel);
  EXPECT_EQ(parseGfxMode("kitty"), GfxMode::Kitty);
  EXPECT_EQ(parseGfxMode("symbols"), GfxMode::Symbols);
  EXPECT_EQ(parseGfxMode("Sixel"), std::nullopt);
  EXPECT_EQ(parseGfxMode(""), std::nullopt);
  EXPECT_EQ(parseGfxMode("iterm"), std::nullopt);
}

// --------------------------------------------------------- graph helpers

TEST(PixelModeChoice, TmuxForcedAndDetected) {
  struct Case {
    GfxMode requested;
    bool tmux, kitty, sixel;
    PixelMode expected;
  };
  const Case cases[] = {
      {GfxMode::Auto, false, false, false, PixelMode::Symbols},
      {GfxMode::Auto, false, true, false, PixelMode::Kitty},
      {GfxMode::Auto, false, false, true, PixelMode::Sixel},
      {GfxMode::Auto, false, true, true, PixelMode::Kitty},
      {GfxMode::Auto, true, true, true, PixelMode::Symbols},
      {GfxMode::Sixel, false, false, false, PixelMode::Sixel},
      {GfxMode::Kitty, false, false, true, PixelMode::Kitty},
      {GfxMode::Sixel, true, false, true, PixelMode::Symbols},
      {GfxMode::Symbols, false, true, true, PixelMode::Symbols},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choosePixelMode(c.requested, c.tmux, c.kitty, c.sixel), c.expected)
        << static_cast<int>(c.requested) << c.tmux << c.kitty << c.sixel;
}

TEST(DeviceAttributes, SixelIsAttributeFourAfterTheClass) {
  struct Case {
    std::string_view reply;
    bool sixel;
  };
  const Case cases[] = {
      {"\x1b[?63;1;2;4;6;9;15;22c", true},  // VT340-like
      {"\x1b[?62;4c", true},
      {"\x1b[?65;1;9c", false},
      {"\x1b[?1;2c", false},               // tmux
      {"\x1b[?4;6c", false},               // class 4, no attributes
      {"\x1b[?64;14;24c", false},          // 4 only as a digit of other numbers
      {"junk\x1b[?62;1;4c", true},
      {"\x1b[?62;1;4", false},             // cut short
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(deviceAttributesHaveSixel(c.reply), c.sixel);
}

TEST(PoolPixels, KeepsOnePixelLines) {
  // 8 x 8 with a horizontal line on row 5 and a vertical one on column 2,
  // pooled to 2 x 2: every block the lines cross takes the line colour.
  std::vector<uint8_t> image(64, 0);
  for (int x = 0; x < 8; ++x) image[5 * 8 + x] = 3;
  for (int y = 0; y < 8; ++y) image[y * 8 + 2] = 3;
  std::vector<uint8_t> pooled = poolPixels(image, 8, 8, 2, 2, 0);
  EXPECT_EQ(pooled, (std::vector<uint8_t>{3, 0, 3, 3}));
}

TEST(PoolPixels, MostFrequentColourOtherThanBackground) {
  struct Case {
    std::vector<uint8_t> block;  // 2 x 2 pooled to 1 x 1
    uint8_t background;
    uint8_t expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 0},
      {{0, 0, 0, 7}, 0, 7},    // a lone pixel beats three of background
      {{2, 2, 5, 0}, 0, 2},
      {{5, 2, 2, 5}, 0, 2},    // tie: the smaller colour number
      {{1, 1, 1, 4}, 1, 4},    // another background colour
      {{9, 9, 9, 9}, 0, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(poolPixels(c.block, 2, 2, 1, 1, c.background), std::vector<uint8_t>{c.expected});
}

TEST(PoolPixels, EnlargingRepeatsPixels) {
  std::vector<uint8_t> image = {1, 2, 3, 4};
  EXPECT_EQ(poolPixels(image, 2, 2, 4, 2, 0), (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST(PoolPixels, DiagonalOfAGraphScreenStaysUnbroken) {
  // A one-pixel diagonal across 640 x 350 shrunk to a 98 x 37 cell canvas at
  // 4 x 4 per cell: every pooled row and column still holds line pixels.
  const int w = 640, h = 350, ow = 392, oh = 148;
  std::vector<uint8_t> image(static_cast<size_t>(w) * h, 0);
  for (int x = 0; x < w; ++x) image[static_cast<size_t>(x * (h - 1) / (w - 1)) * w + x] = 15;
  std::vector<uint8_t> pooled = poolPixels(image, w, h, ow, oh, 0);
  for (int y = 0; y < oh; ++y) {
    int count = 0;
    for (int x = 0; x < ow; ++x) count += pooled[static_cast<size_t>(y) * ow + x] == 15;
    EXPECT_GT(count, 0) << "row " << y;
  }
  for (int x = 0; x < ow; ++x) {
    int count = 0;
    for (int y = 0; y < oh; ++y) count += pooled[static_cast<size_t>(y) * ow + x] == 15;
    EXPECT_GT(count, 0) << "column " << x;
  }
}

TEST(CellColours, DominantPairOfABlock) {
  // 4 x 2 pixels; the cell is the right 2 x 2.
  const std::vector<uint8_t> pixels = {0, 0, 1, 6, 0, 0, 1, 1};
  CellColourPair right = dominantColours(pixels, 4, 2, 0, 2, 2);
  EXPECT_EQ(right.first, 1);
  EXPECT_EQ(right.second, 6);
  CellColourPair left = dominantColours(pixels, 4, 0, 0, 2, 2);
  EXPECT_EQ(left.first, 0);
  EXPECT_EQ(left.second, 0);  // one colour only
  CellColourPair tie = dominantColours(std::vector<uint8_t>{5, 3, 3, 5}, 2, 0, 0, 2, 2);
  EXPECT_EQ(tie.first, 3);
  EXPECT_EQ(tie.second, 5);
}

TEST(CellColours, ChafaBlendGoesToTheNearerScreenColour) {
  // A white line blended into blue comes out as a greyish blue foreground.
  EXPECT_FALSE(fgTakesFirst(0x5F5F87, 0x0000AF, 0x0000AA, 0xFFFFFF));
  EXPECT_TRUE(fgTakesFirst(0xFFFFFF, 0x0000AF, 0xFFFFFF, 0x0000AA));
  EXPECT_TRUE(fgTakesFirst(0x0000AA, 0x0000AA, 0x0000AA, 0x0000AA));  // tie
}

}  // namespace
}  // namespace velmora::tui
