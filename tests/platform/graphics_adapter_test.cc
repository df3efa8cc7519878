#include "platform/graphics_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "platform/console_fonts.h"

namespace velmora {
namespace {

bool consoleFontsInstalled() {
  return std::filesystem::exists(std::string(kConsoleFontDirectory) + "/Uni2-VGA8.psf.gz") &&
         std::filesystem::exists(std::string(kConsoleFontDirectory) + "/Uni2-VGA14.psf.gz");
}

struct ModeGeometry {
  int mode, width, height, cellWidth, cellHeight, textRows;
  uint16_t segment, length;
};

constexpr ModeGeometry kModes[] = {
    {2, 640, 200, 8, 8, 25, 0xB800, 0x4000},
    {3, 720, 348, 9, 14, 25, 0xB000, 0x8000},
    {9, 640, 350, 8, 8, 43, 0xA000, 0x8000},
};

TEST(GraphicsAdapter, ModeGeometry) {
  GraphicsAdapter g;
  for (const auto& m : kModes) {
    g.setMode(m.mode);
    EXPECT_EQ(g.mode(), m.mode);
    EXPECT_EQ(g.width(), m.width);
    EXPECT_EQ(g.height(), m.height);
    EXPECT_EQ(g.cellWidth(), m.cellWidth);
    EXPECT_EQ(g.cellHeight(), m.cellHeight);
    EXPECT_EQ(g.textRows(), m.textRows);
    EXPECT_EQ(g.segment(), m.segment);
    EXPECT_EQ(g.memoryLength(), m.length);
    EXPECT_EQ(g.displayMemory().size(), m.length);
    EXPECT_EQ(g.indexedPixels().size(), static_cast<size_t>(m.width) * m.height);
  }
  g.setMode(0);
  EXPECT_EQ(g.mode(), 0);
  EXPECT_TRUE(g.displayMemory().empty());
}

TEST(GraphicsAdapter, AspectOfEachMode) {
  GraphicsAdapter g;
  g.setMode(2);
  EXPECT_NEAR(g.aspect(), 4.0 / 3.0 * 200 / 640, 1e-6);
  g.setMode(3);
  EXPECT_NEAR(g.aspect(), 4.0 / 3.0 * 348 / 720, 1e-6);
  g.setMode(9);
  EXPECT_NEAR(g.aspect(), 4.0 / 3.0 * 350 / 640, 1e-6);
}

// Where one lit pixel lands in the display memory, worked out from each
// adapter's layout: byte = bank offset + bytes a row * row in bank + x / 8,
// bit 7 is the leftmost pixel of a byte.
struct LayoutCase {
  int mode, x, y;
  size_t offset;
  uint8_t bit;
};

constexpr LayoutCase kLayout[] = {
    {2, 0, 0, 0, 0x80},
    {2, 7, 0, 0, 0x01},
    {2, 100, 2, 80 + 12, 0x08},
    {2, 8, 1, 0x2000 + 1, 0x80},
    {2, 639, 199, 0x2000 + 99 * 80 + 79, 0x01},
    {3, 0, 1, 0x2000, 0x80},
    {3, 9, 5, 0x2000 + 90 + 1, 0x40},
    {3, 17, 6, 0x4000 + 90 + 2, 0x40},
    {3, 719, 347, 0x6000 + 90 * 86 + 89, 0x01},
    {9, 3, 2, 160, 0x10},
    {9, 639, 349, 349 * 80 + 79, 0x01},
};

TEST(GraphicsAdapter, PixelLandsWhereTheLayoutSays) {
  GraphicsAdapter g;
  for (const auto& c : kLayout) {
    g.setMode(c.mode);
    g.setPixel(c.x, c.y, 1);
    const std::vector<uint8_t> memory = g.displayMemory();
    for (size_t i = 0; i < memory.size(); ++i) {
      const uint8_t expected = i == c.offset ? c.bit : 0;
      ASSERT_EQ(memory[i], expected) << "mode " << c.mode << " pixel (" << c.x << ", " << c.y << ") byte "
                                     << i;
    }
    EXPECT_EQ(g.pixel(c.x, c.y), 1);
  }
}

// The whole screen at once reads as pixel() reads each position.
TEST(GraphicsAdapter, IndexedPixelsAgreeWithEveryPixel) {
  std::mt19937 random(9);
  for (int mode : {2, 3, 9}) {
    GraphicsAdapter g;
    g.setMode(mode);
    const int w = g.width(), h = g.height();
    for (int i = 0; i < 5000; ++i) {
      g.setPixel(static_cast<int>(random() % w), static_cast<int>(random() % h),
                 static_cast<int>(random() % 16));
    }
    const std::vector<uint8_t> all = g.indexedPixels();
    ASSERT_EQ(all.size(), static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(all[static_cast<size_t>(y) * w + x], g.pixel(x, y))
            << "mode " << mode << " (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(GraphicsAdapter, Mode9PlanesHoldTheColourBits) {
  GraphicsAdapter g;
  g.setMode(9);
  g.setPixel(8, 0, 2);  // plane 1 only: nothing at A000h
  EXPECT_EQ(g.displayMemory()[1], 0);
  EXPECT_EQ(g.pixel(8, 0), 2);
  g.setPixel(8, 0, 13);  // 1101b: plane 0 set
  EXPECT_EQ(g.displayMemory()[1], 0x80);
  EXPECT_EQ(g.pixel(8, 0), 13);
  g.setPixel(8, 0, 0);
  EXPECT_EQ(g.pixel(8, 0), 0);
}

TEST(GraphicsAdapter, MonochromeModesLightAnyNonZeroColour) {
  GraphicsAdapter g;
  for (int mode : {2, 3}) {
    g.setMode(mode);
    g.setPixel(5, 5, 14);
    EXPECT_EQ(g.pixel(5, 5), 1);
    g.setPixel(5, 5, 0);
    EXPECT_EQ(g.pixel(5, 5), 0);
  }
}

TEST(GraphicsAdapter, PixelsOutsideTheScreenAreIgnored) {
  GraphicsAdapter g;
  g.setMode(2);
  g.setPixel(-1, 0, 1);
  g.setPixel(640, 0, 1);
  g.setPixel(0, 200, 1);
  for (uint8_t b : g.displayMemory()) ASSERT_EQ(b, 0);
  EXPECT_EQ(g.pixel(-1, 0), 0);
}

int litCount(const GraphicsAdapter& g) {
  int n = 0;
  for (uint8_t p : g.indexedPixels()) n += p != 0;
  return n;
}

TEST(GraphicsAdapter, LinesIncludeBothEnds) {
  GraphicsAdapter g;
  g.setMode(9);
  g.line(10, 20, 14, 20, 7);
  for (int x = 10; x <= 14; ++x) EXPECT_EQ(g.pixel(x, 20), 7);
  EXPECT_EQ(litCount(g), 5);

  // Bresenham from (0, 0) to (2, 5), by hand: x steps at y = 2 and y = 4.
  g.clear();
  g.line(0, 0, 2, 5, 1);
  const int expected[][2] = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}};
  for (const auto& p : expected) EXPECT_EQ(g.pixel(p[0], p[1]), 1) << p[0] << "," << p[1];
  EXPECT_EQ(litCount(g), 6);

  g.clear();
  g.line(3, 3, 3, 3, 1);
  EXPECT_EQ(litCount(g), 1);
}

// Radius 4: the vertical radius is 4 * aspect, 1.67 in mode 2 and 2.92 in
// mode 9, so the outline reaches 2 and 3 rows above and below the centre.
TEST(GraphicsAdapter, CirclesFollowTheAspect) {
  struct Case {
    int mode, verticalReach;
  };
  for (const Case c : {Case{2, 2}, Case{9, 3}, Case{3, 3}}) {
    GraphicsAdapter g;
    g.setMode(c.mode);
    const int cx = 100, cy = 50;
    g.circle(cx, cy, 4, 1);
    EXPECT_NE(g.pixel(cx + 4, cy), 0) << c.mode;
    EXPECT_NE(g.pixel(cx - 4, cy), 0) << c.mode;
    EXPECT_NE(g.pixel(cx, cy - c.verticalReach), 0) << c.mode;
    EXPECT_NE(g.pixel(cx, cy + c.verticalReach), 0) << c.mode;
    EXPECT_EQ(g.pixel(cx, cy), 0) << c.mode;
    for (int y = 0; y < g.height(); ++y) {
      for (int x = 0; x < g.width(); ++x) {
        if (g.pixel(x, y) == 0) continue;
        EXPECT_LE(std::abs(x - cx), 4);
        EXPECT_LE(std::abs(y - cy), c.verticalReach);
      }
    }
  }
}

// One adapter drawing circles of changing sizes and modes draws each as a
// fresh adapter would.
TEST(GraphicsAdapter, CircleDoesNotDependOnTheCirclesBefore) {
  struct Step {
    int mode, radius;
  };
  GraphicsAdapter reused;
  for (const Step step : {Step{9, 3}, Step{9, 5}, Step{9, 3}, Step{2, 3}, Step{3, 3}, Step{3, 0}}) {
    if (reused.mode() != step.mode) reused.setMode(step.mode);
    reused.clear();
    reused.circle(60, 40, step.radius, 1);
    GraphicsAdapter fresh;
    fresh.setMode(step.mode);
    fresh.circle(60, 40, step.radius, 1);
    EXPECT_EQ(reused.indexedPixels(), fresh.indexedPixels())
        << "mode " << step.mode << " radius " << step.radius;
  }
}

// A circle wholly on the screen is drawn a byte at a time from its row masks,
// one cut by the screen's edge a pixel at a time: both leave the same pixels,
// display memory and outline around their centres, at every bit position of
// the centre in its byte, over a background the circle's colour partly
// matches, and for colour 0 too.
TEST(GraphicsAdapterCircles, WholeAndCutCirclesDrawTheSamePixels) {
  struct Case {
    int mode, radius, colour, background;
  };
  const Case cases[] = {{9, 4, 12, 10}, {9, 4, 0, 15}, {9, 1, 5, 3}, {9, 28, 9, 6}, {9, 29, 9, 6},
                        {2, 4, 1, 0},   {2, 4, 0, 1},  {2, 0, 1, 0}, {3, 4, 1, 0},  {3, 13, 0, 1}};
  for (const Case c : cases) {
    for (int shift = 0; shift < 8; ++shift) {
      GraphicsAdapter whole, cut;
      for (GraphicsAdapter* g : {&whole, &cut}) {
        g->setMode(c.mode);
        for (int y = 0; y < g->height(); y += 2) g->line(0, y, g->width() - 1, y, c.background);
      }
      const int reach = c.radius;  // the vertical radius is below the horizontal one
      const int wx = 200 + shift, wy = 60;
      const int kx = 0, ky = wy;  // the left half of the circle off the screen
      whole.circle(wx, wy, c.radius, c.colour);
      cut.circle(kx, ky, c.radius, c.colour);
      const std::string label = "mode " + std::to_string(c.mode) + " radius " + std::to_string(c.radius) +
                                " colour " + std::to_string(c.colour) + " shift " + std::to_string(shift);
      auto outline = [](const GraphicsAdapter& g, int x, int y) {
        return g.circleOutline()[static_cast<size_t>(y) * static_cast<size_t>(g.width()) + x];
      };
      for (int dy = -reach - 1; dy <= reach + 1; ++dy) {
        for (int dx = -c.radius - 1; dx <= c.radius + 1; ++dx) {
          if (kx + dx < 0) continue;
          ASSERT_EQ(whole.pixel(wx + dx, wy + dy), cut.pixel(kx + dx, ky + dy)) << label;
          ASSERT_EQ(outline(whole, wx + dx, wy + dy), outline(cut, kx + dx, ky + dy)) << label;
        }
      }
      // Nothing else changed: the same display memory once the circles'
      // boxes are put back to the background.
      for (GraphicsAdapter* g : {&whole, &cut}) {
        const int x0 = g == &whole ? wx : kx, y0 = g == &whole ? wy : ky;
        for (int y = y0 - reach - 1; y <= y0 + reach + 1; ++y)
          for (int x = std::max(0, x0 - c.radius - 1); x <= x0 + c.radius + 1; ++x)
            g->setPixel(x, y, y % 2 == 0 ? c.background : 0);
      }
      EXPECT_EQ(whole.displayMemory(), cut.displayMemory()) << label;
    }
  }
}

TEST(GraphicsAdapter, SavedRectangleComesBack) {
  GraphicsAdapter g;
  g.setMode(9);
  g.line(0, 0, 50, 30, 12);
  const std::vector<uint8_t> before = g.indexedPixels();
  const std::vector<uint8_t> saved = g.saveRect(10, 5, 40, 25);
  EXPECT_EQ(saved.size(), 31u * 21u);
  for (int y = 5; y <= 25; ++y) g.line(10, y, 40, y, 3);
  EXPECT_NE(g.indexedPixels(), before);
  g.restoreRect(10, 5, 40, 25, saved);
  EXPECT_EQ(g.indexedPixels(), before);
}

TEST(GraphicsAdapter, PaletteShowsColourZeroAsTheBackground) {
  GraphicsAdapter g;
  g.setMode(9);
  g.setColours(15, 1);
  auto palette = g.palette();
  EXPECT_EQ(palette[0], 0x0000AAu);
  EXPECT_EQ(palette[1], 0x0000AAu);
  EXPECT_EQ(palette[14], 0xFFFF55u);
  EXPECT_EQ(palette[15], 0xFFFFFFu);
  EXPECT_EQ(g.foreground(), 15);
  g.setMode(2);
  palette = g.palette();
  EXPECT_EQ(palette[0], 0x000000u);
  EXPECT_EQ(palette[1], 0xFFFFFFu);
}

TEST(GraphicsAdapter, VersionChangesWithDrawing) {
  GraphicsAdapter g;
  g.setMode(2);
  uint64_t v = g.version();
  g.line(0, 0, 5, 5, 1);
  EXPECT_NE(g.version(), v);
  v = g.version();
  g.printAt(1, 1, "A");
  EXPECT_NE(g.version(), v);
}

// Text cells: the glyph in the foreground colour, the rest of the cell 0.
// Expected glyph rows are those of the installed Uni2-VGA fonts ('A' U+0041,
// box drawing U+2500).
TEST(GraphicsAdapter, TextCellsDrawTheConsoleFontGlyph) {
  if (!consoleFontsInstalled()) GTEST_SKIP() << "console fonts not installed";
  GraphicsAdapter g;
  g.setMode(9);
  g.setColours(14, 1);
  for (int y = 8; y < 16; ++y) g.line(16, y, 23, y, 5);  // cell (2, 3) filled
  g.printAt(2, 3, "A");
  const uint8_t glyphA[8] = {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(g.pixel(16 + c, 8 + r), (glyphA[r] & (0x80 >> c)) ? 14 : 0) << r << "," << c;
    }
  }
  EXPECT_EQ(g.cursorRow(), 2);
  EXPECT_EQ(g.cursorCol(), 4);
}

TEST(GraphicsAdapter, Mode3CellsAreNineWide) {
  if (!consoleFontsInstalled()) GTEST_SKIP() << "console fonts not installed";
  GraphicsAdapter g;
  g.setMode(3);
  g.printAt(1, 1,
            "\xC4"
            "A");  // horizontal line, then a letter
  // U+2500 in Uni2-VGA14: row 7 is 0xFF; the ninth column repeats the eighth.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(g.pixel(x, 7), 1) << x;
  for (int y = 0; y < 14; ++y) {
    if (y != 7) {
      EXPECT_EQ(g.pixel(8, y), 0) << y;
    }
  }
  // 'A' starts at x = 9; its rows 7 and 8 (0xFE, 0xC6) and a blank ninth column.
  const uint8_t rowsA[14] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6,
                             0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00};
  for (int r = 0; r < 14; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(g.pixel(9 + c, r), (rowsA[r] & (0x80 >> c)) ? 1 : 0) << r << "," << c;
    }
    EXPECT_EQ(g.pixel(17, r), 0);
  }
}

