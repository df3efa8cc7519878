#include "platform/hpgl_interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A font in which every printable character is one upright bar through the
// middle of its body, from the baseline to the cap line, so that where a
// character lands can be read off its stroke. The space draws nothing.
const HersheyFont& barFont() {
  static const HersheyFont font = [] {
    std::string text = "    1  1JZ\n";
    for (int c = 33; c < 127; ++c) text += "    1  3NVRFR[\n";
    return *HersheyFont::parse(text);
  }();
  return font;
}

PlotPage run(const std::string& stream) { return interpretHpgl(stream, &barFont()); }

constexpr double kTolerance = 1e-6;

void expectPoints(const PlotStroke& stroke, const std::vector<PlotPoint>& expected) {
  ASSERT_EQ(stroke.points.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(stroke.points[k].x, expected[k].x, kTolerance) << "point " << k;
    EXPECT_NEAR(stroke.points[k].y, expected[k].y, kTolerance) << "point " << k;
  }
}

// ---- scaling, moves and clipping ---------------------------------------------

struct StrokeCase {
  const char* name;
  const char* stream;
  std::vector<std::vector<PlotPoint>> strokes;  // every stroke of the page
};

void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

class Strokes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(Strokes, LandWhereTheScalingPutsThem) {
  const PlotPage page = run(GetParam().stream);
  ASSERT_EQ(page.strokes.size(), GetParam().strokes.size());
  for (size_t k = 0; k < page.strokes.size(); ++k) {
    SCOPED_TRACE(k);
    expectPoints(page.strokes[k], GetParam().strokes[k]);
  }
  EXPECT_EQ(page.skippedInstructions, 0);
}

