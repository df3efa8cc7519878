// The single sums' digits on tight data: 20 values near 1000 with 0.3 %
// spread, where the single-precision Lognormal cc is .7582 against the exact
// .98967 (both computed in Python, the exact one about the means in double
// precision), and samples whose sums serve. Generated tight samples check the
// cc's bound and the decision against tests/support/correlation_reference.h.
#include "stats/sum_precision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stats/regression_sums.h"
#include "stats/stat_library.h"
#include "support/case_names.h"
#include "support/correlation_reference.h"
#include "support/tight_samples.h"

namespace velmora {
namespace {

std::vector<float> positions(size_t n) {
  std::vector<float> F;
  for (size_t i = 1; i <= n; ++i) F.push_back(static_cast<float>((i - 0.3) / (n + 0.4)));
  return F;
}

struct PrecisionCase {
  const char* name;
  std::vector<float> values;
  LifeScale scale;
  bool keepsDigits;
};

// Ascending, as ranking leaves the failures.
const std::vector<float> kTight = {995.119f,  995.474f,  996.003f,  997.079f,  997.206f,
                                   998.686f,  998.900f,  999.215f,  999.223f,  999.284f,
                                   999.871f,  999.907f,  1000.284f, 1000.473f, 1001.764f,
                                   1002.188f, 1002.977f, 1003.381f, 1003.750f, 1005.699f};
const std::vector<float> kBearings = {17.88f, 28.92f, 33.00f,  41.52f,  42.12f,  45.60f,  48.48f, 51.84f,
                                      51.96f, 54.12f, 55.56f,  67.80f,  68.64f,  68.64f,  68.88f, 84.12f,
                                      93.12f, 98.64f, 105.12f, 105.84f, 127.92f, 128.04f, 173.40f};

class SumPrecision : public testing::TestWithParam<PrecisionCase> {};

TEST_P(SumPrecision, TellsNoiseFromDigits) {
  const PrecisionCase& c = GetParam();
  const auto n = static_cast<int16_t>(c.values.size());
  const std::vector<float> F = positions(c.values.size());
  const PaperOrdinates ordinates = paperOrdinates(F, n, c.scale);
  const RegressionSums sums = regressionSums(c.values, 0.0f, ordinates);
  const bool keeps =
      roundingIsHarmless(sums, n) || centredSumsAgree(sums, c.values, 0.0f, ordinates.y, c.scale);
  EXPECT_EQ(keeps, c.keepsDigits);
  // What the bound clears, the second look confirms.
  if (roundingIsHarmless(sums, n)) {
    EXPECT_TRUE(centredSumsAgree(sums, c.values, 0.0f, ordinates.y, c.scale));
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SumPrecision,
                         testing::Values(PrecisionCase{"TightLognormal", kTight, kLognormalScale, false},
                                         PrecisionCase{"TightWeibull", kTight, kWeibullScale, false},
                                         PrecisionCase{"BearingsLognormal", kBearings, kLognormalScale,
                                                       true},
                                         PrecisionCase{"BearingsWeibull", kBearings, kWeibullScale, true},
                                         PrecisionCase{"BearingsNormal", kBearings, kNormalScale, true}),
                         [](const testing::TestParamInfo<PrecisionCase>& info) { return info.param.name; });

struct GeneratedCase {
  testing_samples::TightSpec spec;
  LifeScale scale;
  const char* paper;
  float xoFraction;  // the location as a fraction of the smallest value
};

class GeneratedTight : public testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedTight, BoundHoldsAndDecisionFollowsTheDoubleCc) {
  const GeneratedCase& c = GetParam();
  std::vector<float> values = testing_samples::tightSample(c.spec);
  std::sort(values.begin(), values.end());
  const auto n = static_cast<int16_t>(values.size());
  const float xo = c.scale.logValues ? c.xoFraction * values.front() : 0.0f;
  const std::vector<float> F = positions(values.size());
  const PaperOrdinates ordinates = paperOrdinates(F, n, c.scale);
  const RegressionSums sums = regressionSums(values, xo, ordinates);
  const reference::Correlation expected =
      reference::correlation(reference::paperPoints(values, F, xo, c.scale));
  const std::optional<float> cc = correlationCoefficient(sums, n);
  ASSERT_EQ(cc.has_value(), expected.single.has_value());
  if (!cc) {
    // No spread left in the singles: printed as undefined, no line drawn.
    EXPECT_TRUE(sumsKeepDigits(sums, values, xo, ordinates.y, c.scale));
    return;
  }
  EXPECT_EQ(static_cast<long double>(*cc), *expected.single);

  // Sound: the distance never exceeds the bound.
  const double bound = correlationErrorBound(sums, n);
  if (std::isfinite(bound)) {
    EXPECT_LE(*expected.singleError(), bound);
  }
  // What the bounds clear, the double sums would clear too.
  if (roundingBoundsClear(sums, n)) {
    EXPECT_LE(*expected.singleError(), kCorrelationTolerance);
    EXPECT_TRUE(expected.lineKept);
  }
  const std::optional<double> exact = doubleCorrelation(values, xo, ordinates.y, c.scale);
  ASSERT_TRUE(exact.has_value());
  EXPECT_NEAR(*exact, static_cast<double>(expected.exact), 1e-9);
  const bool serves = expected.lineKept && *expected.singleError() <= kCorrelationTolerance;
  EXPECT_EQ(sumsKeepDigits(sums, values, xo, ordinates.y, c.scale), serves)
      << "cc " << *cc << " against " << static_cast<double>(expected.exact);
}

std::vector<GeneratedCase> generatedCases() {
  const testing_samples::TightSpec shapes[] = {{1, 20, 1000, 0.003}, {1, 20, 1000, 0.01},
                                               {1, 20, 1000, 0.03},  {1, 20, 1000, 0.3},
                                               {1, 50, 1e5, 0.05},   {1, 200, 1000, 0.02}};
  struct Paper {
    LifeScale scale;
    const char* name;
    float xoFraction;
  };
  const Paper papers[] = {{kNormalScale, "Normal", 0},
                          {kLognormalScale, "Lognormal", 0},
                          {kWeibullScale, "Weibull", 0},
                          {kLognormalScale, "LognormalNearX1", 0.9f},
                          {kWeibullScale, "WeibullNearX1", 0.9f}};
  std::vector<GeneratedCase> cases;
  for (const auto& shape : shapes) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      for (const Paper& paper : papers) {
        testing_samples::TightSpec spec = shape;
        spec.seed = seed;
        cases.push_back({spec, paper.scale, paper.name, paper.xoFraction});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Samples, GeneratedTight, testing::ValuesIn(generatedCases()),
                         [](const testing::TestParamInfo<GeneratedCase>& info) {
                           const auto& s = info.param.spec;
                           return std::string(info.param.paper) + "_n" + std::to_string(s.n) + "_at" +
                                  testnames::nameOf(s.centre) + "_spread" + testnames::nameOf(s.spread) +
                                  "_seed" + std::to_string(s.seed);
                         });

}  // namespace
}  // namespace velmora