TEST(GraphicsAdapter, PrintWrapsAndScrolls) {
  GraphicsAdapter g;
  g.setMode(2);
  g.locate(3, 80);
  g.print("ab");
  EXPECT_EQ(g.cursorRow(), 4);
  EXPECT_EQ(g.cursorCol(), 2);

  g.clear();
  g.setPixel(0, 24 * 8 + 3, 1);  // a pixel in row 25
  g.locate(25, 1);
  g.newline();
  EXPECT_EQ(g.cursorRow(), 25);
  EXPECT_EQ(g.cursorCol(), 1);
  EXPECT_EQ(g.pixel(0, 23 * 8 + 3), 1);
  EXPECT_EQ(g.pixel(0, 24 * 8 + 3), 0);
}

// ---------------------------------------------------------------- text layer

std::string rowText(const GraphicsAdapter& g, int row, int col0, int col1) {
  std::string out;
  for (int c = col0; c <= col1; ++c) {
    const GraphTextCell cell = g.textAt(row, c);
    out += cell.printed ? static_cast<char>(cell.code) : '.';
  }
  return out;
}

TEST(GraphicsAdapterText, LayerHasOneCellPerTextPosition) {
  struct Case {
    int mode;
    size_t cells;
  };
  for (const Case c : {Case{0, 0}, Case{2, 25 * 80}, Case{3, 25 * 80}, Case{9, 43 * 80}}) {
    GraphicsAdapter g;
    g.setMode(c.mode);
    EXPECT_EQ(g.textLayer().size(), c.cells) << "mode " << c.mode;
    for (const GraphTextCell& cell : g.textLayer()) EXPECT_FALSE(cell.printed);
  }
}

