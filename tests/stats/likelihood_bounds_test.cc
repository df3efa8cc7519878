// Expected values: tests/stats/bounds_reference.R, Fisher bounds from R's
// survreg vcov and predict(se.fit = TRUE), likelihood-ratio bounds from the
// profile likelihood written there (optimize and uniroot). Published values
// quoted beside them agree to their digits.
#include "stats/likelihood_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "stats/reported_parameters.h"
#include "stats_samples.h"

namespace velmora::stats {
namespace {

struct Limits {
  double lower, upper;
};

struct BoundsCase {
  std::string name;
  LocationScaleModel model;
  std::vector<Observation> data;
  BoundMethod method;
  double confidence;
  Limits mu, sigma;
  double p;
  Limits life;
  double t;
  Limits cdf;
};

class LikelihoodBoundsTable : public testing::TestWithParam<BoundsCase> {};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

// Relative to the larger limit: a limit near 0 is the difference of numbers
// of that size.
void expectLimits(const BoundedValue& v, const Limits& want, double tolerance, const char* what) {
  const double size = std::max(std::abs(want.lower), std::abs(want.upper));
  EXPECT_NEAR(v.lower, want.lower, tolerance * size) << what;
  EXPECT_NEAR(v.upper, want.upper, tolerance * size) << what;
  EXPECT_LT(v.lower, v.estimate) << what;
  EXPECT_LT(v.estimate, v.upper) << what;
  EXPECT_EQ(v.problem, "") << what;
}

TEST_P(LikelihoodBoundsTable, MatchesR) {
  const BoundsCase& c = GetParam();
  const LocationScaleLikelihood likelihood(c.model, c.data);
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  const LikelihoodBounds bounds(likelihood, fit, {c.method, BoundSides::Two, c.confidence});
  const double tolerance = c.method == BoundMethod::Fisher ? 1e-7 : 1e-6;
  expectLimits(bounds.mu(), c.mu, tolerance, "mu");
  expectLimits(bounds.sigma(), c.sigma, tolerance, "sigma");
  expectLimits(bounds.life(c.p), c.life, tolerance, "life");
  expectLimits(bounds.cdf(c.t), c.cdf, tolerance, "F(t)");
}

INSTANTIATE_TEST_SUITE_P(Samples, LikelihoodBoundsTable,
                         testing::Values(
                             // Published: scale 55.8423 with the upper 80 % bound 68.8097 = e^4.2313.
                             BoundsCase{"TenWeibullFisher",
                                        weibullModel(),
                                        samples::ten(),
                                        BoundMethod::Fisher,
                                        0.80,
                                        {3.813718055, 4.231344552},
                                        {0.3556600915, 0.6796985139},
                                        0.1,
                                        {11.59455314, 29.41899885},
                                        30,
                                        {0.134369677, 0.42504741}},
                             BoundsCase{"TenWeibullLR",
                                        weibullModel(),
                                        samples::ten(),
                                        BoundMethod::LikelihoodRatio,
                                        0.80,
                                        {3.798088885, 4.236319594},
                                        {0.3642109259, 0.6994045279},
                                        0.1,
                                        {10.30544667, 27.23062744},
                                        30,
                                        {0.1271119215, 0.4081712391}},
                             // Published: scale [45.336, 59.318], shape [2.09624, 3.74233].
                             BoundsCase{"ThirtyWeibullFisher",
                                        weibullModel(),
                                        samples::thirty(),
                                        BoundMethod::Fisher,
                                        0.95,
                                        {3.81410009, 4.082918398},
                                        {0.267213067, 0.4770451809},
                                        0.5,
                                        {39.13768857, 52.89019759},
                                        20,
                                        {0.0262175947, 0.1655855954}},
                             BoundsCase{"ThirtyWeibullLR",
                                        weibullModel(),
                                        samples::thirty(),
                                        BoundMethod::LikelihoodRatio,
                                        0.95,
                                        {3.805239867, 4.084387721},
                                        {0.2718187089, 0.4867241762},
                                        0.1,
                                        {16.08166373, 30.04031095},
                                        20,
                                        {0.02406200779, 0.1537383267}},
                             // Published: mu [10.01448, 10.44524], sigma [0.20110, 0.49783],
                             // F(6700) = 0.0112 [0.00186, 0.0655].
                             BoundsCase{"ShockAbsorbersFisher",
                                        weibullModel(),
                                        samples::shockAbsorbers(),
                                        BoundMethod::Fisher,
                                        0.95,
                                        {10.01448183, 10.44524459},
                                        {0.2011031157, 0.4978262236},
                                        0.1,
                                        {10221.84183, 18094.67876},
                                        6700,
                                        {0.00186417779, 0.06551827586}},
                             BoundsCase{"ShockAbsorbersLR",
                                        weibullModel(),
                                        samples::shockAbsorbers(),
                                        BoundMethod::LikelihoodRatio,
                                        0.95,
                                        {10.0574982, 10.54433859},
                                        {0.2095824983, 0.5267227049},
                                        0.1,
                                        {9371.202394, 17291.23794},
                                        6700,
                                        {0.00142651012, 0.05198860971}},
                             BoundsCase{"CensoredLognormalFisher",
                                        lognormalModel(),
                                        samples::censored(),
                                        BoundMethod::Fisher,
                                        0.90,
                                        {3.835498762, 4.583145871},
                                        {0.4679028215, 1.072631371},
                                        0.1,
                                        {17.01646877, 43.32189665},
                                        40,
                                        {0.1000126723, 0.4255225596}},
                             BoundsCase{"CensoredLognormalLR",
                                        lognormalModel(),
                                        samples::censored(),
                                        BoundMethod::LikelihoodRatio,
                                        0.90,
                                        {3.841646475, 4.658489436},
                                        {0.4917947566, 1.145110659},
                                        0.1,
                                        {14.43581865, 40.14507664},
                                        40,
                                        {0.09897248194, 0.4233248075}},
                             // A Normal percentile is bounded on its own scale: it may be negative.
                             BoundsCase{"CensoredNormalFisher",
                                        normalModel(),
                                        samples::censored(),
                                        BoundMethod::Fisher,
                                        0.90,
                                        {55.51969284, 97.41065357},
                                        {26.20664729, 59.68839601},
                                        0.1,
                                        {-0.3513808519, 51.9100185},
                                        40,
                                        {0.06652925302, 0.3662370124}},
                             BoundsCase{"CensoredNormalLR",
                                        normalModel(),
                                        samples::censored(),
                                        BoundMethod::LikelihoodRatio,
                                        0.90,
                                        {55.83936432, 101.5164609},
                                        {27.53249877, 63.69322215},
                                        0.1,
                                        {-9.385444871, 47.72286185},
                                        40,
                                        {0.06537236893, 0.3629957822}}),
                         [](const auto& info) { return info.param.name; });

TEST(LikelihoodBounds, ExponentialOfGroupedIntervals) {
  // Meeker and Escobar's Example 7.1, 95 %: LR [498, 662], log-Wald [496, 660].
  const LocationScaleLikelihood likelihood(exponentialModel(), samples::example71());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  const struct {
    BoundMethod method;
    double lower, upper;
  } cases[] = {{BoundMethod::Fisher, 496.0785444, 660.1731256},
               {BoundMethod::LikelihoodRatio, 497.5784607, 662.2594098}};
  for (const auto& c : cases) {
    const LikelihoodBounds bounds(likelihood, fit, {c.method, BoundSides::Two, 0.95});
    const BoundedValue mu = bounds.mu();
    EXPECT_NEAR(std::exp(mu.lower), c.lower, 1e-5);
    EXPECT_NEAR(std::exp(mu.upper), c.upper, 1e-5);
    const BoundedValue sigma = bounds.sigma();
    EXPECT_EQ(sigma.lower, 1);
    EXPECT_EQ(sigma.upper, 1);
    EXPECT_EQ(sigma.se, 0);
  }
}

TEST(LikelihoodBounds, OneSidedBoundsAreTheTwoSidedOnesOfTwiceTheRisk) {
  // A one-sided C bound is the matching side of the two-sided 2C - 1
  // interval; the other side opens to the end of the quantity's range.
  const LocationScaleLikelihood likelihood(weibullModel(), samples::shockAbsorbers());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  for (BoundMethod method : {BoundMethod::Fisher, BoundMethod::LikelihoodRatio}) {
    const LikelihoodBounds two(likelihood, fit, {method, BoundSides::Two, 0.90});
    const LikelihoodBounds lower(likelihood, fit, {method, BoundSides::Lower, 0.95});
    const LikelihoodBounds upper(likelihood, fit, {method, BoundSides::Upper, 0.95});
    EXPECT_NEAR(lower.life(0.1).lower, two.life(0.1).lower, 1e-6);
    EXPECT_EQ(lower.life(0.1).upper, INFINITY);
    EXPECT_NEAR(upper.life(0.1).upper, two.life(0.1).upper, 1e-6);
    EXPECT_EQ(upper.life(0.1).lower, 0);
    EXPECT_NEAR(upper.cdf(9000).upper, two.cdf(9000).upper, 1e-9);
    EXPECT_EQ(upper.cdf(9000).lower, 0);
    EXPECT_EQ(lower.cdf(9000).upper, 1);
  }
}

TEST(LikelihoodBounds, ProbabilitiesStayInsideTheUnitInterval) {
  // Far in either tail the bounds of F(t) approach 0 and 1 but stay inside,
  // and keep their order.
  const LocationScaleLikelihood likelihood(weibullModel(), samples::ten());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  for (BoundMethod method : {BoundMethod::Fisher, BoundMethod::LikelihoodRatio}) {
    const LikelihoodBounds bounds(likelihood, fit, {method, BoundSides::Two, 0.99});
    for (double t : {0.01, 1.0, 200.0, 400.0}) {
      const BoundedValue f = bounds.cdf(t);
      EXPECT_GE(f.lower, 0) << t;
      EXPECT_LE(f.upper, 1) << t;
      EXPECT_LE(f.lower, f.estimate) << t;
      EXPECT_LE(f.estimate, f.upper) << t;
    }
  }
}

TEST(LikelihoodBounds, ExponentialAboveALocation) {
  // The ten values at xo = 5: mean 5 + 44.7; R's survreg on t - 5.
  const LocationScaleLikelihood likelihood(exponentialModel(5), samples::ten());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  EXPECT_NEAR(fit.logLikelihood, -47.99973502, 1e-7);
  const struct {
    BoundMethod method;
    double lower, upper;
  } cases[] = {{BoundMethod::Fisher, 29.05104554, 88.07705361},
               {BoundMethod::LikelihoodRatio, 30.48555863, 94.20792568}};
  for (const auto& c : cases) {
    const auto mean =
        reportedParameters(LikelihoodBounds(likelihood, fit, {c.method, BoundSides::Two, 0.95}));
    ASSERT_EQ(mean.size(), 1u);
    EXPECT_NEAR(mean[0].value.estimate, 49.7, 1e-9);
    EXPECT_NEAR(mean[0].value.lower, c.lower, 1e-6);
    EXPECT_NEAR(mean[0].value.upper, c.upper, 1e-6);
  }
}

TEST(LikelihoodBounds, WeibayesWithOneFailure) {
  // Shape 2, one failure at 40 and three suspensions: scale sqrt(18925),
  // se of ln scale sigma / sqrt(r) = 0.5 (R's survreg with the scale fixed).
  const std::vector<Observation> data = {exactFailure(40), rightCensored(60), rightCensored(75),
                                         rightCensored(90)};
  const LocationScaleLikelihood likelihood(weibayesModel(2), data);
  const LocationScaleFit fit = fitLocationScale(likelihood);
  ASSERT_EQ(fit.problem, "");
  EXPECT_NEAR(fit.logLikelihood, -6.466212444, 1e-8);
  const auto scale = reportedParameters(LikelihoodBounds(likelihood, fit, {}));
  ASSERT_EQ(scale.size(), 1u);
  EXPECT_NEAR(scale[0].value.estimate, 137.5681649, 1e-6);
  const double w = 1.959963984540054;
  EXPECT_NEAR(scale[0].value.lower, 137.5681649 * std::exp(-w * 0.5), 1e-6);
  EXPECT_NEAR(scale[0].value.upper, 137.5681649 * std::exp(w * 0.5), 1e-6);
}

}  // namespace
}  // namespace velmora::stats