// Plotter positions worked out by hand from P1, P2 and the user scale:
// whole page 9080/9 plotter units per x unit and 6096/6 per y unit, half
// pages 4032/4 and 6096/6, the half-page corners turned (u, v) -> (4 - v, u).
const StrokeCase kStrokeCases[] = {
    {"WholePageFrame",
     "IP460,730,9540,6826;IW460,730,9540,6826;SC0,9,0,6;\rSR.556,1.5;\rSP1;DI1,0;\rPA .9, 1.2;\r;SP2;PD\r"
     "PA 8.67, 1.2;\rPA 8.67, 5.92;\rPA .9, 5.92;\rPA .9, 1.2;\rPU;SP1\r",
     {{{1368, 1949.2}, {9207.0666667, 1949.2}, {9207.0666667, 6744.72}, {1368, 6744.72}, {1368, 1949.2}}}},
    {"TopHalfFrame",
     "IP460,1238,4492,7334;IW460,1238,4492,7334;SC0,4,0,6;\rSP1;DI0,1\rPA 2.8, .9;\r;SP2;PD\rPA 2.8, 5.67;\r"
     "PA .08, 5.67;\rPA .08, .9;\rPA 2.8, .9;\rPU;SP1\r",
     {{{3282.4, 2152.4}, {3282.4, 6998.72}, {540.64, 6998.72}, {540.64, 2152.4}, {3282.4, 2152.4}}}},
    {"BottomHalfFrame",
     "IP5508,1238,9540,7334;IW5508,1238,9540,7334;SC0,4,0,6;\rSP1;PA 2.8, .9;\r;SP2;PD\rPA 2.8, 5.67;\r"
     "PA .08, 5.67;\rPU;SP1\r",
     {{{8330.4, 2152.4}, {8330.4, 6998.72}, {5588.64, 6998.72}}}},
    {"PlotterUnitsWithoutScale",
     "SP1;PA100,200;PD;PA300,400,500,400;PU;PA0,0;",
     {{{100, 200}, {300, 400}, {500, 400}}}},
    {"LowerCaseMnemonics", "sp1;pa100,200;pd;pa300,400;", {{{100, 200}, {300, 400}}}},
    {"PenDownWithCoordinates",
     "SP1;PA100,100;PD200,100;PU300,100;PD400,100;",
     {{{100, 100}, {200, 100}}, {{300, 100}, {400, 100}}}},
    {"RelativeMovesInUserUnits",
     "IP0,0,1000,2000;SC0,10,0,10;SP1;PA1,1;PD;PR1,1,1,0;",
     {{{100, 200}, {200, 400}, {300, 400}}}},
    {"NewScalingPointsRescale",
     "IP0,0,1000,1000;SC0,10,0,10;IP1000,1000,2000,2000;SP1;PA0,0;PD;PA10,10;",
     {{{1000, 1000}, {2000, 2000}}}},
    {"OnlyP1MovesBoth",
     "IP0,0,1000,1000;IP500,500;SC0,1,0,1;SP1;PA0,0;PD;PA1,1;",
     {{{500, 500}, {1500, 1500}}}},
    {"ScaleOffAgain", "IP0,0,1000,1000;SC0,10,0,10;SC;SP1;PA10,10;PD;PA20,10;", {{{10, 10}, {20, 10}}}},
    {"TicksComeBack",
     "IP0,0,1000,1000;SC0,10,0,10;SP1;PA5,5;PD;PR0,.08;PU;PR0,-.08;PD;PR.08,0;",
     {{{500, 500}, {500, 508}}, {{500, 500}, {508, 500}}}},
    // Clipping to the window: cut exactly at its edges.
    {"ClippedAcrossTheWindow",
     "IW1000,1000,2000,2000;SP1;PA0,1500;PD;PA3000,1500;PU;PA500,500;PD;PA2500,2500;",
     {{{1000, 1500}, {2000, 1500}}, {{1000, 1000}, {2000, 2000}}}},
    {"OutsideTheWindowNothing", "IW1000,1000,2000,2000;SP1;PA0,0;PD;PA3000,0;PA3000,3000;", {}},
    {"LeavingAndComingBack",
     "IW1000,1000,2000,2000;SP1;PA1500,1500;PD;PA2500,1500;PA2500,1800;PA1500,1800;",
     {{{1500, 1500}, {2000, 1500}}, {{2000, 1800}, {1500, 1800}}}},
    {"WindowWithinThePlottingArea",
     "IW-100,-100,20000,20000;SP1;PA-50,100;PD;PA20000,100;",
     {{{0, 100}, {10365, 100}}}},
    {"InitialiseResetsTheWindow", "IW0,0,10,10;IN;SP1;PA100,100;PD;PA200,100;", {{{100, 100}, {200, 100}}}},
    // Nothing is drawn before a pen is taken, nor after it is put away.
    {"NoPenNoInk", "PA0,0;PD;PA100,0;SP1;PA200,0;SP0;PA300,0;", {{{100, 0}, {200, 0}}}},
};

