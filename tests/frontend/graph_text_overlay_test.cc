// The graph screen's text over a symbol image: clearing the pixels of text
// cells, and the layout of the text layer in blocks. Positions expected below
// are worked out by hand from the placement rule: a block of text keeps its
// shape and is centred where its cells lie on the scaled image,
// start = floor(centre - size / 2 + 1/2),
// centre = (first + last + 1) / 2 * image size / grid size.
#include "frontend/graph_text_overlay.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/graphics_adapter.h"

namespace velmora::tui {
namespace {

// ---------------------------------------------------------------- text pixels

TEST(ClearTextPixels, OnlyPrintedCellsBecomeBackground) {
  constexpr int kWidth = 640, kHeight = 200;
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight, 1);
  std::vector<GraphTextCell> layer(80 * 25);
  layer[1 * 80 + 2] = GraphTextCell{'A', 1, true, 1};    // row 2, column 3
  layer[24 * 80 + 79] = GraphTextCell{' ', 1, true, 2};  // a printed blank, last cell
  layer[3 * 80 + 3] = GraphTextCell{'B', 1, false, 0};   // not printed
  clearTextPixels(pixels, kWidth, layer, 80, 8, 8, 0);
  int cleared = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inA = x >= 16 && x < 24 && y >= 8 && y < 16;
      const bool inLast = x >= 632 && y >= 192;
      const uint8_t p = pixels[static_cast<size_t>(y) * kWidth + x];
      EXPECT_EQ(p, (inA || inLast) ? 0 : 1) << x << "," << y;
      cleared += p == 0;
    }
  }
  EXPECT_EQ(cleared, 128);
}

// ---------------------------------------------------------------- text overlay

// An overlay as text: '.' outside the boxes, ' ' in a box, the glyphs.
std::vector<std::string> picture(const TextOverlay& overlay, int cols, int rows) {
  std::vector<std::string> out(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '.'));
  for (const OverlayBox& b : overlay.boxes)
    for (int y = b.y; y < b.y + b.height; ++y)
      for (int x = b.x; x < b.x + b.width; ++x) out[static_cast<size_t>(y)][static_cast<size_t>(x)] = ' ';
  for (const OverlayGlyph& g : overlay.glyphs)
    out[static_cast<size_t>(g.y)][static_cast<size_t>(g.x)] = static_cast<char>(g.code);
  return out;
}

// A graph screen of 80 x 25 (mode 2) or 80 x 43 (mode 9) text cells.
class TextOverlayLayout : public testing::Test {
 protected:
  void screen(int mode) {
    graphics_.setMode(mode);
    graphics_.setColours(1, 0);
  }
  void print(int row, int col, const std::string& text) { graphics_.printAt(row, col, text); }
  TextOverlay layout(int cols, int rows, const std::vector<uint8_t>& lineArt = {}) {
    return layoutTextOverlay(graphics_.textLayer(), graphics_.textColumns(), graphics_.textRows(), cols,
                             rows, lineArt);
  }
  GraphicsAdapter graphics_;
};

TEST_F(TextOverlayLayout, SameSizeImageTakesTheCellsAsTheyAre) {
  screen(2);
  print(3, 10, "ln x");
  const TextOverlay overlay = layout(80, 25);
  ASSERT_EQ(overlay.glyphs.size(), 3u);  // the blank is not placed
  EXPECT_EQ(overlay.glyphs[0], (OverlayGlyph{9, 2, 'l', 1}));
  EXPECT_EQ(overlay.glyphs[1], (OverlayGlyph{10, 2, 'n', 1}));
  EXPECT_EQ(overlay.glyphs[2], (OverlayGlyph{12, 2, 'x', 1}));
  ASSERT_EQ(overlay.boxes.size(), 1u);
  EXPECT_EQ(overlay.boxes[0], (OverlayBox{9, 2, 4, 1}));  // but hides the line behind it
}

TEST_F(TextOverlayLayout, WideImageKeepsTheLettersTogether) {
  screen(2);
  print(1, 30, "BEARINGS Data");  // cells 29..41: centre 35.5 * 1.25 = 44.375, start 38
  const std::vector<std::string> p = picture(layout(100, 25), 100, 25);
  EXPECT_EQ(p[0].substr(37, 15), ".BEARINGS Data.");
}

TEST_F(TextOverlayLayout, TextWrittenDownwardsStaysWhole) {
  // As the plots write their vertical axis title: one letter a row from
  // row 14, column 2, the blank included; 43 rows shrink to 24.
  screen(9);
  const std::string title = "Weibull Scale";
  for (size_t i = 0; i < title.size(); ++i) print(14 + static_cast<int>(i), 2, title.substr(i, 1));
  // Rows 13..25: centre 19.5 * 24/43 = 10.88, start floor(10.88 - 6.5 + 0.5) = 4;
  // column 1: centre 1.5 * 0.8 = 1.2, start 1.
  const std::vector<std::string> p = picture(layout(64, 24), 64, 24);
  std::string column;
  for (int y = 3; y <= 17; ++y) column += p[static_cast<size_t>(y)][1];
  EXPECT_EQ(column, ".Weibull Scale.");
}

