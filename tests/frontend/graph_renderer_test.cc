// The symbol renderer: braille dot packing by Unicode's dot numbering, the
// choice of braille by terminal, one whole render of a line and a title, the
// colour of cells that items share, and the points; the terminal colour
// numbers, the pixel mode, the device attributes and the pre-pass of pixels.
#include "frontend/graph_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics_adapter.h"
#include "support/scoped_term.h"

namespace velmora::tui {
namespace {

// ---------------------------------------------------------------- braille

struct BrailleCase {
  const char* name;
  std::vector<uint8_t> dots;  // 2 x 4, row by row
  char32_t expected;
};

TEST(BrailleCell, DotsFollowUnicodeNumbering) {
  const BrailleCase cases[] = {
      {"none", {0, 0, 0, 0, 0, 0, 0, 0}, U'\u2800'},
      {"all", {1, 2, 3, 4, 5, 6, 7, 8}, U'\u28FF'},
      {"top row", {1, 1, 0, 0, 0, 0, 0, 0}, U'\u2809'},          // dots 1 and 4
      {"bottom row", {0, 0, 0, 0, 0, 0, 1, 1}, U'\u28C0'},       // dots 7 and 8
      {"left column", {1, 0, 1, 0, 1, 0, 1, 0}, U'\u2847'},      // dots 1, 2, 3, 7
      {"right column", {0, 1, 0, 1, 0, 1, 0, 1}, U'\u28B8'},     // dots 4, 5, 6, 8
      {"third row right", {0, 0, 0, 0, 0, 9, 0, 0}, U'\u2820'},  // dot 6
      {"second row left", {0, 0, 4, 0, 0, 0, 0, 0}, U'\u2802'},  // dot 2
  };
  for (const BrailleCase& c : cases) EXPECT_EQ(brailleCell(c.dots, 2, 0, 0, 0), c.expected) << c.name;
}

TEST(BrailleCell, BackgroundIsTheUnlitColourAndCellsAreAddressed) {
  // Two cells side by side, 4 x 4 dots, background colour 1.
  const std::vector<uint8_t> dots = {1, 1, 0, 1,  //
                                     1, 1, 1, 1,  //
                                     1, 1, 1, 1,  //
                                     1, 1, 1, 3};
  EXPECT_EQ(brailleCell(dots, 4, 0, 0, 1), U'\u2800');
  EXPECT_EQ(brailleCell(dots, 4, 1, 0, 1), U'\u2881');  // dots 1 and 8
  // A cell beyond the image has no dots.
  EXPECT_EQ(brailleCell(dots, 4, 2, 0, 1), U'\u2800');
  EXPECT_EQ(brailleCell(dots, 4, 0, 1, 1), U'\u2800');
}

TEST(TerminalBraille, OnlyTheLinuxConsoleLacksIt) {
  EXPECT_FALSE(terminalHasBraille("linux"));
  EXPECT_FALSE(terminalHasBraille("linux-16color"));
  EXPECT_TRUE(terminalHasBraille("xterm-256color"));
  EXPECT_TRUE(terminalHasBraille("tmux-256color"));
  EXPECT_TRUE(terminalHasBraille("screen"));
  EXPECT_TRUE(terminalHasBraille(""));
}

// ---------------------------------------------------------------- whole render

TEST(RenderSymbols, LineInBrailleDotsAndTextAsCharacters) {
  ScopedTerm term("xterm-256color");
  GraphicsAdapter graphics;
  graphics.setMode(9);
  graphics.setColours(14, 1);  // yellow text on blue
  graphics.line(0, 100, 639, 100, 10);
  graphics.printAt(1, 33, "BEARINGS");
  // No terminal behind fd -1: the renderer takes cells of 10 x 20 pixels.
  GraphRenderer renderer(GfxMode::Symbols, ColourDepth::Full256, -1, false, false);
  const SymbolImage image = renderer.renderSymbols(graphics, 100, 45);
  ASSERT_EQ(image.cols, 100);
  ASSERT_GT(image.rows, 30);
  ASSERT_LE(image.rows, 45);
  const int blue = nearestXterm256(0x0000AA), green = nearestXterm256(0x55FF55),
            yellow = nearestXterm256(0xFFFF55);
  EXPECT_EQ(image.background, blue);

  auto at = [&](int x, int y) { return image.cells[static_cast<size_t>(y) * image.cols + x]; };
  int lineRow = -1;
  for (int y = 1; y < image.rows; ++y)
    if (at(0, y).ch != U' ') lineRow = y;
  ASSERT_GT(lineRow, 0);
  // Two dots side by side in one of the four dot rows, in every cell.
  const char32_t ch = at(0, lineRow).ch;
  EXPECT_TRUE(ch == U'\u2809' || ch == U'\u2812' || ch == U'\u2824' || ch == U'\u28C0')
      << std::hex << static_cast<uint32_t>(ch);
  for (int x = 0; x < image.cols; ++x) {
    EXPECT_EQ(at(x, lineRow).ch, ch) << x;
    EXPECT_EQ(at(x, lineRow).fg, green) << x;
    EXPECT_EQ(at(x, lineRow).bg, blue) << x;
  }
  // The text in row 0, side by side, in its colour; nothing else drawn.
  std::string row0;
  for (int x = 0; x < image.cols; ++x) {
    const SymbolCell c = at(x, 0);
    row0 += c.ch < 0x80 ? static_cast<char>(c.ch) : '?';
    if (c.ch == U' ') continue;
    EXPECT_EQ(c.fg, yellow) << x;
    EXPECT_EQ(c.bg, blue) << x;
  }
  const size_t first = row0.find_first_not_of(' ');
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(row0.substr(first), "BEARINGS" + std::string(image.cols - first - 8, ' '));
  for (int y = 1; y < image.rows; ++y) {
    if (y == lineRow) continue;
    for (int x = 0; x < image.cols; ++x) EXPECT_EQ(at(x, y).ch, U' ') << x << "," << y;
  }
}

// ---------------------------------------------------------------- drawing priority

// xterm-256 numbers of the EGA colours, by hand (channels to the cube's
// levels 0, 95, 135, 175, 215, 255): 55FF55 -> (1, 5, 1), 55FFFF -> (1, 5, 5),
// FF5555 -> (5, 1, 1), FFFF55 -> (5, 5, 1).
constexpr int kGridXterm = 16 + 36 + 30 + 1, kBandsXterm = 16 + 36 + 30 + 5;
constexpr int kPointXterm = 16 + 180 + 6 + 1, kLineXterm = 16 + 180 + 30 + 1;

// The default colour set: grid 10, points 12, fitted line 14, bands 11.
GraphicsAdapter colourScreen(bool withRoles) {
  GraphicsAdapter graphics;
  graphics.setMode(9);
  graphics.setColours(15, 1);
  if (withRoles) graphics.setColourRoles(GraphColourRoles{10, 12, 14, 11});
  return graphics;
}

struct PriorityCase {
  const char* name;
  std::vector<int> colours;  // short lines at pixel rows 96, 98, 100, ... in one band of cells
  bool withRoles;
  int expected;
};

class DrawingPriority : public testing::TestWithParam<PriorityCase> {};

TEST_P(DrawingPriority, SharedCellShowsTheHighestItem) {
  ScopedTerm term("xterm-256color");
  const PriorityCase& c = GetParam();
  GraphicsAdapter graphics = colourScreen(c.withRoles);
  for (size_t i = 0; i < c.colours.size(); ++i)
    graphics.line(300, 96 + 2 * static_cast<int>(i), 340, 96 + 2 * static_cast<int>(i), c.colours[i]);
  GraphRenderer renderer(GfxMode::Symbols, ColourDepth::Full256, -1, false, false);
  const SymbolImage image = renderer.renderSymbols(graphics, 100, 45);
  int drawn = 0;
  for (int y = 0; y < image.rows; ++y) {
    const SymbolCell& cell = image.cells[static_cast<size_t>(y) * image.cols + 50];  // pixels 320..326
    if (cell.ch == U' ') continue;
    ++drawn;
    EXPECT_EQ(cell.fg, c.expected) << "row " << y;
  }
  EXPECT_GE(drawn, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, DrawingPriority,
    testing::Values(PriorityCase{"LineOverBandsOverGrid", {10, 11, 14, 10}, true, kLineXterm},
                    PriorityCase{"BandsOverGrid", {10, 11, 10}, true, kBandsXterm},
                    PriorityCase{"DataCurveOverBands", {11, 12, 11}, true, kPointXterm},
                    PriorityCase{"LineOverDataCurve", {12, 14, 12}, true, kLineXterm},
                    PriorityCase{"GridAlone", {10}, true, kGridXterm},
                    PriorityCase{"WithoutRolesTheCommonest", {14, 10, 10}, false, kGridXterm}),
    [](const testing::TestParamInfo<PriorityCase>& info) { return info.param.name; });

// A circle becomes its centre's cell filled in the point's colour, a line
// through it drawn on top; its outline leaves no dots of its own.
TEST(RenderSymbols, PointIsAFilledCellWithTheLineOnTop) {
  ScopedTerm term("xterm-256color");
  for (bool withLine : {false, true}) {
    GraphicsAdapter graphics = colourScreen(true);
    graphics.circle(320, 175, 4, 12);
    if (withLine) graphics.line(280, 175, 360, 175, 14);
    GraphRenderer renderer(GfxMode::Symbols, ColourDepth::Full256, -1, false, false);
    const SymbolImage image = renderer.renderSymbols(graphics, 100, 45);
    int marks = 0;
    for (int y = 0; y < image.rows; ++y)
      for (int x = 0; x < image.cols; ++x) {
        const SymbolCell& cell = image.cells[static_cast<size_t>(y) * image.cols + x];
        if (cell.bg == kPointXterm) {
          ++marks;
          EXPECT_EQ(x, 50);  // pixels 320..326
          EXPECT_EQ(cell.ch != U' ', withLine);
          if (withLine) {
            EXPECT_EQ(cell.fg, kLineXterm);
          }
        } else if (cell.ch != U' ') {
          EXPECT_TRUE(withLine) << x << "," << y;
          EXPECT_EQ(cell.fg, kLineXterm) << x << "," << y;
        }
      }
    EXPECT_EQ(marks, 1) << withLine;
  }
}

// Without colours a point is its cell in reverse video.
TEST(RenderSymbols, PointWithoutColoursIsReversed) {
  ScopedTerm term("xterm");
  GraphicsAdapter graphics;
  graphics.setMode(2);
  graphics.setColours(1, 0);
  graphics.circle(320, 100, 4, 1);
  GraphRenderer renderer(GfxMode::Symbols, ColourDepth::None, -1, false, false);
  const SymbolImage image = renderer.renderSymbols(graphics, 80, 24);
  int reversed = 0;
  for (const SymbolCell& cell : image.cells) reversed += cell.reverse;
  EXPECT_EQ(reversed, 1);
}

// ------------------------------------------------- colours and pixels

TEST(TerminalColours, XtermNumbersToRgb) {
  struct Case {
    int index;
    uint32_t rgb;
  };
  const Case cases[] = {{16, 0x000000},  {231, 0xFFFFFF}, {196, 0xFF0000}, {130, 0xAF5F00}, {19, 0x0000AF},
                        {232, 0x080808}, {255, 0xEEEEEE}, {248, 0xA8A8A8}, {1, 0xCD0000},   {7, 0xE5E5E5}};
  for (const Case& c : cases) EXPECT_EQ(xterm256ToRgb(c.index), c.rgb) << c.index;
  for (int index = 16; index < 256; ++index)
    EXPECT_EQ(nearestXterm256(xterm256ToRgb(index)), index) << "round trip " << index;
}

TEST(TerminalColours, NearestAnsi) {
  struct Case {
    uint32_t rgb;
    int ansi;
  };
  const Case cases[] = {{0x000000, 0}, {0xFFFFFF, 7}, {0xFF0000, 1}, {0x00FF00, 2}, {0x0000FF, 4},
                        {0xFFFF00, 3}, {0x00FFFF, 6}, {0xFF00FF, 5}, {0x101010, 0}, {0xAAAAAA, 7}};
  for (const Case& c : cases) EXPECT_EQ(nearestAnsi(c.rgb), c.ansi) << std::hex << c.rgb;
}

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
      {"\x1b[?1;2c", false},       // tmux
      {"\x1b[?4;6c", false},       // class 4, no attributes
      {"\x1b[?64;14;24c", false},  // 4 only as a digit of other numbers
      {"junk\x1b[?62;1;4c", true},
      {"\x1b[?62;1;4", false},  // cut short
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
      {{0, 0, 0, 0}, 0, 0}, {{0, 0, 0, 7}, 0, 7},  // a lone pixel beats three of background
      {{2, 2, 5, 0}, 0, 2}, {{5, 2, 2, 5}, 0, 2},  // tie: the smaller colour number
      {{1, 1, 1, 4}, 1, 4},                        // another background colour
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

// Dashes of three dots along each curve of the colour, whatever its slope,
// counted from its first dot in reading order; other colours stay.
TEST(ThinAlongCurves, ThreeDotsOnThreeOffAlongTheCurve) {
  constexpr int kSize = 12;
  struct Case {
    const char* name;
    int x0, y0, dx, dy;  // the curve: (x0 + i dx, y0 + i dy), i = 0 .. 11
    int firstStep;       // the i of the curve's first dot in reading order
  };
  const Case cases[] = {
      {"Horizontal", 0, 5, 1, 0, 0},
      {"Vertical", 4, 0, 0, 1, 0},
      {"Falling", 0, 0, 1, 1, 0},
      {"Rising", 0, 11, 1, -1, 11},  // the top right dot comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> dots(kSize * kSize, 0);
    for (int i = 0; i < kSize; ++i)
      dots[static_cast<size_t>((c.y0 + i * c.dy) * kSize + c.x0 + i * c.dx)] = 3;
    dots[3 * kSize + 10] = 7;  // another colour, off every curve
    thinAlongCurves(dots, kSize, 3);
    for (int i = 0; i < kSize; ++i) {
      const int steps = std::abs(i - c.firstStep);
      EXPECT_EQ(dots[static_cast<size_t>((c.y0 + i * c.dy) * kSize + c.x0 + i * c.dx)],
                steps / 3 % 2 == 0 ? 3 : 0)
          << "dot " << i;
    }
    EXPECT_EQ(dots[3 * kSize + 10], 7);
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
