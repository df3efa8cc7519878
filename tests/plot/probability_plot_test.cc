#include "plot/probability_plot.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plot/plot_driver_fixture.h"

namespace velmora {
namespace {

// Expected values: Benard's fractions (r - 0.3) / (N + 0.4) in single
// precision, inverse normal from mpmath, band fractions from an exact
// rational replay of the bisection, axes from the tidy-axis rules; see
// plot_driver_reference.py beside this file.

const std::vector<float> kX5 = {10, 20, 30, 40, 50};
const std::vector<float> kBenard5 = {0.7f / 5.4f, 1.7f / 5.4f, 2.7f / 5.4f, 3.7f / 5.4f, 4.7f / 5.4f};
const std::vector<float> kY5 = {-1.128f, -0.482f, 0.0f, 0.482f, 1.128f};

// x 10..50 in 8 divisions of 5 (factor 10), y -1.5..1.5 in steps of .5.
const std::string kHeader5 = "Landscape,linear, 10 , 50 , 5 ,linear,-1.5 , 1.5 , .5 ";
const std::vector<ExpectedLine> kPoints5 = {
    R(" 10 ", "-1.128 "), R(" 20 ", "-.482 "), R(" 30 ", " 0 "), R(" 40 ", " .482 "), R(" 50 ", " 1.128 "),
};

std::vector<ExpectedLine> concat(std::initializer_list<std::vector<ExpectedLine>> parts) {
  std::vector<ExpectedLine> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The plot in the graph screen of the run, as the plot sequence draws it.
std::string run(PlotBench& b) {
  enterGraphScreen(b.state, b.tm.machine);
  return b.plotFile(probabilityPlot(b.state, b.tm.machine.graphics, b.tm.files));
}

// ------------------------------------------------------- whole plot files

struct FileCase {
  const char* name;
  float fitLineFlag;
  int16_t confidencePct;
  float sigx;
  AnalysisMode analysisMode;
  std::vector<ExpectedLine> tail;  // after the legend line
};

const std::vector<ExpectedLine> kLabels = {L("x"), L("Normal Scale"), L("-10000,1")};
const std::vector<ExpectedLine> kLineHead = {L("-10000,0"), L("SP2;"), L("-10000,-1")};

TEST(ProbabilityPlotFile, PointsAndFittedLine) {
  const FileCase cases[] = {
      // Only the header, four text lines, the symbol record and the points.
      {"no fitted line", 0, 90, 15, AnalysisMode::RawData, concat({kLabels, kPoints5})},
      // Ends 0.7/5.4 and 4.7/5.4: x = 30 + 15 * inverse normal, inside 10..50.
      {"confidence 50", 1, 50, 15, AnalysisMode::RawData,
       concat({kLabels, kPoints5, kLineHead, {P(13.0778451, -1.12814366), P(46.9221517, 1.12814345)}})},
      // Ends at x 1.796 and 58.204 move along the line to 10 and 50.
      {"clipped in x", 1, 50, 25, AnalysisMode::RawData,
       concat({kLabels, kPoints5, kLineHead, {P(10, -0.8), P(50, 0.8)}})},
      // Pre-ranked: the ends are the first and last fractions, .1 and .9.
      {"pre-ranked", 1, 50, 15, AnalysisMode::PreRanked,
       concat({kLabels, kPoints5, kLineHead, {P(10.7767266, -1.28155156), P(49.2232714, 1.28155143)}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlotBench b;
    b.sample(
        kX5,
        c.analysisMode == AnalysisMode::PreRanked ? std::vector<float>{.1f, .3f, .5f, .7f, .9f} : kBenard5,
        5, kX5, kY5);
    b.normalFit(30, c.sigx);
    b.state.options.fitLineFlag = c.fitLineFlag;
    b.state.options.confidencePct = c.confidencePct;
    b.state.options.analysisMode = c.analysisMode;
    b.state.fit.percentileBound = 20;
    const std::string legend = c.sigx == 15 ? "mu =30.00  sigma =15.00  " : "mu =30.00  sigma =25.00  ";
    expectPlotFile(run(b), concat({{L(kHeader5), L("DEMO Data"), L(legend)}, c.tail}));
    // Neither case draws bands.
    EXPECT_EQ(b.state.bands.bandCount, 0);
  }
}

// Five failures among ten observations: the line's top end at (9.7/10.4)
// lies above the axis (y -1.6..0) and is written as it is.
TEST(ProbabilityPlotFile, LineLeavingTheYRangeIsNotShortened) {
  PlotBench b;
  b.sample(kX5, {0.7f / 10.4f, 1.7f / 10.4f, 2.7f / 10.4f, 3.7f / 10.4f, 4.7f / 10.4f}, 10, kX5,
           {-1.5f, -1.0f, -0.7f, -0.4f, -0.1f});
  b.normalFit(30, 10);
  b.state.options.confidencePct = 50;
  expectPlotFile(run(b), {
                             L("Landscape,linear, 10 , 50 , 5 ,linear,-1.6 , 0 , .2 "),
                             L("DEMO Data"),
                             L("mu =30.00  sigma =10.00  "),
                             L("x"),
                             L("Normal Scale"),
                             L("-10000,1"),
                             R(" 10 ", "-1.5 "),
                             R(" 20 ", "-1 "),
                             R(" 30 ", "-.7 "),
                             R(" 40 ", "-.4 "),
                             R(" 50 ", "-.1 "),
                             L("-10000,0"),
                             L("SP2;"),
                             L("-10000,-1"),
                             P(15.0385315, -1.49614685),
                             P(44.9614719, 1.49614719),
                         });
}

// ------------------------------------------------------------------ bands

struct BandCase {
  int N;
  std::vector<const char*> yTexts;  // the plotted y of the N points
  std::vector<ExpectedLine> line;
  std::vector<float> bandX, lower, upper;
  std::vector<ExpectedLine> lowerRecords, upperRecords;
};

// N = 19: step 1, all 19 ranks (10 up to the middle, 9 mirrored).
// N = 20: step 2, ranks 1, 3, 5, 7, 9 and 12, 14, 16, 18, 20.
// Fit mu 30, sigma 10, 90 %: alpha 0.1. Points x 12, 14, ... with y from
// -1.8 (or -1.9) in steps of .2, so the axes run 10..50 and -2..2; band points
// outside that box (the first lower and the last upper) are left out.
const BandCase kBandCases[] = {
    {19,
     {"-1.8 ", "-1.6 ", "-1.4 ", "-1.2 ", "-1 ", "-.8 ", "-.6 ", "-.4 ", "-.2 ", " 0 ", " .2 ", " .4 ",
      " .6 ", " .8 ", " 1 ", " 1.2 ", " 1.4 ", " 1.6 ", " 1.8 "},
     {P(12.0192388, -1.79807612), P(47.9807721, 1.79807721)},
     {12.0192388f, 16.4449822f, 19.1596782f, 21.2475998f, 23.0097448f, 24.5772466f, 26.0212405f,
      27.3863938f, 28.7043072f, 30.0f, 31.2956928f, 32.6136062f, 33.9787595f, 35.4227534f, 36.9902557f,
      38.7524013f, 40.8403258f, 43.5550234f, 47.9807721f},
     {0.005523681640625f, 0.028350830078125f, 0.059478759765625f, 0.095123291015625f, 0.133941650390625f,
      0.175140380859375f, 0.218353271484375f, 0.263275146484375f, 0.309844970703125f, 0.357940673828125f,
      0.407562255859375f, 0.458648681640625f, 0.511444091796875f, 0.565948486328125f, 0.622467041015625f,
      0.681427001953125f, 0.743499755859375f, 0.810211181640625f, 0.885894775390625f},
     {0.114105224609375f, 0.189788818359375f, 0.256500244140625f, 0.318572998046875f, 0.377532958984375f,
      0.434051513671875f, 0.488555908203125f, 0.541351318359375f, 0.592437744140625f, 0.642059326171875f,
      0.690155029296875f, 0.736724853515625f, 0.781646728515625f, 0.824859619140625f, 0.866058349609375f,
      0.904876708984375f, 0.940521240234375f, 0.971649169921875f, 0.994476318359375f},
     {P(16.4449822, -1.90560356), P(19.1596782, -1.55916421), P(21.2475998, -1.30985001),
      P(23.0097448, -1.10795025), P(24.5772466, -0.934044843), P(26.0212405, -0.777766733),
      P(27.3863938, -0.633280794), P(28.7043072, -0.496289829), P(30, -0.363968747),
      P(31.2956928, -0.233820271), P(32.6136062, -0.103838689), P(33.9787595, 0.0286900195),
      P(35.4227534, 0.16606852), P(36.9902557, 0.311966585), P(38.7524013, 0.471692913),
      P(40.8403258, 0.654172792), P(43.5550234, 0.87867478), P(47.9807721, 1.20498149)},
     {P(12.0192388, -1.20498149), P(16.4449822, -0.87867478), P(19.1596782, -0.654172792),
      P(21.2475998, -0.471692913), P(23.0097448, -0.311966585), P(24.5772466, -0.16606852),
      P(26.0212405, -0.0286900195), P(27.3863938, 0.103838689), P(28.7043072, 0.233820271),
      P(30, 0.363968747), P(31.2956928, 0.496289829), P(32.6136062, 0.633280794),
      P(33.9787595, 0.777766733), P(35.4227534, 0.934044843), P(36.9902557, 1.10795025),
      P(38.7524013, 1.30985001), P(40.8403258, 1.55916421), P(43.5550234, 1.90560356)}},
    {20,
     {"-1.9 ", "-1.7 ", "-1.5 ", "-1.3 ", "-1.1 ", "-.9 ",  "-.7 ",  "-.5 ",  "-.3 ",  "-.1 ",
      " .1 ",  " .3 ",  " .5 ",  " .7 ",  " .9 ",  " 1.1 ", " 1.3 ", " 1.5 ", " 1.7 ", " 1.9 "},
     {P(11.7913548, -1.82086452), P(48.2086515, 1.82086515)},
     {11.7913548f, 18.8466268f, 22.6244402f, 25.5575123f, 28.1463296f, 31.8536704f, 34.4424877f,
      37.3755598f, 41.153376f, 48.2086515f},
     {0.005279541015625f, 0.056427001953125f, 0.126922607421875f, 0.206634521484375f, 0.292938232421875f,
      0.432647705078125f, 0.532745361328125f, 0.639312744140625f, 0.755218505859375f, 0.891265869140625f},
     {0.108734130859375f, 0.244781494140625f, 0.360687255859375f, 0.467254638671875f, 0.567352294921875f,
      0.707061767578125f, 0.793365478515625f, 0.873077392578125f, 0.943572998046875f, 0.994720458984375f},
     {P(18.8466268, -1.5854946), P(22.6244402, -1.14105938), P(25.5575123, -0.818154376),
      P(28.1463296, -0.544821246), P(31.8536704, -0.16963727), P(34.4424877, 0.0821728319),
      P(37.3755598, 0.356622392), P(41.153376, 0.691004062), P(48.2086515, 1.23328819)},
     {P(11.7913548, -1.23328819), P(18.8466268, -0.691004062), P(22.6244402, -0.356622392),
      P(25.5575123, -0.0821728319), P(28.1463296, 0.16963727), P(31.8536704, 0.544821246),
      P(34.4424877, 0.818154376), P(37.3755598, 1.14105938), P(41.153376, 1.5854946)}},
};

TEST(ProbabilityPlotBands, RanksFractionsAndRecordsInsideTheBox) {
  for (const auto& c : kBandCases) {
    SCOPED_TRACE(testing::Message() << "N = " << c.N);
    std::vector<float> x, F, y;
    std::vector<ExpectedLine> points;
    for (int i = 1; i <= c.N; ++i) {
      x.push_back(static_cast<float>(10 + 2 * i));
      F.push_back((static_cast<float>(i) - 0.3f) / (static_cast<float>(c.N) + 0.4f));
      y.push_back((static_cast<float>(i) - (c.N == 19 ? 10.0f : 10.5f)) / 5.0f);
      points.push_back(R(" " + std::to_string(10 + 2 * i) + " ", c.yTexts[static_cast<size_t>(i - 1)]));
    }
    PlotBench b;
    b.sample(x, F, static_cast<float>(c.N), x, y);
    b.normalFit(30, 10);
    b.state.fit.percentileBound = 17.5f;
    b.state.options.percentilePlotLabel = " x@1@0";
    const std::vector<ExpectedLine> head = {L("Landscape,linear, 10 , 50 , 5 ,linear,-2 , 2 , .5 "),
                                            L("DEMO Data with 10%,90%CR"),
                                            L("mu =30.00  sigma =10.00  x@1@0[90 CR]=17.50"),
                                            L("x"),
                                            L("Normal Scale"),
                                            L("-10000,1")};
    expectPlotFile(run(b), concat({head,
                                   points,
                                   kLineHead,
                                   c.line,
                                   {L("-10000,-2")},
                                   c.lowerRecords,
                                   {L("-10000,-2")},
                                   c.upperRecords}));

    const BandArrays& bands = b.state.bands;
    ASSERT_EQ(bands.bandCount, static_cast<int>(c.bandX.size()));
    for (int k = 0; k < bands.bandCount; ++k) {
      SCOPED_TRACE(k + 1);
      EXPECT_NEAR(bands.bandX[k], c.bandX[k], 1e-4);
      // Bisection midpoints are multiples of 2^-15: exact in single precision.
      EXPECT_EQ(bands.lowerBand[k], c.lower[k]);
      EXPECT_EQ(bands.upperBand[k], c.upper[k]);
    }
  }
}

TEST(BandRanks, StepAndMirroredRanks) {
  struct Case {
    int N, step;
    std::vector<int> ranks;
  };
  const Case cases[] = {
      {1, 1, {1}},
      {2, 1, {1, 2}},
      {5, 1, {1, 2, 3, 4, 5}},
      {19, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {20, 2, {1, 3, 5, 7, 9, 12, 14, 16, 18, 20}},
      // Odd N whose middle rank is on the step: taken once.
      {21, 2, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}},
      {39, 2, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39}},
      {40, 3, {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.N);
    EXPECT_EQ(bandStep(c.N), c.step);
    EXPECT_EQ(bandRanks(c.N, c.step), c.ranks);
  }
  // Never more than 20 band points: the arrays hold 30.
  for (int N = 1; N <= 2000; ++N) ASSERT_LE(bandRanks(N, bandStep(N)).size(), 20u) << N;
}

// --------------------------------------------------- titles and legends

struct LegendCase {
  const char* name;
  Distribution distribution;
  FitResults fit;
  float fitLineFlag;
  int16_t confidencePct;
  const char* plotLabel;
  const char* title;
  const char* legend;
  const char* xLabel;
  const char* yLabel;
};

FitResults weibull(float shape, float scale, float xo, float bound) {
  FitResults f;
  f.shape = shape;
  f.scale = scale;
  f.xo = xo;
  f.percentileBound = bound;
  return f;
}
FitResults lognormal(float mu, float sigma, float xo, float bound) {
  FitResults f;
  f.lnMean = mu;
  f.lnSigma = sigma;
  f.xo = xo;
  f.percentileBound = bound;
  return f;
}
FitResults normal(float mu, float sigma, float bound) {
  FitResults f;
  f.xmean = mu;
  f.sigx = sigma;
  f.percentileBound = bound;
  return f;
}

const LegendCase kLegendCases[] = {
    {"Weibull example", Distribution::Weibull, weibull(1.85f, 123.456f, 0, 38.21f), 1, 90, " x@1@0",
     "DEMO Data with 10%,90%CR", "shape = 1.85  scale(=x@6@3) =%123.46  x@1@0[90 CR]=38.21", "ln x",
     "Weibull Scale"},
    {"Weibull with location", Distribution::Weibull, weibull(2, 40, 5, 12.34f), 1, 75, " x@0@5",
     "DEMO Data with 25%,75%CR", "shape = 2.00  scale(=x@6@3) =40.00  x@o = 5.00  x@0@5[75 CR]=12.34",
     "ln (x - xo)", "Weibull Scale"},
    {"Lognormal without location", Distribution::Lognormal, lognormal(3.4f, 1.25f, 0, 7.5f), 1, 99,
     " x@1@0", "DEMO Data with 1%,99%CR", "mu(ln x) = 3.40  sigma(ln x) = 1.25  x@1@0[99 CR]= 7.50", "ln x",
     "Normal Scale"},
    {"Lognormal with location", Distribution::Lognormal, lognormal(3.4f, 1.25f, 5, 7.5f), 1, 90, " x@1@0",
     "DEMO Data with 10%,90%CR",
     "mu(ln x-x@o) = 3.40  sigma(ln x-x@o) = 1.25  x@o = 5.00  x@1@0[90 CR]= 7.50", "ln (x - xo)",
     "Normal Scale"},
    {"too wide for the field", Distribution::Normal, normal(-12.5f, 3, 20), 1, 50, " x@1@0", "DEMO Data",
     "mu =%-12.50  sigma = 3.00  ", "x", "Normal Scale"},
    {"no bound found", Distribution::Normal, normal(30, 15, 0), 1, 90, " x@1@0", "DEMO Data with 10%,90%CR",
     "mu =30.00  sigma =15.00  ", "x", "Normal Scale"},
    {"no fitted line", Distribution::Normal, normal(30, 15, 20), 0, 90, " x@1@0", "DEMO Data",
     "mu =30.00  sigma =15.00  ", "x", "Normal Scale"},
    // A fit that is not finite draws no line; its field reads as the
    // picture form writes it.
    {"not finite", Distribution::Weibull, weibull(std::numeric_limits<float>::quiet_NaN(), 40, 0, 38.21f),
     1, 90, " x@1@0", "DEMO Data with 10%,90%CR", "shape =  NAN  scale(=x@6@3) =40.00  x@1@0[90 CR]=38.21",
     "ln x", "Weibull Scale"},
};

TEST(ProbabilityPlotFile, TitleLegendAndAxisLabels) {
  for (const auto& c : kLegendCases) {
    SCOPED_TRACE(c.name);
    PlotBench b;
    b.sample(kX5, kBenard5, 5, kX5, kY5);
    b.state.options.distribution = c.distribution;
    b.state.fit = c.fit;
    b.state.options.fitLineFlag = c.fitLineFlag;
    b.state.options.confidencePct = c.confidencePct;
    b.state.options.percentilePlotLabel = c.plotLabel;
    const std::vector<std::string> lines = plotLines(run(b));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], c.title);
    EXPECT_EQ(lines[2], c.legend);
    EXPECT_EQ(lines[3], c.xLabel);
    EXPECT_EQ(lines[4], c.yLabel);
  }
}

TEST(ProbabilityPlotFile, BandsAreDrawnWithoutABound) {
  PlotBench b;
  b.sample(kX5, kBenard5, 5, kX5, kY5);
  b.normalFit(30, 15);
  b.state.fit.percentileBound = 0;
  const std::vector<std::string> lines = plotLines(run(b));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "-10000,-2"), 2);
  EXPECT_EQ(b.state.bands.bandCount, 5);
}

TEST(ProbabilityPlotFile, NonFiniteFitDrawsNoLineAndNoBands) {
  for (Distribution dist : kAllDistributions) {
    SCOPED_TRACE(distributionName(dist));
    PlotBench b;
    b.sample(kX5, kBenard5, 5, kX5, kY5);
    b.state.options.distribution = dist;
    const float inf = std::numeric_limits<float>::infinity();
    b.state.fit = dist == Distribution::Normal      ? normal(30, inf, 20)
                  : dist == Distribution::Lognormal ? lognormal(3, inf, 0, 20)
                                                    : weibull(2, inf, 0, 20);
    b.state.bands.bandCount = 7;  // left over from an earlier pass
    const std::vector<std::string> lines = plotLines(run(b));
    ASSERT_EQ(lines.size(), 11u);  // header, four texts, symbol record, five points
    EXPECT_EQ(lines[5], "-10000,1");
    EXPECT_NE(lines[2].find("INF"), std::string::npos) << lines[2];
    EXPECT_EQ(b.state.bands.bandCount, 0);
  }
}

// ---------------------------------------------------------------- screens

TEST(ProbabilityPlotScreen, EveryGraphModeWritesTheSameFile) {
  std::string first;
  for (int16_t mode : {9, 2, 3}) {
    SCOPED_TRACE(mode);
    PlotBench b(mode);
    b.sample(kX5, kBenard5, 5, kX5, kY5);
    b.normalFit(30, 15);
    b.state.fit.percentileBound = 20;
    const std::string file = run(b);
    EXPECT_EQ(b.tm.machine.graphics.mode(), mode);
    if (first.empty()) first = file;
    EXPECT_EQ(file, first);
  }
}

TEST(ProbabilityPlotScreen, Mode9ColoursTextGridAndPointCircles) {
  PlotBench b(9);
  b.sample(kX5, kBenard5, 5, kX5, kY5);
  b.normalFit(30, 15);
  b.state.options.fitLineFlag = 0;
  run(b);
  const Machine& m = b.tm.machine;
  EXPECT_EQ(m.text.rows(), 43);
  EXPECT_EQ(m.graphics.mode(), 9);
  EXPECT_EQ(m.graphics.background(), 1);
  EXPECT_EQ(m.text.borderColour(), 1);
  // The point (30, 0) lies at pixel (340, 164): x 600 - 520 * (5 - 3) / 4,
  // y 10 + 307 * 1.5 / 3, each + .5 and rounded down. Its circle of radius 4
  // is drawn in pointColour 12.
  auto countColour = [&](int cx, int cy, int colour) {
    int count = 0;
    for (int y = cy - 5; y <= cy + 5; ++y) {
      for (int x = cx - 5; x <= cx + 5; ++x) count += m.graphics.pixel(x, y) == colour;
    }
    return count;
  };
  EXPECT_GE(countColour(340, 164, 12), 8);
  // The point (10, -1.128) sits on the left frame edge, y pixel 10 + 307 *
  // 2.628 / 3 + .5 rounded down = 279.
  EXPECT_GE(countColour(80, 279, 12), 4);
  // No fitted line, no bands.
  int lineOrBound = 0;
  for (uint8_t p : m.graphics.indexedPixels()) lineOrBound += p == 14 || p == 11;
  EXPECT_EQ(lineOrBound, 0);
}

TEST(ProbabilityPlotScreen, LineAndBandsInTheirColours) {
  PlotBench b(9);
  b.sample(kX5, kBenard5, 5, kX5, kY5);
  b.normalFit(30, 15);
  run(b);
  int line = 0, bound = 0;
  for (uint8_t p : b.tm.machine.graphics.indexedPixels()) {
    line += p == 14;
    bound += p == 11;
  }
  EXPECT_GT(line, 100);  // a line across most of the 520-pixel frame
  EXPECT_GT(bound, 100);
}

TEST(ProbabilityPlotScreen, MonochromeModeLightsThePointCircles) {
  PlotBench b(2);
  b.sample(kX5, kBenard5, 5, kX5, kY5);
  b.normalFit(30, 15);
  b.state.options.fitLineFlag = 0;
  run(b);
  // Mode 2 frame 80..600 x 10..175: the point (30, 0) at (340, 93).
  int lit = 0;
  for (int y = 89; y <= 97; ++y) {
    for (int x = 335; x <= 345; ++x) lit += b.tm.machine.graphics.pixel(x, y) != 0;
  }
  EXPECT_GE(lit, 8);
}

}  // namespace
}  // namespace velmora