TEST_F(TextOverlayLayout, NumbersStayCentredOnTheirPlaces) {
  // Axis values printed in a picture with a leading blank: the blank does not
  // count. " 3.00" at column 18 is "3.00" in cells 18..21.
  screen(9);
  print(41, 18, " 3.00");
  print(41, 38, " 4.00");
  // Centres 20 * 1.25 = 25 and 40 * 1.25 = 50: starts 23 and 48.
  const std::vector<std::string> p = picture(layout(100, 37), 100, 37);
  // Row 40: centre 40.5 * 37/43 = 34.85, start 34.
  EXPECT_EQ(p[34].substr(22, 32), ".3.00" + std::string(21, '.') + "4.00..");
}

TEST_F(TextOverlayLayout, TextsThatWouldRunIntoOneAnotherMoveApart) {
  // Rows 42 and 43 of 43 both land on row 23 of 24; the second text, which
  // would overlap the first, moves right along its row to leave one blank.
  screen(9);
  print(42, 30, "ABCD");  // cells 29..32: centre 24.8, start 23
  print(43, 31, "WXYZ");  // cells 30..33: centre 25.6, start 24, taken
  const std::vector<std::string> p = picture(layout(64, 24), 64, 24);
  EXPECT_EQ(p[23].substr(22, 11), ".ABCD.WXYZ.");
}

TEST_F(TextOverlayLayout, PopupKeepsItsShapeAndHidesWhatIsUnder) {
  screen(2);
  print(8, 21, "+---+");
  print(9, 21, "|a b|");
  print(10, 21, "+---+");
  // Cells 20..24, rows 7..9 on a 40 x 12 image: centre 22.5 * 0.5 = 11.25,
  // start 9; rows: centre 8.5 * 0.48 = 4.08, start 3.
  const TextOverlay overlay = layout(40, 12);
  ASSERT_EQ(overlay.boxes.size(), 1u);
  EXPECT_EQ(overlay.boxes[0], (OverlayBox{9, 3, 5, 3}));
  const std::vector<std::string> p = picture(overlay, 40, 12);
  EXPECT_EQ(p[2].substr(8, 7), ".......");
  EXPECT_EQ(p[3].substr(8, 7), ".+---+.");
  EXPECT_EQ(p[4].substr(8, 7), ".|a b|.");
  EXPECT_EQ(p[5].substr(8, 7), ".+---+.");
}

TEST_F(TextOverlayLayout, FieldPrintedIntoAPopupLineBelongsToIt) {
  screen(2);
  print(5, 33, "[    ]");
  print(6, 33, "[    ]");
  print(5, 34, "AB");  // the field, typed into the first line
  // Cells 32..37, rows 4..5 on 40 x 12: centre 17.5, start 15; rows: centre
  // 2.4, start 1.
  const std::vector<std::string> p = picture(layout(40, 12), 40, 12);
  EXPECT_EQ(p[1].substr(14, 8), ".[AB  ].");
  EXPECT_EQ(p[2].substr(14, 8), ".[    ].");
}

TEST_F(TextOverlayLayout, BlanksAloneShowNothing) {
  screen(2);
  print(1, 1, "     ");
  const TextOverlay overlay = layout(40, 12);
  EXPECT_TRUE(overlay.glyphs.empty());
  EXPECT_TRUE(overlay.boxes.empty());
}

TEST_F(TextOverlayLayout, TextStaysInsideTheImage) {
  screen(2);
  print(1, 73, "ABCDEFGH");  // cells 72..79: centre 38, start 34, past the edge
  print(25, 1, "xy");        // cells 0..1 of the last row: centre 0.5, start 0
  const std::vector<std::string> p = picture(layout(40, 12), 40, 12);
  EXPECT_EQ(p[0].substr(31), ".ABCDEFGH");
  EXPECT_EQ(p[11].substr(0, 3), "xy.");
}

TEST_F(TextOverlayLayout, LineOfTextStepsOffALineButAPopupDoesNot) {
  screen(2);
  std::vector<uint8_t> lineArt(80 * 25, 0);
  for (int y = 0; y < 25; ++y) lineArt[static_cast<size_t>(y) * 80 + 10] = 1;  // x = 10
  print(5, 7, "-1.00");  // cells 6..10 over the line: one column left costs less
  print(10, 9, "+--+");  // a box over the line stays
  print(11, 9, "+--+");
  const std::vector<std::string> p = picture(layout(80, 25, lineArt), 80, 25);
  EXPECT_EQ(p[4].substr(4, 7), ".-1.00.");
  EXPECT_EQ(p[9].substr(7, 6), ".+--+.");
  EXPECT_EQ(p[10].substr(7, 6), ".+--+.");
}