TEST(GraphicsAdapterText, PrintRecordsCharacterAndColourAndScrolls) {
  GraphicsAdapter g;
  g.setMode(9);
  g.setColours(14, 1);
  g.printAt(1, 30, "BEARINGS Data");
  g.setForeground(11);
  g.printAt(43, 79,
            "\xC9"
            "xy");  // the y wraps past column 80 and scrolls

  EXPECT_EQ(rowText(g, 1, 29, 43), std::string(15, '.'));  // the title went off the top
  EXPECT_EQ(rowText(g, 42, 78, 80), ".\xC9x");
  EXPECT_EQ(rowText(g, 43, 1, 2), "y.");
  EXPECT_EQ(g.textAt(42, 79).colour, 11);
  EXPECT_EQ(g.textAt(43, 1).printNumber, g.textAt(42, 79).printNumber);
}

TEST(GraphicsAdapterText, OnePrintCallOneNumber) {
  GraphicsAdapter g;
  g.setMode(9);
  g.setColours(14, 1);
  g.printAt(1, 30, "BEARINGS Data");
  g.printAt(2, 30, "x");
  EXPECT_EQ(rowText(g, 1, 29, 43), ".BEARINGS Data.");
  const GraphTextCell b = g.textAt(1, 30);
  EXPECT_EQ(b.colour, 14);
  EXPECT_TRUE(b.printed);
  // One print call, one number; the next print has another.
  for (int c = 31; c <= 42; ++c) EXPECT_EQ(g.textAt(1, c).printNumber, b.printNumber) << c;
  EXPECT_NE(g.textAt(2, 30).printNumber, b.printNumber);
}

