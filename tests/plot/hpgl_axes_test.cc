#include "plot/hpgl_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

PlotAxis linearAxis(char letter, float minimum, float maximum, float step) {
  PlotAxis axis;
  axis.letter = letter;
  axis.linear = true;
  axis.minimum = minimum;
  axis.maximum = maximum;
  axis.step = step;
  return axis;
}

PlotAxis logAxis(char letter, float minimum, float maximum) {
  PlotAxis axis = linearAxis(letter, minimum, maximum, 0);
  axis.linear = false;
  return axis;
}

// Labels of an axis in drawing order: minimum, divisions, maximum.
std::vector<std::string> axisLabels(PlotAxis axis) {
  EXPECT_EQ(checkAxis(axis), std::nullopt);
  std::vector<float> divisions;
  EXPECT_EQ(axisDivisions(axis, divisions), std::nullopt);
  std::vector<std::string> labels = {formatAxisValue(axis.minimum, axis)};
  for (float d : divisions) labels.push_back(formatAxisValue(d, axis));
  labels.push_back(formatAxisValue(axis.maximum, axis));
  return labels;
}

struct DrawableAxisCase {
  const char* name;
  PlotAxis axis;
  int decimals;
  int divisions;
  std::vector<std::string> labels;
};

void PrintTo(const DrawableAxisCase& c, std::ostream* os) { *os << c.name; }

