#include "plot/cdf_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/number_format.h"
#include "plot/grafkeep.h"
#include "plot/plot_driver_fixture.h"
#include "plot/probability_plot.h"

namespace velmora {
namespace {

// Expected values: the step curve from the fractions by the S(m) rule, the
// axes from the tidy-axis rules, the fitted curve's quantiles from mpmath
// (plot_driver_reference.py beside this file) and, for every curve record, a
// test-side inverse normal by bisection on erfc.

long double referenceNormalQuantile(long double p) {
  long double lo = -40, hi = 40;
  // Bisection on the normal cumulative: 200 halvings pass the precision.
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    (0.5L * std::erfc(-mid / std::sqrt(2.0L)) < p ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The CDF plot follows the probability plot in the graph screen it chose.
std::string run(PlotBench& b) {
  enterGraphScreen(b.state, b.tm.machine);
  return b.plotFile(cdfPlot(b.state, b.tm.machine.graphics, b.tm.files));
}

const std::vector<float> kX5 = {10, 20, 30, 40, 50};
const std::vector<float> kF5 = {.13f, .31f, .5f, .69f, .87f};

void fiveFailures(PlotBench& b) {
  b.sample(kX5, kF5, 5, {}, {});
  b.normalFit(30, 15);
  b.state.options.confidencePct = 50;
}

const std::vector<ExpectedLine> kHead5 = {L("Landscape,linear, 10 , 50 , 5 ,linear, 0 , 1 , .2 "),
                                          L("DEMO Data"),
                                          L("mu =30.00  sigma =15.00  "),
                                          L("x"),
                                          L("Normal CDF"),
                                          L("-10000,-1")};
// Two halves of five points sharing (30, .31); no riser at x 50 up to .87.
const std::vector<ExpectedLine> kSteps5 = {
    R(" 10 ", " 0 "),   R(" 10 ", " .13 "), R(" 20 ", " .13 "), R(" 20 ", " .31 "), R(" 30 ", " .31 "),
    R(" 30 ", " .31 "), R(" 30 ", " .5 "),  R(" 40 ", " .5 "),  R(" 40 ", " .69 "), R(" 50 ", " .69 ")};

std::vector<ExpectedLine> concat(std::initializer_list<std::vector<ExpectedLine>> parts) {
  std::vector<ExpectedLine> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(CdfPlotFile, WithoutFittedLineOnlyTheStepCurve) {
  PlotBench b;
  fiveFailures(b);
  b.state.options.fitLineFlag = 0;
  expectPlotFile(run(b), concat({kHead5, kSteps5}));
}

// Two samples the screen draws well but the plotter cannot scale: a range
// below seven digits (the header's ends both read 1) and an axis beyond the
// single range. The plot file holds numbers only; each plot, in every layout,
// stops at the axis check before any line of the graph and is discarded; the
// graph stays, and no plot file is left when the graph is left.
TEST(CdfPlotFile, AxesThePlotterCannotScaleStopThePlotNotTheProgram) {
  struct Case {
    const char* name;
    std::vector<float> x;
  };
  for (const Case& c :
       {Case{"NarrowRange", {1.0000001f, 1.0000002f}}, Case{"AxisOverflow", {1.0f, 3.4e38f}}}) {
    SCOPED_TRACE(c.name);
    PlotBench b;
    b.sample(c.x, {.3f, .7f}, 2, {}, {});
    b.normalFit(c.x[0], 1);
    b.state.options.fitLineFlag = 0;
    enterGraphScreen(b.state, b.tm.machine);
    const std::string name = cdfPlot(b.state, b.tm.machine.graphics, b.tm.files);
    b.tm.frontend.script("<A-W> <A-T> <A-B> <Esc>");
    GRAFKEEP(b.state.plotterState, b.tm.machine, name, b.state.options.autoPrint, b.state.screenModeCode);
    ASSERT_FALSE(b.seenFiles.empty());
    const std::string& file = b.seenFiles.front();
    const std::string header = file.substr(0, file.find("\r\n"));
    for (const char* word : {"INF", "NAN", "inf", "nan"})
      EXPECT_EQ(file.find(word), std::string::npos) << file;
    // Every number of the header is a number of the single range.
    size_t comma = header.find(',', header.find("linear,"));
    for (int field = 0; field < 3; ++field, comma = header.find(',', comma + 1)) {
      const float value = numericValue(header.substr(comma + 1));
      EXPECT_TRUE(std::isfinite(value)) << header;
    }
    EXPECT_EQ(b.tm.serial.opens, 3);
    EXPECT_EQ(b.tm.serial.discards, 3);
    EXPECT_EQ(b.tm.serial.data.find("PA"), std::string::npos);  // no point, no label
    EXPECT_EQ(b.tm.serial.data.find("LB"), std::string::npos);
    EXPECT_FALSE(b.tm.files.exists(std::string(MemoryFileSystem::kPrivatePrefix) + "erase-me.plt"));
  }
}

TEST(CdfPlotFile, TwoFailures) {
  PlotBench b;
  b.sample({10, 20}, {.3f, .7f}, 2, {}, {});
  b.normalFit(15, 5);
  b.state.options.fitLineFlag = 0;
  // x 10..20 in steps of 2 (factor 10, step .2, both ends on lines).
  expectPlotFile(run(b), {L("Landscape,linear, 10 , 20 , 2 ,linear, 0 , 1 , .2 "), L("DEMO Data"),
                          L("mu =15.00  sigma = 5.00  "), L("x"), L("Normal CDF"), L("-10000,-1"),
                          R(" 10 ", " 0 "), R(" 10 ", " .3 "), R(" 10 ", " .3 "), R(" 20 ", " .3 ")});
}

// ----------------------------------------------------------- fitted curve

struct CurveCase {
  const char* name;
  Distribution distribution;
  FitResults fit;
  std::vector<float> x, F;
  float N;
  const char* header;
  const char* yLabel;
  const char* legend;
  std::vector<ExpectedLine> steps;
  size_t curveRecords;
  ExpectedLine first, last;
  float ymax;  // top of the fraction axis
  std::function<long double(long double)> quantile;
};

FitResults normalFit(float mu, float sigma) {
  FitResults f;
  f.xmean = mu;
  f.sigx = sigma;
  return f;
}

const std::vector<CurveCase>& curveCases() {
  static const std::vector<CurveCase> cases = [] {
    std::vector<CurveCase> c;
    // Points from F = .10 to .90: x = 30 + 15 * inverse normal inside 10..50
    // (F .09 gives 9.89, F .91 gives 50.11). (0, 0) lies left of the axis.
    c.push_back({"Normal", Distribution::Normal, normalFit(30, 15), kX5, kF5, 5,
                 "Landscape,linear, 10 , 50 , 5 ,linear, 0 , 1 , .2 ", "Normal CDF",
                 "mu =30.00  sigma =15.00  ", kSteps5, 81, P(10.7767266, .1), P(49.2232714, .9), 1.0f,
                 [](long double F) { return 30 + 15 * referenceNormalQuantile(F); }});
    // Fewer than half failed: the fraction axis ends at .3 (factor .1, step
    // .5), so the curve runs up to .297 in steps of .003.
    c.push_back({"last fraction below one half",
                 Distribution::Normal,
                 normalFit(35, 15),
                 {10, 20, 30},
                 {.07f, .16f, .26f},
                 10,
                 "Landscape,linear, 10 , 30 , 2 ,linear, 0 , .3 , .05 ",
                 "Normal CDF",
                 "mu =35.00  sigma =15.00  ",
                 {R(" 10 ", " 0 "), R(" 10 ", " .07 "), R(" 20 ", " .07 "), R(" 20 ", " .07 "),
                  R(" 20 ", " .16 "), R(" 30 ", " .16 ")},
                 84,
                 P(10.0315571, .048),
                 P(27.0042732, .297),
                 0.3f,
                 [](long double F) { return 35 + 15 * referenceNormalQuantile(F); }});
    // The x axis starts at 0: the Normal curve's start (0, 0) is written.
    FitResults n42 = normalFit(4, 2);
    n42.xo = 3;  // left from an earlier Weibull pass: the Normal curve still starts at 0
    c.push_back({"Normal starting inside the range",
                 Distribution::Normal,
                 n42,
                 {.8f, 2, 4, 5.5f, 7.3f},
                 kF5,
                 5,
                 "Landscape,linear, 0 , 8 , 1 ,linear, 0 , 1 , .2 ",
                 "Normal CDF",
                 "mu = 4.00  sigma = 2.00  ",
                 {R(" .8 ", " 0 "), R(" .8 ", " .13 "), R(" 2 ", " .13 "), R(" 2 ", " .31 "),
                  R(" 4 ", " .31 "), R(" 4 ", " .31 "), R(" 4 ", " .5 "), R(" 5.5 ", " .5 "),
                  R(" 5.5 ", " .69 "), R(" 7.3 ", " .69 ")},
                 96,
                 R(" 0 ", " 0 "),
                 P(7.76158806, .97),
                 1.0f,
                 [](long double F) { return 4 + 2 * referenceNormalQuantile(F); }});
    FitResults w;
    w.shape = 2;
    w.scale = 40;
    w.xo = 12;
    c.push_back({"Weibull with location inside the range", Distribution::Weibull, w, kX5, kF5, 5,
                 "Landscape,linear, 10 , 50 , 5 ,linear, 0 , 1 , .2 ", "Weibull CDF",
                 "shape = 2.00  scale(=x@6@3) =40.00  x@o =12.00  ", kSteps5, 85, R(" 12 ", " 0 "),
                 P(49.9044026, .84), 1.0f,
                 [](long double F) { return 12 + 28 * std::sqrt(-std::log(1 - F)); }});
    FitResults ln;
    ln.lnMean = 3.4f;
    ln.lnSigma = .5f;
    ln.xo = 5;
    // (5, 0) lies left of the axis and is left out.
    c.push_back({"Lognormal with location left of the range", Distribution::Lognormal, ln, kX5, kF5, 5,
                 "Landscape,linear, 10 , 50 , 5 ,linear, 0 , 1 , .2 ", "Lognormal CDF",
                 "mu(ln x-x@o) = 3.40  sigma(ln x-x@o) = 0.50  x@o = 5.00  ", kSteps5, 79,
                 P(14.3635647, .01), P(49.8449355, .79), 1.0f,
                 [](long double F) { return std::exp(3.4L + 0.5L * referenceNormalQuantile(F)) + 5; }});
    return c;
  }();
  return cases;
}

TEST(CdfPlotFile, FittedCurveInsideTheXRange) {
  for (const auto& c : curveCases()) {
    SCOPED_TRACE(c.name);
    PlotBench b;
    b.sample(c.x, c.F, c.N, {}, {});
    b.state.options.distribution = c.distribution;
    b.state.fit = c.fit;
    b.state.options.confidencePct = 50;
    const std::string file = run(b);
    const std::vector<std::string> lines = plotLines(file);
    const size_t head = 6 + c.steps.size() + 3;
    ASSERT_EQ(lines.size(), head + c.curveRecords) << file;

    // Head, step curve, curve head, first and last curve point as listed.
    std::vector<ExpectedLine> expected = {L(c.header), L("DEMO Data"), L(c.legend),
                                          L("x"),      L(c.yLabel),    L("-10000,-1")};
    expected.insert(expected.end(), c.steps.begin(), c.steps.end());
    for (const char* t : {"-10000,0", "SP2;", "-10000,-1"}) expected.push_back(L(t));
    expected.push_back(c.first);
    std::string cut;
    for (size_t i = 0; i <= head; ++i) cut += lines[i] + "\r\n";
    expectPlotFile(cut, expected);
    expectPlotFile(lines.back() + "\r\n", {c.last});

    // Every curve point: x inside the axis, on the curve at its fraction,
    // fractions on the grid (k - 1) / 100 of the axis top.
    for (size_t i = head; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      double x = 0, y = 0;
      ASSERT_TRUE(parseRecord(lines[i], x, y));
      if (y == 0) continue;  // the start at the location
      const double k = y / c.ymax * 100;
      EXPECT_NEAR(k, std::round(k), 1e-4);
      EXPECT_NEAR(x, static_cast<double>(c.quantile(y)), 5e-6 * std::max(1.0, std::fabs(x)));
    }
  }
}

// -------------------------------------------------------------- the bands

void presetBands(PlotBench& b) {
  BandArrays& bands = b.state.bands;
  bands.bandCount = 3;
  bands.bandX[0] = 20;
  bands.bandX[1] = 30;
  bands.bandX[2] = 40;
  bands.lowerBand[0] = .1f;
  bands.lowerBand[1] = .3f;
  bands.lowerBand[2] = .5f;
  bands.upperBand[0] = .4f;
  bands.upperBand[1] = .7f;
  bands.upperBand[2] = .9f;
}

int pixelsOf(const Machine& m, int colour) {
  int count = 0;
  for (uint8_t p : m.graphics.indexedPixels()) count += p == colour;
  return count;
}

TEST(CdfPlotFile, BandsGoToTheScreenOnly) {
  std::string files[2];
  int boundPixels[2] = {};
  const int16_t levels[2] = {50, 90};
  for (int i = 0; i < 2; ++i) {
    PlotBench b;
    fiveFailures(b);
    presetBands(b);
    b.state.options.confidencePct = levels[i];
    files[i] = run(b);
    boundPixels[i] = pixelsOf(b.tm.machine, 11);
    EXPECT_GT(pixelsOf(b.tm.machine, 14), 100);
  }
  EXPECT_EQ(files[0], files[1]);
  EXPECT_EQ(boundPixels[0], 0);
  EXPECT_GT(boundPixels[1], 50);
}

// ------------------------------------------------------- screen and exit

TEST(CdfPlot, StepCurveInPointColourOnMode9) {
  PlotBench b;
  fiveFailures(b);
  b.state.options.fitLineFlag = 0;
  run(b);
  // Horizontal runs and risers across the 520 x 307 frame.
  EXPECT_GT(pixelsOf(b.tm.machine, 12), 300);
}

}  // namespace
}  // namespace velmora