TEST(GraphicsAdapterText, PositionsOutsideTheGridHaveNoText) {
  GraphicsAdapter g;
  g.setMode(2);
  g.printAt(1, 1, "A");
  for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}, {-3, -3}})
    EXPECT_FALSE(g.textAt(row, col).printed) << row << "," << col;
  EXPECT_TRUE(g.textAt(1, 1).printed);
  g.setMode(0);
  EXPECT_FALSE(g.textAt(1, 1).printed);
}

TEST(GraphicsAdapterText, ClearAndModeSetEmptyTheLayer) {
  GraphicsAdapter g;
  g.setMode(9);
  g.printAt(5, 5, "label");
  g.clear();
  EXPECT_EQ(rowText(g, 5, 5, 9), ".....");
  g.printAt(5, 5, "label");
  g.setMode(9);
  EXPECT_EQ(rowText(g, 5, 5, 9), ".....");
}

TEST(GraphicsAdapterText, DrawingLeavesTheTextAndTextLeavesThePixels) {
  GraphicsAdapter g;
  g.setMode(9);
  g.printAt(3, 2, "ln x");
  const std::vector<GraphTextCell> before = g.textLayer();
  g.line(0, 20, 639, 20, 12);  // through row 3
  g.circle(20, 20, 6, 10);
  g.setPixel(9, 17, 4);
  EXPECT_EQ(g.textLayer(), before);

  // The same drawing with and without the text layer's bookkeeping: the
  // display memory is what the pixels alone give.
  GraphicsAdapter plain;
  plain.setMode(9);
  plain.printAt(3, 2, "ln x");
  plain.clear();
  g.clear();
  EXPECT_EQ(g.displayMemory(), plain.displayMemory());
}