// Axes that pass the checks, with the labels worked out by hand: a linear
// label is the value rounded half away from zero to the decimals
// (-floor(ln step / 2.303), at least 0) and always has a point; a log label
// is the leading digit placed in its decade.
const std::vector<DrawableAxisCase> kDrawableAxes = {
    {"Linear0To8", linearAxis('X', 0, 8, 1), 0, 7, {"0.", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8."}},
    {"LinearNegative", linearAxis('X', -3, 2, 1), 0, 4, {"-3.", "-2.", "-1.", "0.", "1.", "2."}},
    // .25 + .05 = .3, .5 + .05 = .55 cut to .5, .75 + .05 = .8.
    {"LinearQuarters", linearAxis('Y', 0, 1, 0.25f), 1, 3, {"0.0", "0.3", "0.5", "0.8", "1.0"}},
    {"LinearTenths", linearAxis('Y', -0.2f, 0.2f, 0.1f), 1, 3, {"-0.2", "-0.1", "0.0", "0.1", "0.2"}},
    // .01 as a single is 0.0099999998: ln / 2.303 = -1.99964 gives two
    // decimals, where the exact log10 (-2.00000001) would floor to three.
    {"LinearHundredths",
     linearAxis('Y', 0.5f, 0.55f, 0.01f),
     2,
     4,
     {"0.50", "0.51", "0.52", "0.53", "0.54", "0.55"}},
    // Step 10: ln 10 / 2.303 = .99982, floor 0, no decimals; ends of 10^4
    // pass the length check (L = 3.99927).
    {"LinearWide",
     linearAxis('X', -10000, 10000, 5000),
     0,
     3,
     {"-10000.", "-5000.", "0.", "5000.", "10000."}},
    {"SixteenIntervals",
     linearAxis('X', 0, 16, 1),
     0,
     15,
     {"0.", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10.", "11.", "12.", "13.", "14.", "15.",
      "16."}},
    {"LogTwoDecades", logAxis('Y', 1, 100), 0, 7, {"1", "2", "4", "6", "10", "20", "40", "60", "100"}},
    // 1.5 x .01: e = log10 .015 + .001 = -1.8229, k = -2 - 1, m = floor(10^1.1771) = 15.
    {"LogOneDecadeSmall",
     logAxis('X', 0.01f, 0.1f),
     0,
     9,
     {"0.01", "0.015", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09", "0.1"}},
    {"LogOneDecadeUnit",
     logAxis('X', 1, 10),
     0,
     9,
     {"1", "1.5", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    {"LogOneDecadeTens",
     logAxis('X', 10, 100),
     0,
     9,
     {"10", "15", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
    {"LogOneDecadeTenths",
     logAxis('X', 0.1f, 1),
     0,
     9,
     {"0.1", "0.15", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
    {"LogThreeDecades",
     logAxis('X', 0.001f, 1),
     0,
     8,
     {"0.001", "0.002", "0.004", "0.01", "0.02", "0.04", "0.1", "0.2", "0.4", "1"}},
    {"LogFourDecades",
     logAxis('X', 1, 10000),
     0,
     7,
     {"1", "3", "10", "30", "100", "300", "1000", "3000", "10000"}},
    {"LogFiveDecades", logAxis('X', 1, 100000), 0, 4, {"1", "10", "100", "1000", "10000", "100000"}},
    {"LogEightDecades",
     logAxis('Y', 0.0001f, 10000),
     0,
     7,
     {".0001", "0.001", "0.01", "0.1", "1", "10", "100", "1000", "10000"}},
};

class DrawableAxis : public testing::TestWithParam<DrawableAxisCase> {};

TEST_P(DrawableAxis, CountsDivisionsAndLabelsThem) {
  const DrawableAxisCase& c = GetParam();
  PlotAxis axis = c.axis;
  ASSERT_EQ(checkAxis(axis), std::nullopt);
  if (axis.linear) {
    EXPECT_EQ(axis.decimals, c.decimals);
  }
  std::vector<float> divisions;
  ASSERT_EQ(axisDivisions(axis, divisions), std::nullopt);
  EXPECT_EQ(axis.divisionCount, c.divisions);
  EXPECT_EQ(static_cast<int>(divisions.size()), c.divisions);
  EXPECT_EQ(axisLabels(c.axis), c.labels);
}

INSTANTIATE_TEST_SUITE_P(Axes, DrawableAxis, testing::ValuesIn(kDrawableAxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AxisDivisions, LinearValuesStepFromTheMinimum) {
  PlotAxis axis = linearAxis('X', -3, 2, 1);
  ASSERT_EQ(checkAxis(axis), std::nullopt);
  std::vector<float> divisions;
  ASSERT_EQ(axisDivisions(axis, divisions), std::nullopt);
  EXPECT_EQ(divisions, (std::vector<float>{-2, -1, 0, 1}));
}

TEST(AxisDivisions, LogValuesAreMultiplesOfTheMinimum) {
  PlotAxis axis = logAxis('X', 2, 200);
  ASSERT_EQ(checkAxis(axis), std::nullopt);
  EXPECT_EQ(axis.decadeCount, 2);
  std::vector<float> divisions;
  ASSERT_EQ(axisDivisions(axis, divisions), std::nullopt);
  EXPECT_EQ(divisions, (std::vector<float>{4, 8, 12, 20, 40, 80, 120}));
}

struct StoppedAxisCase {
  const char* name;
  PlotAxis axis;
  std::string message;
};

void PrintTo(const StoppedAxisCase& c, std::ostream* os) { *os << c.name; }

// Axes that checkAxis refuses. The step in the messages is the plotter
// number text, with its leading blank.
const std::vector<StoppedAxisCase> kStoppedAxes = {
    {"ZeroStep", linearAxis('X', 0, 8, 0), "X-axis divisions,  0 are too small"},
    {"TinyStep", linearAxis('Y', 0, 1, 0.00009f), "Y-axis divisions,  .00009 are too small"},
    {"TinyNegativeStep", linearAxis('X', 0, 1, -0.00005f), "X-axis divisions, -.00005 are too small"},
    {"HugeStep", linearAxis('X', 0, 8, 200000), "X-axis divisions,  200000 are too big"},
    {"HugeNegativeStep", linearAxis('Y', 0, 8, -20000), "Y-axis divisions, -20000 are too big"},
    // ln 200000 / 2.303 = 5.30 > 5 with no decimals.
    {"MaximumTooLong", linearAxis('X', 0, 200000, 50000), "X-axis values cannot fit into 6 characters"},
    // ln 20000 / 2.303 = 4.30 > 4 for a negative value.
    {"NegativeMinimumTooLong", linearAxis('Y', -20000, 0, 5000),
     "Y-axis values cannot fit into 6 characters"},
    // Two decimals: ln 1000 / 2.303 + 2 = 4.9995 > 4; checked before the
    // 99999 divisions.
    {"DecimalsTooLong", linearAxis('X', 0, 1000, 0.01f), "X-axis values cannot fit into 6 characters"},
    // One decimal, negative: ln 1000 / 2.303 + 1 = 3.9995 > 3.
    {"NegativeDecimalsTooLong", linearAxis('Y', -1000, 0, 0.1f),
     "Y-axis values cannot fit into 6 characters"},
    {"NineteenDivisions", linearAxis('X', 0, 20, 1), "Too many divisions along X-axis (15 allowed)"},
    {"SixteenDivisions", linearAxis('Y', 0, 17, 1), "Too many divisions along Y-axis (15 allowed)"},
    {"LogOneDecadeTooSmall", logAxis('Y', 0.00005f, 0.0005f), "Y axis values cannot fit into 6 characters"},
    {"LogTwoDecadesTooSmall", logAxis('X', 0.000005f, 0.0005f),
     "X axis values cannot fit into 6 characters"},
    {"LogTooBig", logAxis('X', 10, 200000), "X axis values cannot fit into 6 characters"},
    {"LogNonPositive", logAxis('X', 0, 100), "X axis values cannot fit into 6 characters"},
};

class StoppedAxis : public testing::TestWithParam<StoppedAxisCase> {};

TEST_P(StoppedAxis, GivesTheMessage) {
  PlotAxis axis = GetParam().axis;
  EXPECT_EQ(checkAxis(axis), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Axes, StoppedAxis, testing::ValuesIn(kStoppedAxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckAxis, LogLimitsThemselvesPass) {
  // .0001 with one decade, .00001 with two and 100000 at the top are inside.
  for (PlotAxis axis :
       {logAxis('X', 0.0001f, 0.001f), logAxis('X', 0.00001f, 0.001f), logAxis('X', 1000, 100000)}) {
    EXPECT_EQ(checkAxis(axis), std::nullopt) << axis.minimum;
  }
}

TEST(AxisDivisions, DecadeCountsWithoutATableStop) {
  // 1..5 is no full decade; .0001..100000 is nine.
  for (PlotAxis axis : {logAxis('X', 1, 5), logAxis('Y', 0.0001f, 100000)}) {
    ASSERT_EQ(checkAxis(axis), std::nullopt);
    std::vector<float> divisions;
    EXPECT_EQ(axisDivisions(axis, divisions), "Error in axis scaling") << axis.maximum;
  }
}

struct LinearLabelCase {
  float value;
  int decimals;
  const char* label;
};

// Linear labels outside the axis tables: zero and values within half a unit
// of the last decimal, negative rounding, and values whose number text has
// an exponent, which is written out in full.
constexpr LinearLabelCase kLinearLabels[] = {
    {0, 0, "0."},
    {0, 3, "0.000"},
    {0.0004f, 3, "0.000"},
    {-0.0004f, 3, "0.000"},
    {0.0006f, 3, "0.001"},
    {-2.5f, 0, "-3."},
    {2.5f, 0, "3."},
    {-0.25f, 1, "-0.3"},
    {0.00015f, 4, "0.0002"},
    {12345678, 0, "12345680."},
    {-12345678, 0, "-12345680."},
};

TEST(FormatAxisValue, LinearLabels) {
  for (const auto& c : kLinearLabels) {
    PlotAxis axis = linearAxis('X', 0, 1, 1);
    axis.decimals = static_cast<int16_t>(c.decimals);
    EXPECT_EQ(formatAxisValue(c.value, axis), c.label) << c.value << " with " << c.decimals;
  }
}

}  // namespace
}  // namespace velmora