TEST_F(TextOverlayLayout, ColoursComeFromTheTextLayer) {
  screen(9);
  graphics_.setForeground(14);
  print(1, 1, "a");
  graphics_.setForeground(11);
  print(1, 3, "b");
  const TextOverlay overlay = layout(80, 43);
  ASSERT_EQ(overlay.glyphs.size(), 2u);
  EXPECT_EQ(overlay.glyphs[0].colour, 14);
  EXPECT_EQ(overlay.glyphs[1].colour, 11);
}

TEST_F(TextOverlayLayout, LaterTextMovesNotTheEarlier) {
  // On a 40-column image "AB" (cells 9..10, centre 10 * 0.5 = 5) starts at 4;
  // "WXYZ", printed after it, would start at 7 * 1 - 2 = 5 and moves right,
  // past a blank, though it is the bigger.
  screen(2);
  print(6, 10, "AB");
  print(6, 13, "WXYZ");
  const std::vector<std::string> p = picture(layout(40, 25), 40, 25);
  EXPECT_EQ(p[5].substr(3, 9), ".AB.WXYZ.");
}

// ---------------------------------------------------------------- by the graph

// A mode-9 graph screen on a 64 x 24 image, the rows banded around the frame
// (80, 9)-(601, 317): the title row [0, 8) is row 0, the frame's rows
// [8, 320) share rows 1..20 (row k from 8 + floor((k - 1) * 312 / 20)), and
// rows 41..43 of the screen are rows 21..23. Columns are 10 pixels each.
class GraphTextLayout : public TextOverlayLayout {
 protected:
  GraphTextLayout() : lines_(640u * 350u, 0) {
    screen(9);
    const PixelRect frame{80, 9, 601, 317};
    geometry_.map = makeCellMap(640, 350, 64, 24, frame, 8, 43);
    geometry_.cellWidth = geometry_.cellHeight = 8;
    geometry_.frame = CellRect{8, 1, 60, 20};
  }
  void horizontal(int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) lines_[static_cast<size_t>(y) * 640 + x] = 1;
  }
  void vertical(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) lines_[static_cast<size_t>(y) * 640 + x] = 1;
  }
  std::vector<std::string> place(bool withLines = true) {
    geometry_.namedLines = withLines ? std::span<const uint8_t>(lines_) : std::span<const uint8_t>();
    return picture(layoutTextOverlay(graphics_.textLayer(), 80, 43, geometry_), 64, 24);
  }
  std::vector<uint8_t> lines_;
  OverlayGeometry geometry_;
};

TEST_F(GraphTextLayout, AxisValueTakesTheRowOfItsGridLineOffTheFrame) {
  // The value's cells, rows 256..263, lie a pixel below its grid line at 255,
  // as the screen plotter's rounding leaves them: the line's row 16 ([242,
  // 257)) wins over the text's own 17. Its columns, centred on pixel 60
  // (column 6.0), would be 4..8, on the frame's column 8: it moves left.
  horizontal(255, 80, 601);
  print(33, 6, "-2.00");
  std::vector<std::string> p = place();
  EXPECT_EQ(p[16].substr(2, 7), ".-2.00.");
  p = place(false);
  EXPECT_EQ(p[17].substr(2, 7), ".-2.00.");
}

TEST_F(GraphTextLayout, ValueUnderItsTickIsCentredOnIt) {
  // "3.00" in pixels 120..151, the tick at 145 ending at the frame's bottom:
  // centred on the tick's column 14, columns 13..16, on row 21 (screen row 41).
  // Without the tick, centred on pixel 136 (column 13.6): columns 12..15.
  vertical(145, 9, 317);
  print(41, 15, " 3.00");
  std::vector<std::string> p = place();
  EXPECT_EQ(p[21].substr(12, 6), ".3.00.");
  p = place(false);
  EXPECT_EQ(p[21].substr(11, 6), ".3.00.");
}

TEST_F(GraphTextLayout, LineRunningUnderATextIsNotOneItNames) {
  // The top grid line at 9 runs on under the title's columns, half a cell
  // below it: the title keeps its own row 0 rather than the line's row 1.
  horizontal(9, 80, 601);
  print(1, 30, "BEARINGS Data");
  const std::vector<std::string> p = place();
  EXPECT_NE(p[0].find("BEARINGS Data"), std::string::npos);
  EXPECT_EQ(p[1].find('B'), std::string::npos);
}

TEST(TextOverlayLayoutInput, MismatchedSizesGiveNothing) {
  std::vector<GraphTextCell> layer(10, GraphTextCell{'x', 1, true, 1});
  EXPECT_TRUE(layoutTextOverlay(layer, 80, 25, 40, 12).glyphs.empty());
  EXPECT_TRUE(layoutTextOverlay(layer, 10, 1, 0, 12).glyphs.empty());
}

}  // namespace
}  // namespace velmora::tui