// The help popup's rectangle of the 640 x 350 screen: columns 21 to 61 and
// rows 8 to 18 of 8 x 8 cells.
constexpr int kPopupX0 = 160, kPopupY0 = 56, kPopupX1 = 487, kPopupY1 = 143;

TEST(GraphicsAdapterText, PopupRectangleRestoresTheTextUnderIt) {
  GraphicsAdapter g;
  g.setMode(9);
  g.printAt(8, 10, "under the top edge");  // columns 10..27, half inside
  g.printAt(12, 40, "0.00");               // wholly inside
  g.printAt(19, 30, "below");              // outside
  const std::vector<GraphTextCell> textBefore = g.textLayer();
  const std::vector<uint8_t> pixelsBefore = g.indexedPixels();

  const std::vector<uint8_t> saved = g.saveRect(kPopupX0, kPopupY0, kPopupX1, kPopupY1);
  EXPECT_EQ(saved.size(), 328u * 88u);  // pixels only, as before
  for (int row = 8; row <= 18; ++row) g.printAt(row, 21, std::string(41, '#'));
  EXPECT_EQ(rowText(g, 12, 39, 44), "######");
  EXPECT_EQ(rowText(g, 8, 19, 22), " t##");

  g.restoreRect(kPopupX0, kPopupY0, kPopupX1, kPopupY1, saved);
  EXPECT_EQ(g.textLayer(), textBefore);
  EXPECT_EQ(g.indexedPixels(), pixelsBefore);
}