INSTANTIATE_TEST_SUITE_P(Hpgl, Strokes, ::testing::ValuesIn(kStrokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HpglPens, EachStrokeKeepsItsPenAndWindow) {
  const PlotPage page = run("IW100,100,5000,5000;SP3;PA200,200;PD;PA300,200;SP5;PA400,200;");
  ASSERT_EQ(page.strokes.size(), 2u);
  EXPECT_EQ(page.strokes[0].pen, 3);
  EXPECT_EQ(page.strokes[1].pen, 5);
  expectPoints(page.strokes[1], {{300, 200}, {400, 200}});
  EXPECT_EQ(page.strokes[0].window, (PlotWindow{100, 100, 5000, 5000}));
}

// ---- line types ---------------------------------------------------------------

// P1 to P2 of 3000 by 4000 has a diagonal of 5000: the default pattern
// (4 %) is 200 plotter units long.
constexpr const char* kPatternPage = "IP0,0,3000,4000;SP1;";

std::vector<std::vector<PlotPoint>> pointsOf(const PlotPage& page) {
  std::vector<std::vector<PlotPoint>> out;
  for (const PlotStroke& s : page.strokes) out.push_back(s.points);
  return out;
}

struct PatternCase {
  const char* name;
  const char* stream;
  std::vector<std::vector<PlotPoint>> strokes;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class LinePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(LinePatterns, DrawThePlottersDashes) {
  const PlotPage page = run(std::string(kPatternPage) + GetParam().stream);
  const auto got = pointsOf(page);
  ASSERT_EQ(got.size(), GetParam().strokes.size());
  for (size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE(k);
    expectPoints(page.strokes[k], GetParam().strokes[k]);
  }
}

const PatternCase kPatternCases[] = {
    // Type 2: half the pattern down, half up.
    {"HalfDashes",
     "LT2;PA0,0;PD;PA1000,0;",
     {{{0, 0}, {100, 0}},
      {{200, 0}, {300, 0}},
      {{400, 0}, {500, 0}},
      {{600, 0}, {700, 0}},
      {{800, 0}, {900, 0}}}},
    // The pattern goes on over a corner of the line.
    {"OverACorner", "LT2;PA0,0;PD;PA150,0;PA150,150;", {{{0, 0}, {100, 0}}, {{150, 50}, {150, 150}}}},
    // A length in per cent of the diagonal: 2 % is 100 plotter units.
    {"PatternLength", "LT2,2;PA0,0;PD;PA200,0;", {{{0, 0}, {50, 0}}, {{100, 0}, {150, 0}}}},
    // Type 1: a dot at the start of every pattern.
    {"Dots", "LT1;PA0,0;PD;PA500,0;", {{{0, 0}, {0, 0}}, {{200, 0}, {200, 0}}, {{400, 0}, {400, 0}}}},
    // Type 0: a dot at every point plotted.
    {"DotsAtPoints", "LT0;PA0,0;PD;PA100,0,200,0;", {{{100, 0}, {100, 0}}, {{200, 0}, {200, 0}}}},
    // Lifting the pen starts the pattern afresh.
    {"PenUpRestarts",
     "LT2;PA0,0;PD;PA150,0;PU;PA0,10;PD;PA150,10;",
     {{{0, 0}, {100, 0}}, {{0, 10}, {100, 10}}}},
    // Type 4: 80 down, 10 up, a dot, 10 up (of 200: 160, 20, dot, 20).
    {"DashDot",
     "LT4;PA0,0;PD;PA390,0;",
     {{{0, 0}, {160, 0}}, {{180, 0}, {180, 0}}, {{200, 0}, {360, 0}}, {{380, 0}, {380, 0}}}},
    {"SolidAgain", "LT2;LT;PA0,0;PD;PA1000,0;", {{{0, 0}, {1000, 0}}}},
    // A window cuts the dashes where they stand on the whole line.
    {"ClippedDashes",
     "IW250,0,650,100;LT2;PA0,50;PD;PA1000,50;",
     {{{250, 50}, {300, 50}}, {{400, 50}, {500, 50}}, {{600, 50}, {650, 50}}}},
};

INSTANTIATE_TEST_SUITE_P(Hpgl, LinePatterns, ::testing::ValuesIn(kPatternCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- circles and arcs -----------------------------------------------------------

TEST(HpglCircles, ChordsOfTheGivenAngleAndThePenBackAtTheCentre) {
  // 100 plotter units per user unit in x, 50 in y: radius 1 is an ellipse.
  const PlotPage page = run("IP0,0,1000,500;SC0,10,0,10;SP1;PA5,5;CI1,30;PD;PR0,1;");
  ASSERT_EQ(page.strokes.size(), 2u);
  std::vector<PlotPoint> expected;
  for (int k = 0; k <= 12; ++k) {
    const double a = k * 30 * std::acos(-1.0) / 180;
    expected.push_back({500 + 100 * std::cos(a), 250 + 50 * std::sin(a)});
  }
  expectPoints(page.strokes[0], expected);
  expectPoints(page.strokes[1], {{500, 250}, {500, 300}});
}

TEST(HpglCircles, DefaultChordIsFiveDegrees) {
  const PlotPage page = run("SP1;PA1000,1000;CI100;");
  ASSERT_EQ(page.strokes.size(), 1u);
  EXPECT_EQ(page.strokes[0].points.size(), 73u);
}

TEST(HpglArcs, RelativeAndAbsoluteCentres) {
  // Around (100, 0) from the angle 180 degrees a quarter turn on; around
  // (0, 100) from -90 degrees a quarter turn back.
  const PlotPage page = run("SP1;PA1000,1000;PD;AR100,0,90,45;PU;PA1000,1000;PD;AA1000,1100,-90,90;");
  ASSERT_EQ(page.strokes.size(), 2u);
  const double r = 100 / std::sqrt(2.0);
  expectPoints(page.strokes[0], {{1000, 1000}, {1100 - r, 1000 - r}, {1100, 900}});
  expectPoints(page.strokes[1], {{1000, 1000}, {900, 1100}});
}

TEST(HpglArcs, PenUpArcOnlyMoves) {
  const PlotPage page = run("SP1;PA1000,1000;AR100,0,180;PD;PR0,10;");
  ASSERT_EQ(page.strokes.size(), 1u);
  expectPoints(page.strokes[0], {{1200, 1000}, {1200, 1010}});
}

// ---- labels -----------------------------------------------------------------------

// After IN the character body is 0.75 % of 10000 by 1.5 % of 7200 plotter
// units: 75 by 108; a space is 112.5, a line 216.
constexpr double kW = 75, kH = 108, kSpace = 112.5, kLine = 216;

// The bar of the character at along/up offsets from the baseline start of
// its cell, on a label running along +x.
std::vector<PlotPoint> bar(double cellX, double baseY) {
  return {{cellX + kW / 2, baseY + kH}, {cellX + kW / 2, baseY}};
}

TEST(HpglLabels, CharactersAdvanceAndThePenEndsAfterThem) {
  const PlotPage page = run("SP1;PA1000,1000;LBI I\x03PD;PR0,-10;");
  ASSERT_EQ(page.strokes.size(), 3u);
  expectPoints(page.strokes[0], bar(1000, 1000));
  expectPoints(page.strokes[1], bar(1000 + 2 * kSpace, 1000));
  expectPoints(page.strokes[2], {{1000 + 3 * kSpace, 1000}, {1000 + 3 * kSpace, 990}});
  ASSERT_EQ(page.labels.size(), 1u);
  const PlotLabel& l = page.labels[0];
  EXPECT_EQ(l.text, "I I");
  EXPECT_EQ(l.origin, (PlotPoint{1000, 1000}));
  EXPECT_EQ(l.direction, (PlotPoint{1, 0}));
  EXPECT_NEAR(l.charWidth, kW, kTolerance);
  EXPECT_NEAR(l.charHeight, kH, kTolerance);
  EXPECT_EQ(l.firstStroke, 0u);
  EXPECT_EQ(l.strokeCount, 2u);
  EXPECT_FALSE(l.clipped);
}

TEST(HpglLabels, BackspacesCentreALabel) {
  const PlotPage page = run("SP1;PA1000,1000;LB\b\bIIII\x03");
  ASSERT_EQ(page.strokes.size(), 4u);
  for (int k = 0; k < 4; ++k) expectPoints(page.strokes[k], bar(1000 + (k - 2) * kSpace, 1000));
  EXPECT_EQ(page.labels.at(0).text, "IIII");
}

struct MarkupCase {
  const char* name;
  const char* stream;  // the label as the plotter driver expands its markup
  const char* text;
  std::vector<double> baseShift;  // baseline of each drawn character, in lines
  std::vector<int> cells;         // cell of each drawn character
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class LabelMarkup : public ::testing::TestWithParam<MarkupCase> {};

// A marked character is drawn 0.4 line below (or above) the others, as a
// label of its own; the reader sees one label with all its characters.
TEST_P(LabelMarkup, IsOneLabelWithShiftedCharacters) {
  const MarkupCase& c = GetParam();
  const PlotPage page = run(std::string("SP1;PA1000,1000;") + c.stream + "PA0,0;LBI\x03");
  ASSERT_EQ(page.labels.size(), 2u);
  EXPECT_EQ(page.labels[0].text, c.text);
  EXPECT_EQ(page.labels[0].strokeCount, c.cells.size());
  EXPECT_EQ(page.labels[1].text, "I");
  ASSERT_EQ(page.strokes.size(), c.cells.size() + 1);
  for (size_t k = 0; k < c.cells.size(); ++k) {
    SCOPED_TRACE(k);
    expectPoints(page.strokes[k], bar(1000 + c.cells[k] * kSpace, 1000 + c.baseShift[k] * kLine));
  }
}

const MarkupCase kMarkupCases[] = {
    {"SubscriptO",
     "LBx\x03"
     "CP0,-.4;LBo\x03"
     "CP0,.4;LB\x03LB =\x03",
     "xo =",
     {0, -0.4, 0},
     {0, 1, 3}},
    {"Subscript63",
     "LBx\x03"
     "CP0,-.4;LB6\x03"
     "CP0,.4;LB\x03LB\x03"
     "CP0,-.4;LB3\x03"
     "CP0,.4;LB\x03LB)\x03",
     "x63)",
     {0, -0.4, -0.4, 0},
     {0, 1, 2, 3}},
    {"Superscript",
     "LB10\x03"
     "CP0,.4;LB3\x03"
     "CP0,-.4;LB\x03LB\x03",
     "103",
     {0, 0, 0.4},
     {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Hpgl, LabelMarkup, ::testing::ValuesIn(kMarkupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The x value label of the whole page: half a space right, a line feed, a
// backspace, "5.5". Character body .556 % of 9080 by 1.5 % of 6096.
TEST(HpglLabels, LineFeedInsideAnAxisValueLabel) {
  const PlotPage page =
      run("IP460,730,9540,6826;IW460,730,9540,6826;SC0,9,0,6;\rSR.556,1.5;\rSP1;DI1,0;\r"
          "PA .9, 1.2;\rDI1,0;CP.5,0;LB\n\b5.5\x03\r");
  const double w = 0.00556 * 9080, h = 0.015 * 6096, space = 1.5 * w;
  const double start = 1368 + 0.5 * space - space, base = 1949.2 - 2 * h;
  ASSERT_EQ(page.strokes.size(), 3u);
  for (int k = 0; k < 3; ++k)
    expectPoints(page.strokes[k],
                 {{start + k * space + w / 2, base + h}, {start + k * space + w / 2, base}});
  ASSERT_EQ(page.labels.size(), 1u);
  EXPECT_EQ(page.labels[0].text, "5.5");
  EXPECT_EQ(page.labels[0].origin, (PlotPoint{1368 + 0.5 * space, 1949.2}));
}

// The half page: character size from the half page's scaling points, the
// labels turned a quarter turn (DI0,1 up the page, DI-1,0 for the y caption).
TEST(HpglLabels, SizeAndDirectionOnATurnedLayout) {
  const PlotPage page =
      run("IP460,1238,4492,7334;IW460,1238,4492,7334;SC0,4,0,6;\rSR1.25,1.5;\rSP1;DI0,1\r"
          "PU;PA2,3;LBII\x03\rPA1.44,.3;\rDI-1,0;LBI\x03\r");
  const double w = 0.0125 * 4032, h = 0.015 * 6096;
  ASSERT_EQ(page.labels.size(), 2u);
  EXPECT_EQ(page.labels[0].direction, (PlotPoint{0, 1}));
  EXPECT_EQ(page.labels[1].direction, (PlotPoint{-1, 0}));
  EXPECT_NEAR(page.labels[0].charWidth, w, kTolerance);
  EXPECT_NEAR(page.labels[0].charHeight, h, kTolerance);
  ASSERT_EQ(page.strokes.size(), 3u);
  // Along +y, the characters' tops towards -x.
  const PlotPoint o{460 + 2 * 1008, 1238 + 3 * 1016};
  expectPoints(page.strokes[0], {{o.x - h, o.y + w / 2}, {o.x, o.y + w / 2}});
  expectPoints(page.strokes[1], {{o.x - h, o.y + 1.5 * w + w / 2}, {o.x, o.y + 1.5 * w + w / 2}});
  // Along -x, the tops towards -y.
  const PlotPoint c{460 + 1.44 * 1008, 1238 + 0.3 * 1016};
  expectPoints(page.strokes[2], {{c.x - w / 2, c.y - h}, {c.x - w / 2, c.y}});
}

TEST(HpglLabels, RelativeSizeFollowsTheScalingPointsAbsoluteSizeDoesNot) {
  const PlotPage page = run("SR1,1;IP0,0,1000,2000;SP1;PA0,0;LBI\x03SI.5,1;IP0,0,100,100;PA0,5000;LBI\x03");
  ASSERT_EQ(page.labels.size(), 2u);
  EXPECT_NEAR(page.labels[0].charWidth, 10, kTolerance);
  EXPECT_NEAR(page.labels[0].charHeight, 20, kTolerance);
  EXPECT_NEAR(page.labels[1].charWidth, 200, kTolerance);
  EXPECT_NEAR(page.labels[1].charHeight, 400, kTolerance);
}

TEST(HpglLabels, CarriageReturnAndCharacterPlotLines) {
  // CR goes back to where the pen was put; CP with no parameters starts the
  // next line there; CP moves by spaces and lines without drawing.
  const PlotPage page =
      run("SP1;PA1000,1000;CP1,0;LBII\rI\x03"
          "CP;LBI\x03"
          "CP-1,1;PD;PR0,1;");
  ASSERT_EQ(page.strokes.size(), 5u);
  expectPoints(page.strokes[0], bar(1000 + kSpace, 1000));
  expectPoints(page.strokes[1], bar(1000 + 2 * kSpace, 1000));
  expectPoints(page.strokes[2], bar(1000, 1000));
  expectPoints(page.strokes[3], bar(1000, 1000 - kLine));
  expectPoints(page.strokes[4], {{1000 + kSpace - kSpace, 1000}, {1000, 1001}});
  ASSERT_EQ(page.labels.size(), 1u);  // joined by character moves only
  EXPECT_EQ(page.labels[0].text, "IIII");
}

TEST(HpglLabels, AnotherMoveStartsANewLabel) {
  const PlotPage page = run("SP1;PA0,0;LBab\x03PA0,500;LBcd\x03SP2;LBef\x03SP0;LBgh\x03");
  ASSERT_EQ(page.labels.size(), 3u);
  EXPECT_EQ(page.labels[0].text, "ab");
  EXPECT_EQ(page.labels[1].text, "cd");
  EXPECT_EQ(page.labels[2].text, "ef");
  EXPECT_EQ(page.labels[2].pen, 2);
  EXPECT_EQ(page.labels[1].firstStroke, 2u);
  EXPECT_EQ(page.labels[2].firstStroke, 4u);
}

TEST(HpglLabels, ClippedAtTheWindowEdge) {
  const PlotPage page = run("IW0,0,1050,5000;SP1;PA1000,1000;LBII\x03");
  ASSERT_EQ(page.labels.size(), 1u);
  EXPECT_TRUE(page.labels[0].clipped);
  EXPECT_EQ(page.labels[0].strokeCount, 1u);
  for (const PlotStroke& s : page.strokes)
    for (const PlotPoint& p : s.points) EXPECT_TRUE(s.window.contains(p));
}

TEST(HpglLabels, OtherTerminatorAndSlant) {
  const PlotPage page = run("SP1;DT#;SL1;PA1000,1000;LBI#DT;LBI\x03");
  ASSERT_EQ(page.strokes.size(), 2u);
  // Slant 1: the top of the bar one body height to the right.
  expectPoints(page.strokes[0], {{1000 + kW / 2 + kH, 1000 + kH}, {1000 + kW / 2, 1000}});
  ASSERT_EQ(page.labels.size(), 2u);
  EXPECT_EQ(page.labels[1].text, "I");
}

TEST(HpglLabels, SymbolModeCentresACharacterOnEveryPoint) {
  const PlotPage page = run("SP1;SM*;PA1000,1000,2000,1000;SM;PA3000,1000;");
  ASSERT_EQ(page.strokes.size(), 2u);
  expectPoints(page.strokes[0], {{1000, 1000 + kH / 2}, {1000, 1000 - kH / 2}});
  expectPoints(page.strokes[1], {{2000, 1000 + kH / 2}, {2000, 1000 - kH / 2}});
  EXPECT_TRUE(page.labels.empty());
}

TEST(HpglLabels, WithoutAFontTheLabelIsStillRecorded) {
  const PlotPage page = interpretHpgl("SP1;PA10,10;LBabc\x03", nullptr);
  EXPECT_TRUE(page.strokes.empty());
  ASSERT_EQ(page.labels.size(), 1u);
  EXPECT_EQ(page.labels[0].text, "abc");
}

// ---- what is not understood -------------------------------------------------------

struct MalformedCase {
  const char* name;
  std::string stream;
  int warnings;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

// Skipped with a warning each, and what follows is carried out.
TEST_P(Malformed, IsSkippedWithAWarning) {
  const PlotPage page = run(GetParam().stream + "SP1;PA0,0;PD;PA100,0;PU;");
  EXPECT_EQ(page.skippedInstructions, GetParam().warnings);
  EXPECT_EQ(page.warnings.size(), static_cast<size_t>(GetParam().warnings));
  ASSERT_FALSE(page.strokes.empty());
  expectPoints(page.strokes.back(), {{0, 0}, {100, 0}});
}

const MalformedCase kMalformedCases[] = {
    {"UnknownInstruction", "ZZ1,2;", 1},
    {"UnknownWithText", "BLsome text;", 1},
    {"LetterInParameters", "PA1,x;", 1},
    {"LoneSign", "PA-,5;", 1},
    {"OddCoordinateCount", "PA1,2,3;", 1},
    {"StrayCharacters", "#!$%", 1},
    {"StrayDigits", "12,34;", 1},
    {"ScaleOfNoWidth", "SC0,0,0,1;", 1},
    {"DirectionOfNoLength", "DI0,0;", 1},
    {"NoSuchPen", "SP9;", 1},
    {"NoSuchLineType", "LT9;", 1},
    {"CircleWithoutRadius", "CI;", 1},
    {"ScalingPointsCount", "IP1,2,3;", 1},
    {"SeveralInARow", "ZZ;QQ;SP1,2;", 3},
    // Instructions that draw nothing, and numbers beyond the plotter's range.
    {"DeviceControl", "\x1b.@;0:\x1b.N;19:\x1b.(", 0},
    {"OutputAndSpeed", "OI;OS;OP;VS10;", 0},
    {"HugeNumbers", "PA" + std::string(400, '9') + ",1;PR-" + std::string(400, '9') + ",0;", 0},
    {"EmptyInstructions", ";;;\r\n  ;", 0},
};

INSTANTIATE_TEST_SUITE_P(Hpgl, Malformed, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HpglMalformed, LabelWithoutTerminatorRunsToTheEnd) {
  const PlotPage page = run("SP1;PA0,0;LBabc");
  EXPECT_EQ(page.skippedInstructions, 1);
  ASSERT_EQ(page.labels.size(), 1u);
  EXPECT_EQ(page.labels[0].text, "abc");
}

// Random bytes and random instruction soup: never a crash, every point a
// number inside its window.
TEST(HpglMalformed, RandomStreamsDrawOnlyInsideTheWindow) {
  const std::string pieces[] = {"PA", "PR", "PD", "PU",    "SP1;", "SP2", "LB", "\x03", "CI",   "AR",
                                "AA", "SC", "IP", "IW",    "LT",   "CP",  "DI", "SR",   "SI",   "SL",
                                "SM", "DT", ",",  ";",     "-",    ".",   "1",  "99",   "-3.5", "1e5",
                                "\b", "\n", "\r", "\x1b.", "IN",   "DF",  " "};
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    std::string stream;
    const int length = static_cast<int>(random() % 400);
    for (int k = 0; k < length; ++k) {
      if (random() % 8 == 0) {
        stream += static_cast<char>(random() % 256);
      } else {
        stream += pieces[random() % std::size(pieces)];
      }
    }
    const PlotPage page = run(stream);
    for (const PlotStroke& s : page.strokes) {
      ASSERT_GE(s.points.size(), 2u);
      for (const PlotPoint& p : s.points) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << stream;
        ASSERT_TRUE(s.window.contains(p, 1e-6)) << stream;
      }
    }
  }
}

}  // namespace
}  // namespace velmora
