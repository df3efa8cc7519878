#include "plot/xy4plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_error.h"
#include "support/program_errors.h"

namespace velmora {
namespace {

// ---------------------------------------------------------------- scaleAxis

struct ScaleCase {
  float low, high, target;
  float factor, minimum, maximum, step;
  int divisions;
};

// Worked by hand from the tidy-axis rules: factor 10^floor(log10 big), step
// 1/2/5 x 10^e from d = range / target, lines snapped within 2.5 % of d.
constexpr ScaleCase kScaleCases[] = {
    {0.8f, 7.3f, 6.5f, 1.0f, 0.0f, 8.0f, 1.0f, 8},
    // First pass: factor 100, maximum 10; second pass with factor 1000.
    {120.0f, 980.0f, 5.5f, 1000.0f, 0.0f, 1.0f, 0.2f, 5},
    {120.0f, 480.0f, 5.5f, 100.0f, 1.0f, 5.0f, 0.5f, 8},
    // Negative low end: L = floor(-3.7) = -4.
    {-3.7f, 2.2f, 5.5f, 1.0f, -4.0f, 3.0f, 1.0f, 7},
    // m = 7.29 >= sqrt 50 gives step 1; 0.99 lies within 0.018 of line 1 and
    // 5.0 exactly on line 5, so both ends snap inwards.
    {0.99f, 5.0f, 5.5f, 1.0f, 1.0f, 5.0f, 1.0f, 4},
    // Small values: factor 10^-3.
    {0.0012f, 0.0047f, 6.5f, 0.001f, 1.0f, 5.0f, 0.5f, 8},
};

TEST(ScaleAxis, TidyRangesStepsAndFactors) {
  for (const auto& c : kScaleCases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
    const AxisScale s = scaleAxis(c.low, c.high, c.target);
    EXPECT_FLOAT_EQ(s.factor, c.factor);
    EXPECT_FLOAT_EQ(s.minimum, c.minimum);
    EXPECT_FLOAT_EQ(s.maximum, c.maximum);
    EXPECT_FLOAT_EQ(s.step, c.step);
    EXPECT_EQ(s.divisions, c.divisions);
  }
}

TEST(ScaleAxis, UnscalableAxesAreIllegalFunctionCalls) {
  struct Bad {
    float low, high;
    int32_t location;
  };
  for (const Bad b : {Bad{0, 0, loc::kScaleAxisFactor}, Bad{5, 5, loc::kScaleAxisStep}}) {
    EXPECT_TRUE(
        raisesProgramError([&] { scaleAxis(b.low, b.high, 5.5f); }, err::kIllegalFunctionCall, b.location))
        << b.low << ".." << b.high;
  }
}

// ----------------------------------------------------------------- geometry

struct GeometryCase {
  int mode, width, height;
  float left, right, bottom, top;
  int titleRow, bottomValueRow, valueColumn, lastColumn, textRows, middleRow;
};

constexpr GeometryCase kGeometryCases[] = {
    {2, 640, 200, 80, 600, 175, 10, 1, 22, 6, 71, 25, 12},
    {3, 720, 348, 80, 675, 305, 16, 1, 22, 4, 70, 25, 12},
    {9, 640, 350, 80, 600, 317, 10, 1, 40, 6, 71, 43, 21},
};

TEST(PlotGeometry, FrameAndTextPositionsOfEachMode) {
  for (const auto& c : kGeometryCases) {
    SCOPED_TRACE(c.mode);
    const PlotGeometry& g = plotGeometry(c.mode);
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.right, c.right);
    EXPECT_EQ(g.bottom, c.bottom);
    EXPECT_EQ(g.top, c.top);
    EXPECT_EQ(g.textRows, c.textRows);
    EXPECT_EQ(g.middleRow, c.middleRow);
    // The edges follow from the cell size.
    EXPECT_EQ(g.right, c.width - 1 - 5 * g.cellWidth + 1);
    EXPECT_EQ(g.bottom, c.height - 1 - (c.mode == 9 ? 4 : 3) * g.cellHeight);
    EXPECT_EQ(g.top, g.cellHeight + 2);
    const PlotTextLayout t = plotTextLayout(g);
    EXPECT_EQ(t.titleRow, c.titleRow);
    EXPECT_EQ(t.bottomValueRow, c.bottomValueRow);
    EXPECT_EQ(t.valueColumn, c.valueColumn);
    EXPECT_EQ(t.lastColumn, c.lastColumn);
  }
  EXPECT_THROW(plotGeometry(5), ProgramError);
}

// -------------------------------------------------------------- clipSegment

struct ClipCase {
  float xs, ys, xe, ye;
  bool drawn;
  float x0, y0, x1, y1;  // the drawn segment, as either end order
};

// Frame 80..600 x 10..175; intersections worked by hand.
constexpr ClipCase kClipCases[] = {
    {100, 100, 200, 150, true, 100, 100, 200, 150},  // inside
    {100, 100, 700, 400, true, 100, 100, 250, 175},  // leaves through the bottom
    {500, 100, 700, 150, true, 500, 100, 600, 125},  // through the right edge
    {40, 50, 60, 120, false, 0, 0, 0, 0},            // both left
    {100, 0, 500, 5, false, 0, 0, 0, 0},             // both above
    {0, 90, 700, 90, true, 80, 90, 600, 90},         // across, both ends out
    {70, 12, 90, 5, false, 0, 0, 0, 0},              // passes outside the corner
    {300, 200, 300, 0, true, 300, 175, 300, 10},     // vertical through both
};

TEST(ClipSegment, CohenSutherlandAgainstTheFrame) {
  const PlotFrame frame{80, 600, 10, 175};
  for (const auto& c : kClipCases) {
    SCOPED_TRACE(testing::Message() << c.xs << "," << c.ys << " - " << c.xe << "," << c.ye);
    float xs = c.xs, ys = c.ys, xe = c.xe, ye = c.ye;
    ASSERT_EQ(clipSegment(xs, ys, xe, ye, frame), c.drawn);
    if (!c.drawn) continue;
    if (xs != c.x0 || ys != c.y0) {
      std::swap(xs, xe);
      std::swap(ys, ye);
    }
    EXPECT_FLOAT_EQ(xs, c.x0);
    EXPECT_FLOAT_EQ(ys, c.y0);
    EXPECT_FLOAT_EQ(xe, c.x1);
    EXPECT_FLOAT_EQ(ye, c.y1);
  }
}

// ------------------------------------------------------------------ XY4PLOT

// True when the cells from (row, col) show exactly `text` as printed in the
// given colour on a blank screen of the same mode.
bool cellsShow(const GraphicsAdapter& g, int row, int col, const std::string& text, int colour = 1) {
  GraphicsAdapter reference;
  reference.setMode(g.mode());
  reference.setForeground(colour);
  reference.printAt(row, col, text);
  const int cw = g.cellWidth(), ch = g.cellHeight();
  for (int y = (row - 1) * ch; y < row * ch; ++y) {
    for (int x = (col - 1) * cw; x < (col - 1 + static_cast<int>(text.size())) * cw; ++x) {
      if (g.pixel(x, y) != reference.pixel(x, y)) return false;
    }
  }
  return true;
}

int litCount(const GraphicsAdapter& g) {
  int n = 0;
  for (uint8_t p : g.indexedPixels()) n += p != 0;
  return n;
}

class Xy4PlotTest : public ::testing::Test {
 protected:
  void screen(int mode) {
    graphics.setMode(mode);
    graphics.setColours(15, 1);
    params = PlotParams{};
    params(13) = static_cast<float>(mode);
    params(14) = 15;
    params(15) = 10;
  }