TEST(GraphicsAdapterText, PopupsCloseInReverseOrder) {
  GraphicsAdapter g;
  g.setMode(9);
  g.printAt(10, 25, "graph");
  const std::vector<GraphTextCell> bare = g.textLayer();
  const std::vector<uint8_t> outer = g.saveRect(kPopupX0, kPopupY0, kPopupX1, kPopupY1);
  g.printAt(10, 21, std::string(41, 'H'));
  const std::vector<GraphTextCell> withHelp = g.textLayer();
  // A smaller popup inside: columns 33..50, rows 11..16.
  const std::vector<uint8_t> inner = g.saveRect(256, 80, 399, 127);
  g.printAt(11, 33, std::string(18, 'N'));
  g.restoreRect(256, 80, 399, 127, inner);
  EXPECT_EQ(g.textLayer(), withHelp);
  g.restoreRect(kPopupX0, kPopupY0, kPopupX1, kPopupY1, outer);
  EXPECT_EQ(g.textLayer(), bare);
}

TEST(GraphicsAdapterText, RestoreWithoutASaveForgetsTheCellsItCoversWhole) {
  GraphicsAdapter g;
  g.setMode(2);
  g.printAt(2, 1, "abcd");
  const std::vector<uint8_t> pixels(16u * 8u, 0);
  // x 4..19 covers column 2 whole (8..15) and halves of columns 1 and 3.
  g.restoreRect(4, 8, 19, 15, pixels);
  EXPECT_EQ(rowText(g, 2, 1, 4), "a.cd");
}

