// Fisher-matrix bounds of failure-mode fits. Expected values by hand: Wald
// limits of a log-scale quantity exp(w +- z sd), se by the delta method;
// and the parametric bounds of the same Weibull fit, which a series system
// of one mode must reproduce by its own route.
#include "stats/failure_mode_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/parametric_bounds.h"
#include "stats/standard_normal.h"

namespace velmora::stats {
namespace {

TEST(DeltaMethodBound, LogAndLogitScalesByHand) {
  // w = (ln 100, 0.4) with variances 0.04 and 0.09 and covariance 0.01.
  const std::vector<double> w = {std::log(100.0), 0.4}, cov = {0.04, 0.01, 0.01, 0.09};
  const BoundSettings two{BoundMethod::Fisher, BoundSides::Two, 0.95};
  const double z = 1.959963984540054;
  const BoundedValue scale = deltaMethodBound([](std::span<const double> x) { return std::exp(x[0]); }, w,
                                              cov, two, BoundScale::Log);
  EXPECT_NEAR(scale.estimate, 100, 1e-12);
  EXPECT_NEAR(scale.se, 100 * 0.2, 1e-6);
  EXPECT_NEAR(scale.lower, 100 * std::exp(-z * 0.2), 1e-6);
  EXPECT_NEAR(scale.upper, 100 * std::exp(z * 0.2), 1e-6);
  // p = logistic(0.4): logit p is w[1] itself, sd 0.3.
  const BoundedValue p = deltaMethodBound(
      [](std::span<const double> x) { return 1 / (1 + std::exp(-x[1])); }, w, cov, two, BoundScale::Logit);
  const double p0 = 1 / (1 + std::exp(-0.4));
  EXPECT_NEAR(p.se, p0 * (1 - p0) * 0.3, 1e-8);
  EXPECT_NEAR(p.lower, 1 / (1 + std::exp(-(0.4 - z * 0.3))), 1e-8);
  EXPECT_NEAR(p.upper, 1 / (1 + std::exp(-(0.4 + z * 0.3))), 1e-8);
  // One-sided: the other end opens, the width is z at C.
  const BoundSettings lower{BoundMethod::Fisher, BoundSides::Lower, 0.95};
  const BoundedValue one = deltaMethodBound([](std::span<const double> x) { return std::exp(x[0]); }, w,
                                            cov, lower, BoundScale::Log);
  EXPECT_NEAR(one.lower, 100 * std::exp(-1.6448536269514722 * 0.2), 1e-6);
  EXPECT_EQ(one.upper, INFINITY);
}

// A series system of one mode is that mode: its lives and reliabilities
// with the Weibull row's own Fisher bounds.
TEST(SeriesSystem, OneModeIsTheWeibullFit) {
  const std::vector<Observation> data = {exactFailure(17.88), exactFailure(28.92),  exactFailure(33),
                                         exactFailure(41.52), rightCensored(45),    exactFailure(48.48),
                                         exactFailure(51.84), rightCensored(60),    exactFailure(68.64),
                                         exactFailure(84.12), exactFailure(105.12), rightCensored(130)};
  const DistributionEntry& row = distributionEntry(FamilyId::Weibull);
  const ParametricLikelihood likelihood(row, 0, data);
  const ParametricFit fit = fitParametric(likelihood);
  ASSERT_EQ(fit.problem, "");
  const BoundSettings settings{BoundMethod::Fisher, BoundSides::Two, 0.9};
  const ParametricBounds bounds(likelihood, fit, settings);
  const WeibullMode mode{fit.working, fit.covariance};
  const BoundedLifeModel system = seriesSystemLifeModel(std::span<const WeibullMode>(&mode, 1));
  for (double percent : {1.0, 10.0, 50.0, 90.0}) {
    const LifeAnswer expected = parametricLifeAnswer(bounds, percent);
    const LifeAnswer got = boundedLife(system, settings, percent);
    EXPECT_NEAR(got.estimate, expected.estimate, 1e-9 * expected.estimate);
    EXPECT_NEAR(got.lower, expected.lower, 1e-6 * expected.lower);
    EXPECT_NEAR(got.upper, expected.upper, 1e-6 * expected.upper);
  }
  for (double t : {20.0, 60.0, 150.0}) {
    const ReliabilityAnswer expected = parametricReliabilityAnswer(bounds, t);
    const ReliabilityAnswer got = boundedReliability(system, settings, t);
    EXPECT_NEAR(got.reliability, expected.reliability, 1e-12);
    EXPECT_NEAR(got.lower, expected.lower, 1e-6);
    EXPECT_NEAR(got.upper, expected.upper, 1e-6);
  }
}

// Two modes: S is the product, and each added mode lowers R.
TEST(SeriesSystem, ReliabilityIsTheProductOfTheModes) {
  const std::vector<WeibullMode> modes = {{{std::log(0.6354), std::log(1170.0)}, {0.03, 0.01, 0.01, 0.2}},
                                          {{std::log(5.602), std::log(344.3)}, {0.02, 0.0, 0.0, 0.001}}};
  const BoundedLifeModel both = seriesSystemLifeModel(modes);
  const BoundSettings settings;
  for (double t : {50.0, 300.0}) {
    const double r1 = std::exp(-std::pow(t / 1170.0, 0.6354)), r2 = std::exp(-std::pow(t / 344.3, 5.602));
    EXPECT_NEAR(boundedReliability(both, settings, t).reliability, r1 * r2, 1e-12);
  }
  const double b10 = boundedLife(both, settings, 10).estimate;
  EXPECT_NEAR(std::exp(-std::pow(b10 / 1170.0, 0.6354) - std::pow(b10 / 344.3, 5.602)), 0.9, 1e-12);
}

}  // namespace
}  // namespace velmora::stats