  // A frame as a set-up in mode 2 would leave it: x 0..8 step 1, y 0..10
  // step 2, factors 1. Pixel of data (x, y): (floor(80 + 65x + .5),
  // floor(175 - 16.5y + .5)).
  void presetMode2Frame() {
    screen(2);
    const float values[] = {0, 80, 600, 175, 10, 0, 8, 0, 10, 1, 1, 1, 2};
    for (int k = 1; k <= 12; ++k) params(k) = values[k];
    kept.lastAxisFactor = 1;
  }

  void plot(int16_t mode, std::vector<float> xs, std::vector<float> ys, std::string* file = nullptr) {
    x = std::move(xs);
    y = std::move(ys);
    n = static_cast<int16_t>(x.size());
    qflg = mode;
    XY4PLOT(n, x, y, qflg, topTitle, xTitle, yTitle, params, kept, graphics, file);
  }

  GraphicsAdapter graphics;
  PlotParams params;
  Xy4PlotState kept;
  std::vector<float> x, y;
  int16_t n = 0, qflg = 0;
  std::string topTitle = "Probability", xTitle = "Time", yTitle = "Fraction";
};

TEST_F(Xy4PlotTest, FrameSetUpStoresFrameAndScaling) {
  for (const auto& c : kGeometryCases) {
    SCOPED_TRACE(c.mode);
    screen(c.mode);
    kept = {};
    plot(1, {0.8f, 3.0f, 7.3f}, {120.0f, 980.0f, 500.0f});
    EXPECT_EQ(params(1), c.left);
    EXPECT_EQ(params(2), c.right);
    EXPECT_EQ(params(3), c.bottom);
    EXPECT_EQ(params(4), c.top);
    EXPECT_FLOAT_EQ(params(5), 0.0f);
    EXPECT_FLOAT_EQ(params(6), 8.0f);
    EXPECT_FLOAT_EQ(params(7), 0.0f);
    EXPECT_FLOAT_EQ(params(8), 1.0f);
    EXPECT_FLOAT_EQ(params(9), 1.0f);
    EXPECT_FLOAT_EQ(params(10), 1.0f);
    EXPECT_FLOAT_EQ(params(11), 1000.0f);
    EXPECT_FLOAT_EQ(params(12), 0.2f);
    EXPECT_EQ(params(13), static_cast<float>(c.mode));
    EXPECT_GT(kept.lastAxisFactor, 0.0f);
    EXPECT_EQ(n, 3);  // mode 1 leaves the points alone
    EXPECT_EQ(qflg, 1);
  }
}

// Mode 2, x 0.8..7.3 (8 divisions), y 120..480 (factor 100, 1.0..5.0 in 8
// divisions of 0.5). Vertical lines at 80 + i * 521 / 8, horizontal ones at
// 175 - i * 166 / 8, rounded to the nearest pixel.
TEST_F(Xy4PlotTest, GridLinesOfModeTwo) {
  screen(2);
  plot(1, {0.8f, 7.3f}, {120.0f, 480.0f});
  EXPECT_EQ(graphics.pixel(80, 100), 1);   // i = 0, left edge
  EXPECT_EQ(graphics.pixel(145, 100), 1);  // i = 1: 145.125
  EXPECT_EQ(graphics.pixel(340, 100), 1);  // i = 4: 340.5, to the even 340
  EXPECT_EQ(graphics.pixel(341, 100), 0);
  EXPECT_EQ(graphics.pixel(406, 100), 1);  // i = 5: 405.625
  EXPECT_EQ(graphics.pixel(601, 100), 1);  // i = 8: one right of the right edge
  EXPECT_EQ(graphics.pixel(601, 9), 0);    // vertical lines end at the top edge
  EXPECT_EQ(graphics.pixel(300, 175), 1);  // bottom edge
  EXPECT_EQ(graphics.pixel(300, 154), 1);  // i = 1: 154.25
  EXPECT_EQ(graphics.pixel(300, 92), 1);   // i = 4: 92
  EXPECT_EQ(graphics.pixel(300, 9), 1);    // i = 8: one above the top edge
  EXPECT_EQ(graphics.pixel(300, 10), 0);
  EXPECT_EQ(graphics.pixel(600, 9), 1);
  EXPECT_EQ(graphics.pixel(300, 176), 0);
}

TEST_F(Xy4PlotTest, TextsOfModeTwo) {
  screen(2);
  plot(1, {0.8f, 7.3f}, {120.0f, 480.0f});
  EXPECT_TRUE(cellsShow(graphics, 1, 40, "Probability"));  // floor(46 - 11/2)
  EXPECT_TRUE(cellsShow(graphics, 1, 1, "( 1.00E+02 )"));
  EXPECT_TRUE(cellsShow(graphics, 25, 38, "Time"));          // floor(40 - 4/2)
  EXPECT_TRUE(cellsShow(graphics, 25, 67, "            "));  // x factor 1: none
  EXPECT_TRUE(cellsShow(graphics, 22, 6, " 1.00"));          // y, i = 0 at rB
  EXPECT_TRUE(cellsShow(graphics, 15, 6, " 2.50"));          // i = 3: floor(15.125)
  EXPECT_TRUE(cellsShow(graphics, 2, 6, " 5.00"));           // i = 8
  EXPECT_TRUE(cellsShow(graphics, 24, 7, " 0.00"));          // x, i = 0 (even row)
  EXPECT_TRUE(cellsShow(graphics, 23, 15, " 1.00"));         // i = 1: floor(15.625)
  EXPECT_TRUE(cellsShow(graphics, 24, 72, " 8.00"));         // i = 8: floor(72.5)
  // "Fraction" downwards in column 2 from row floor(12 - 8/2).
  for (int r = 0; r < 8; ++r) {
    EXPECT_TRUE(cellsShow(graphics, 8 + r, 2, yTitle.substr(r, 1))) << r;
  }
  EXPECT_TRUE(cellsShow(graphics, 7, 2, " "));
  EXPECT_TRUE(cellsShow(graphics, 16, 2, " "));
}

TEST_F(Xy4PlotTest, FactorsAndEmptyTitleInModeNine) {
  screen(9);
  yTitle.clear();
  plot(1, {1200.0f, 4700.0f}, {0.8f, 7.3f});
  EXPECT_TRUE(cellsShow(graphics, 43, 67, "( 1.00E+03 )", 15));
  EXPECT_TRUE(cellsShow(graphics, 1, 1, "            ", 15));  // y factor 1
  for (int row = 1; row <= 43; ++row) EXPECT_TRUE(cellsShow(graphics, row, 2, " ")) << row;
  // Text in the text colour, grid in the grid colour, and the text colour
  // stays the drawing colour.
  EXPECT_TRUE(cellsShow(graphics, 40, 6, " 0.00", 15));
  EXPECT_EQ(graphics.pixel(300, 317), 10);
  EXPECT_EQ(graphics.pixel(80, 200), 10);
  EXPECT_EQ(graphics.foreground(), 15);
}

TEST_F(Xy4PlotTest, ModeZeroAlsoJoinsThePointsUnclipped) {
  screen(2);
  plot(1, {0.8f, 7.3f}, {120.0f, 480.0f});
  const std::vector<uint8_t> frameOnly = graphics.indexedPixels();
  screen(2);
  kept = {};
  plot(0, {0.8f, 7.3f}, {120.0f, 480.0f});
  // Ends by hand: (floor(600 - 520 * 7.2 / 8 + .5), floor(10 + 165 * 3.8 / 4 + .5))
  // and (floor(600 - 520 * 0.7 / 8 + .5), floor(10 + 165 * 0.2 / 4 + .5)).
  EXPECT_EQ(graphics.pixel(132, 167), 1);
  EXPECT_EQ(graphics.pixel(555, 18), 1);
  // The added pixels are those of the straight line between the ends.
  GraphicsAdapter line;
  line.setMode(2);
  line.line(132, 167, 555, 18, 1);
  const std::vector<uint8_t> withLine = graphics.indexedPixels();
  const std::vector<uint8_t> lineOnly = line.indexedPixels();
  for (size_t i = 0; i < withLine.size(); ++i) {
    ASSERT_EQ(withLine[i], frameOnly[i] | lineOnly[i]) << i % 640 << "," << i / 640;
  }
}

TEST_F(Xy4PlotTest, NoGridBeforeAnyFrameSetUp) {
  for (int16_t mode : {2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    screen(2);
    kept = {};
    graphics.locate(5, 10);
    plot(mode, {1, 2, 3}, {1, 2, 3});
    EXPECT_TRUE(cellsShow(graphics, 5, 10, kNoGridMessage));
    EXPECT_EQ(graphics.cursorRow(), 6);
    EXPECT_EQ(graphics.cursorCol(), 1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(qflg, mode);
    // Nothing but the message's cells.
    for (int py = 0; py < 200; ++py) {
      for (int px = 0; px < 640; ++px) {
        if (py >= 32 && py < 40 && px >= 72 && px < 72 + 35 * 8) continue;
        ASSERT_EQ(graphics.pixel(px, py), 0) << px << "," << py;
      }
    }
  }
}

TEST_F(Xy4PlotTest, UnscalableAxisGoesToTheErrorTrap) {
  screen(9);
  EXPECT_THROW(plot(1, {0, 0, 0}, {1, 2, 3}), ProgramError);
  EXPECT_THROW(plot(1, {1, 2, 3}, {4, 4, 4}), ProgramError);
  EXPECT_TRUE(raisesProgramError([&] { plot(1, {1, 2}, {0, 0}); }, err::kIllegalFunctionCall));
}

TEST_F(Xy4PlotTest, ClippedLinesStopAtTheFrame) {
  presetMode2Frame();
  plot(2, {4, 12}, {5, 5});  // (340, 93) to (860, 93)
  for (int px = 340; px <= 600; ++px) EXPECT_EQ(graphics.pixel(px, 93), 1) << px;
  EXPECT_EQ(graphics.pixel(601, 93), 0);
  EXPECT_EQ(litCount(graphics), 261);

  presetMode2Frame();
  plot(2, {4, 2}, {2, -2});  // (340, 142) to (210, 208): leaves at (275, 175)
  EXPECT_EQ(graphics.pixel(340, 142), 1);
  EXPECT_EQ(graphics.pixel(275, 175), 1);
  for (int py = 176; py < 200; ++py) {
    for (int px = 0; px < 640; ++px) ASSERT_EQ(graphics.pixel(px, py), 0);
  }

  presetMode2Frame();
  plot(2, {-2, 10}, {5, 5});  // both ends out, across the frame
  EXPECT_EQ(litCount(graphics), 521);
}

TEST_F(Xy4PlotTest, SegmentsThatDrawNothing) {
  presetMode2Frame();
  plot(2, {-2, -1}, {3, 7});  // both ends left of the frame
  EXPECT_EQ(litCount(graphics), 0);
  presetMode2Frame();
  plot(2, {4}, {5});  // one point
  EXPECT_EQ(litCount(graphics), 0);
}

TEST_F(Xy4PlotTest, CirclesOnlyAroundPointsInsideTheFrame) {
  presetMode2Frame();
  // (-0.01, 5) is at pixel column 79, (4, 10.1) at pixel row 8: outside.
  plot(3, {-0.01f, 4.0f}, {5.0f, 10.1f});
  EXPECT_EQ(litCount(graphics), 0);

  presetMode2Frame();
  plot(3, {0.0f, 8.0f}, {5.0f, 10.0f});  // (80, 93) on the left edge, (600, 10) a corner
  EXPECT_EQ(graphics.pixel(84, 93), 1);
  EXPECT_EQ(graphics.pixel(76, 93), 1);
  EXPECT_EQ(graphics.pixel(80, 91), 1);  // vertical radius 4 * 0.4167 -> 2 rows
  EXPECT_EQ(graphics.pixel(80, 93), 0);
  EXPECT_EQ(graphics.pixel(604, 10), 1);
  EXPECT_EQ(graphics.pixel(596, 10), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(qflg, 3);
}

// Curve through (6, 96), (12, 114), (18, 102), (24, 120), by hand with the
// three basis matrices at t = 0, .2, ..., 1 of each interval.
constexpr float kCurve[18][2] = {
    {6.0f, 96.0f},    {7.2f, 99.56f},   {8.4f, 102.88f},  {9.6f, 105.72f},  {10.8f, 107.84f},
    {12.0f, 109.0f},  {12.0f, 109.0f},  {13.2f, 109.08f}, {14.4f, 108.44f}, {15.6f, 107.56f},
    {16.8f, 106.92f}, {18.0f, 107.0f},  {18.0f, 107.0f},  {19.2f, 108.16f}, {20.4f, 110.28f},
    {21.6f, 113.12f}, {22.8f, 116.44f}, {24.0f, 120.0f},
};

class Xy4PlotSmoothingTest : public Xy4PlotTest {
 protected:
  void SetUp() override {
    screen(9);
    const float values[] = {0, 80, 600, 317, 10, 0, 30, 0, 150, 1, 5, 1, 25};
    for (int k = 1; k <= 12; ++k) params(k) = values[k];
    kept.lastAxisFactor = 1;
    graphics.setForeground(14);
  }
};

TEST_F(Xy4PlotSmoothingTest, FourPointsBecomeEighteen) {
  plot(4, {6, 12, 18, 24}, {96, 114, 102, 120});
  EXPECT_EQ(n, 18);
  EXPECT_EQ(qflg, 2);
  ASSERT_GE(x.size(), 18u);
  ASSERT_GE(y.size(), 18u);
  // Starts exactly at the first point, ends exactly at the fourth.
  EXPECT_EQ(x[0], 6.0f);
  EXPECT_EQ(y[0], 96.0f);
  EXPECT_EQ(x[17], 24.0f);
  EXPECT_EQ(y[17], 120.0f);
  for (int q = 0; q < 18; ++q) {
    EXPECT_NEAR(x[q], kCurve[q][0], 1e-4) << q + 1;
    EXPECT_NEAR(y[q], kCurve[q][1], 1e-4) << q + 1;
  }
  // A circle around each original point and the curve, in the current colour.
  // First point: x pixel floor(600 - 520 * (30 - 6) / 30 + .5) = 184,
  // y pixel floor(10 + 307 * (150 - 96) / 150 + .5) = floor(121.02) = 121.
  EXPECT_EQ(graphics.pixel(188, 121), 14);
  EXPECT_EQ(graphics.pixel(184, 121), 14);  // the curve starts at the point
}

TEST_F(Xy4PlotSmoothingTest, ModeFiveWritesPointRecords) {
  std::string file = "head\r\n";
  plot(5, {6, 12, 18, 24}, {96, 114, 102, 120}, &file);
  EXPECT_EQ(n, 18);
  EXPECT_EQ(qflg, 2);
  // Written from the back: the last point first, the first point last; y in
  // the second 14-column print zone.
  const std::string first = " 24 " + std::string(10, ' ') + " 120 \r\n";
  const std::string last = " 6 " + std::string(11, ' ') + " 96 \r\n";
  ASSERT_GT(file.size(), 6 + first.size() + last.size());
  EXPECT_EQ(file.substr(6, first.size()), first);
  EXPECT_EQ(file.substr(file.size() - last.size()), last);
  size_t lines = 0;
  for (size_t at = 0; (at = file.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 19u);
}

TEST_F(Xy4PlotSmoothingTest, ModeSixAndAboveSmoothWithoutFile) {
  std::string file;
  plot(7, {6, 12, 18, 24}, {96, 114, 102, 120}, &file);
  EXPECT_EQ(n, 18);
  EXPECT_EQ(qflg, 2);
  EXPECT_TRUE(file.empty());
}

TEST_F(Xy4PlotSmoothingTest, TwoPointsGiveAStraightLine) {
  plot(4, {6, 12}, {96, 114});
  EXPECT_EQ(n, 6);
  for (int q = 0; q < 6; ++q) {
    EXPECT_NEAR(x[q], 6.0f + 1.2f * q, 1e-4) << q;
    EXPECT_NEAR(y[q], 96.0f + 3.6f * q, 1e-4) << q;
  }
}

TEST(SplineBasis, MatricesReproduceTheEndPoints) {
  // At t = 0 the first matrix gives P(k), at t = 1 the last gives P(k+1):
  // column sums of the constant term and of all powers.
  EXPECT_EQ(splineBasis[kFirstInterval][1][3], 6);
  for (int r : {0, 2, 3}) EXPECT_EQ(splineBasis[kFirstInterval][r][3], 0);
  for (int r = 0; r < 4; ++r) {
    int sum = 0;
    for (int c = 0; c < 4; ++c) sum += splineBasis[kLastInterval][r][c];
    EXPECT_EQ(sum, r == 2 ? 6 : 0) << r;
  }
}

}  // namespace
}  // namespace velmora