// ---------------------------------------------------------------- circles

// The circles drawn and the pixels their outlines still hold, beside the
// pixels: a line drawn over an outline takes those pixels back, a popup
// restored puts the outline back with its pixels, clearing forgets it all.
TEST(GraphicsAdapterCircles, OutlineKeptBesideThePixels) {
  GraphicsAdapter g;
  g.setMode(9);
  g.circle(300, 100, 4, 12);
  ASSERT_EQ(g.circles().size(), 1u);
  EXPECT_EQ(g.circles()[0], (GraphCircle{300, 100, 12}));
  auto outline = [&](int x, int y) { return g.circleOutline()[static_cast<size_t>(y) * 640 + x] != 0; };
  // Horizontal radius 4 at the middle row; the centre is not on the outline.
  EXPECT_TRUE(outline(296, 100));
  EXPECT_TRUE(outline(304, 100));
  EXPECT_FALSE(outline(300, 100));
  int outlinePixels = 0, colouredPixels = 0;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      outlinePixels += outline(x, y);
      colouredPixels += g.pixel(x, y) == 12;
    }
  EXPECT_EQ(outlinePixels, colouredPixels);

  g.line(290, 100, 310, 100, 14);  // through the circle's sides
  EXPECT_FALSE(outline(296, 100));
  EXPECT_FALSE(outline(304, 100));

  const std::vector<uint8_t> before = g.circleOutline();
  const std::vector<uint8_t> saved = g.saveRect(280, 90, 320, 110);
  g.printAt(13, 37, "popup");
  g.restoreRect(280, 90, 320, 110, saved);
  EXPECT_EQ(g.circleOutline(), before);

  g.clear();
  EXPECT_TRUE(g.circles().empty());
  EXPECT_EQ(std::count(g.circleOutline().begin(), g.circleOutline().end(), 1), 0);
}

// Glyphs the fonts lack come from our table: the pointer 0x10 (U+25BA) is not
// in Uni2-VGA8.
TEST(ConsoleFonts, MissingGlyphsComeFromOurTable) {
  if (!consoleFontsInstalled()) GTEST_SKIP() << "console fonts not installed";
  ConsoleFonts fonts;
  const CellFont& font8 = fonts.font(8);
  EXPECT_TRUE(font8.fromConsoleFont);
  const uint8_t pointer[8] = {0xC0, 0xF0, 0xFC, 0xFE, 0xFC, 0xF0, 0xC0, 0x00};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font8.glyph(0x10)[r], pointer[r]) << r;
  const CellFont& font14 = fonts.font(14);
  EXPECT_TRUE(font14.fromConsoleFont);
  EXPECT_EQ(font14.height, 14);
  EXPECT_EQ(font14.glyph(0xB3)[0], 0x18);  // U+2502 from the font
  for (int code : {0x10, 0x11, 0x1E, 0x1F, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0, 0xFC}) {
    int lit = 0;
    for (uint8_t row : font14.glyph(static_cast<uint8_t>(code))) lit += row != 0;
    EXPECT_GT(lit, 0) << "code " << code;
  }
  for (uint8_t row : font8.glyph(0x00)) EXPECT_EQ(row, 0);
}

TEST(ConsoleFonts, BuiltInFontWhenFilesAreMissing) {
  ConsoleFonts fonts("/nonexistent-font-directory");
  const CellFont& font = fonts.font(8);
  EXPECT_FALSE(font.fromConsoleFont);
  EXPECT_EQ(font.height, 8);
  // '0' of the 3 x 5 pattern, one column in, from row 1.
  const uint8_t zero[8] = {0x00, 0x70, 0x50, 0x50, 0x50, 0x70, 0x00, 0x00};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font.glyph('0')[r], zero[r]) << r;
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font.glyph('a')[r], font.glyph('A')[r]) << r;

  GraphicsAdapter g("/nonexistent-font-directory");
  g.setMode(3);
  g.printAt(1, 1, "W");
  EXPECT_GT(litCount(g), 0);
}

}  // namespace
}  // namespace velmora
