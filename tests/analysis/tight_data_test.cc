// Tight data on the three papers: every cc the screen prints (the location
// table's steps, the suggestion's and GRAPH's) lies within 5E-4 of the cc the
// points have, and where the single-precision sums would print one further
// off, or lose the line, the analysis stops with the too-close-together
// notice. Expected values: tests/support/correlation_reference.h, the sums
// in long double apart from the program's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/analysis_notices.h"
#include "analysis/location_search.h"
#include "support/case_names.h"
#include "support/correlation_reference.h"
#include "support/tight_samples.h"

namespace velmora {
namespace {

using testing_samples::TightSpec;

constexpr long double kTolerance = 5e-4L;
// The screen prints seven significant digits: half a unit of the last.
constexpr long double kPrinting = 5e-8L;

struct TightCase {
  TightSpec spec;
  Distribution distribution;
};

// The cc of the points at xo, both ways.
reference::Correlation correlationAt(const Sample& s, int n, float xo, Distribution distribution) {
  const std::span<const float> values = std::span<const float>(s.pointValues).first(n);
  const std::span<const float> F = std::span<const float>(s.pointRanks).first(n);
  return reference::correlation(reference::paperPoints(values, F, xo, lifeScale(distribution)));
}

// A printed cc too far off, or a line lost, at any of these.
bool wouldPrintNoise(const std::vector<reference::Correlation>& all) {
  return std::any_of(all.begin(), all.end(), [](const reference::Correlation& c) {
    return c.single && (*c.singleError() > kTolerance || !c.lineKept);
  });
}

constexpr std::size_t kZoneWidth = 14;

// The number that starts at column `at` (from 0) of the row, or nullopt.
std::optional<long double> numberAt(const std::string& row, std::size_t at) {
  if (at >= row.size()) return std::nullopt;
  const char* start = row.c_str() + at;
  char* end = nullptr;
  const long double value = std::strtold(start, &end);
  if (end == start) return std::nullopt;
  return value;
}

// The number after `label` in the row, or nullopt.
std::optional<long double> numberAfter(const std::string& row, std::string_view label) {
  const std::size_t at = row.find(label);
  if (at == std::string::npos) return std::nullopt;
  return numberAt(row, at + label.size());
}

class TightData : public testing::TestWithParam<TightCase> {};

TEST_P(TightData, PrintsTheCcOrStops) {
  const TightCase& c = GetParam();
  AnalysisBench bench;
  bench.load(testing_samples::tightSample(c.spec), c.distribution);
  const Sample& s = bench.state.sample;
  const int n = c.spec.n;
  const bool located = c.distribution != Distribution::Normal;

  // The points' cc where the screen would print one: the ten steps and the
  // suggestion (the search's locations), and GRAPH at xo = 0.
  std::vector<reference::Correlation> printed;
  if (located) {
    const float x1 = *std::min_element(s.pointValues.begin(), s.pointValues.begin() + n);
    for (int k = 1; k <= kLocationSteps; ++k) {
      const float xo = static_cast<float>(static_cast<long double>(x1) * (k - 1) / 10);
      printed.push_back(correlationAt(s, n, xo, c.distribution));
    }
    const float suggestion = searchLocation(s, c.distribution).suggestion;
    printed.push_back(correlationAt(s, n, suggestion, c.distribution));
  }
  const reference::Correlation graph = correlationAt(s, n, 0.0f, c.distribution);
  printed.push_back(graph);
  const bool noise = wouldPrintNoise(printed);

  bench.run(located ? "0<Enter> <Enter>" : "<Enter>");
  const bool stopped = bench.findRow(std::string(notice::kNoLine)) > 0;
  EXPECT_EQ(stopped, noise) << bench.screen();
  if (stopped) return;

  if (located) {
    for (int k = 1; k <= kLocationSteps; ++k) {
      // xo in the first zone of 14 columns, cc in the next.
      const std::string row = bench.row(2 + k);
      const auto cc = numberAt(row, kZoneWidth);
      ASSERT_TRUE(cc) << row;
      EXPECT_NEAR(*cc, printed[k - 1].exact, kTolerance + kPrinting) << "step " << k << ": " << row;
    }
    const auto best = numberAfter(bench.row(13), "has cc=");
    ASSERT_TRUE(best) << bench.row(13);
    EXPECT_NEAR(*best, printed[kLocationSteps].exact, kTolerance + kPrinting) << bench.row(13);
  }
  // The GRAPH line (Lognormal: the moments line under it) ends in its cc.
  const int graphRow = bench.findRow(located ? "xo=  0 by GRAPH" : "by GRAPH");
  ASSERT_GT(graphRow, 0) << bench.screen();
  const int ccRow = c.distribution == Distribution::Lognormal ? graphRow + 1 : graphRow;
  const auto cc = numberAfter(bench.row(ccRow), "cc=");
  ASSERT_TRUE(cc) << bench.screen();
  EXPECT_NEAR(*cc, graph.exact, kTolerance + kPrinting) << bench.row(ccRow);
}

std::vector<TightCase> tightCases() {
  // Spreads from hopeless for the single sums to harmless, at two sizes of
  // value and of sample.
  const TightSpec shapes[] = {{1, 20, 1000, 0.003}, {1, 20, 1000, 0.01}, {1, 20, 1000, 0.03},
                              {1, 20, 1000, 0.1},   {1, 50, 1e5, 0.05},  {1, 100, 1000, 0.01},
                              {1, 30, 50, 0.002}};
  std::vector<TightCase> cases;
  for (const TightSpec& shape : shapes) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      for (Distribution d : {Distribution::Normal, Distribution::Lognormal, Distribution::Weibull}) {
        TightSpec spec = shape;
        spec.seed = seed;
        cases.push_back({spec, d});
      }
    }
  }
  return cases;
}

std::string caseName(const testing::TestParamInfo<TightCase>& info) {
  const TightSpec& s = info.param.spec;
  const char* family = info.param.distribution == Distribution::Normal      ? "Normal"
                       : info.param.distribution == Distribution::Lognormal ? "Lognormal"
                                                                            : "Weibull";
  return std::string(family) + "_n" + std::to_string(s.n) + "_at" + testnames::nameOf(s.centre) +
         "_spread" + testnames::nameOf(s.spread) + "_seed" + std::to_string(s.seed);
}

INSTANTIATE_TEST_SUITE_P(Generated, TightData, testing::ValuesIn(tightCases()), caseName);

}  // namespace
}  // namespace velmora
