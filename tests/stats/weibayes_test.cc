// Expected values: the closed forms computed in
// tests/stats/bounds_reference.R (with R's qchisq) and the published
// zero-failure plans (R = 0.999, C = 95 %, shape 1: 2,995 units for one
// lifetime, 999 for three); the others by hand from
// n = ceil(ln(1 - C) / (M^B ln R)).
#include "stats/weibayes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stats/location_scale_fit.h"
#include "stats_samples.h"

namespace velmora::stats {
namespace {

TEST(Weibayes, ScaleAndLowerBoundWithFailures) {
  // The shock absorbers at shape 3, 95 %.
  const WeibayesEstimate e = weibayes(samples::shockAbsorbers(), 3, 0, 0.95);
  ASSERT_EQ(e.problem, "");
  EXPECT_NEAR(e.scale, 28079.23626, 1e-4);
  EXPECT_NEAR(e.lowerScale, 23737.37186, 1e-4);
  EXPECT_EQ(e.failures, 11);
  EXPECT_FALSE(e.assumedOneFailure);
  // The same scale is the top of the fixed-shape likelihood.
  const LocationScaleFit fit =
      fitLocationScale(LocationScaleLikelihood(weibayesModel(3), samples::shockAbsorbers()));
  EXPECT_NEAR(std::exp(fit.mu), e.scale, 1e-6);
}

TEST(Weibayes, HoldsWithNoFailure) {
  // Ten units suspended at 100, shape 2, 90 %: r = 1 for the estimate,
  // sqrt(2e5 / chi2(0.9; 2)) for the bound.
  const std::vector<Observation> data(10, rightCensored(100));
  const WeibayesEstimate e = weibayes(data, 2, 0, 0.90);
  ASSERT_EQ(e.problem, "");
  EXPECT_TRUE(e.assumedOneFailure);
  EXPECT_NEAR(e.scale, 316.227766, 1e-6);
  EXPECT_NEAR(e.lowerScale, 208.3973325, 1e-6);
}

TEST(Weibayes, RefusesWhatItCannotTake) {
  EXPECT_EQ(weibayes(samples::ten(), 0, 0, 0.9).problem, "a fixed shape must be above 0");
  EXPECT_EQ(weibayes(samples::ten(), -1, 0, 0.9).problem, "a fixed shape must be above 0");
  EXPECT_EQ(weibayes(samples::turbineWheels(), 2, 0, 0.9).problem,
            "Weibayes takes exact failures and suspensions only");
  EXPECT_EQ(weibayes(samples::ten(), 2, 20, 0.9).problem, "a failure at or below the location");
}

// The bounds of the scale by each side and method, against the closed forms
// in tests/batch/weibayes_reference.R (BEARINGS.DAT's values at shape 2,
// CENSORED.DAT's at shape 3, and five units suspended at 1000 at shape 2).
TEST(Weibayes, ScaleBoundsBySideAndMethod) {
  const std::vector<Observation> bearings = [] {
    std::vector<Observation> d;
    for (double t : {17.88, 28.92, 33.00, 41.52, 42.12, 45.60, 48.48,  51.84,  51.96,  54.12,  55.56, 67.80,
                     68.64, 68.64, 68.88, 84.12, 93.12, 98.64, 105.12, 105.84, 127.92, 128.04, 173.40})
      d.push_back(exactFailure(t));
    return d;
  }();
  const std::vector<Observation> censored = {exactFailure(10), rightCensored(15), exactFailure(20),
                                             exactFailure(30)};
  const std::vector<Observation> none(5, rightCensored(1000));
  const double inf = INFINITY;
  const struct {
    const std::vector<Observation>* data;
    double shape;
    BoundSettings settings;
    double scale, lower, upper;
  } cases[] = {
      {&bearings,
       2,
       {BoundMethod::Fisher, BoundSides::Two, 0.95},
       80.99786663857,
       66.12365992007,
       99.36134824980},
      {&censored,
       3,
       {BoundMethod::LikelihoodRatio, BoundSides::Upper, 0.90},
       23.58846990158,
       0,
       31.24753293899},
      {&none, 2, {BoundMethod::Fisher, BoundSides::Lower, 0.90}, 2236.0679774998, 1473.5916698720, inf},
      // With no failure there is no upper side by either method.
      {&none,
       2,
       {BoundMethod::LikelihoodRatio, BoundSides::Two, 0.80},
       2236.0679774998,
       1473.5916698720,
       inf},
      {&bearings,
       200,
       {BoundMethod::Fisher, BoundSides::Two, 0.75},
       170.70272498546,
       170.48447938124,
       170.90757535829},
  };
  for (const auto& c : cases) {
    const WeibayesFit fit = weibayesFit(*c.data, c.shape, 0);
    ASSERT_EQ(fit.problem, "");
    const BoundedValue mu = weibayesLogScale(fit, c.settings);
    EXPECT_NEAR(std::exp(mu.estimate), c.scale, 1e-10 * c.scale) << c.shape;
    EXPECT_NEAR(std::exp(mu.lower), c.lower, 1e-10 * c.scale) << c.shape;
    if (std::isinf(c.upper)) {
      EXPECT_EQ(std::exp(mu.upper), c.upper) << c.shape;
    } else {
      EXPECT_NEAR(std::exp(mu.upper), c.upper, 1e-9 * c.scale) << c.shape;
    }
  }
  // With a suspension a shape near 0 sends the scale to e^(ln(4 / 3) / B).
  EXPECT_EQ(weibayesFit(censored, 1e-20, 0).problem,
            "the scale at this shape lies beyond the range of a double");
}

TEST(ZeroFailureTestPlan, UnitsToRunWithoutFailure) {
  const struct {
    double reliability, confidence, shape, lifetimes;
    int64_t units;
  } cases[] = {{0.999, 0.95, 1, 1, 2995},  // published
               {0.999, 0.95, 1, 3, 999},   // published
               {0.9, 0.9, 2, 1, 22},       // ln 0.1 / ln 0.9 = 21.85
               {0.9, 0.9, 2, 2, 6},        // 21.85 / 4 = 5.46
               // ln 0.5 / ln 0.5 = 1 exactly: no extra unit for rounding.
               {0.5, 0.5, 1, 1, 1},
               {1.0, 0.9, 1, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(zeroFailureTestUnits(c.reliability, c.confidence, c.shape, c.lifetimes), c.units)
        << c.reliability << " " << c.confidence << " " << c.shape << " " << c.lifetimes;
}

// Counts beyond an int64_t and below one unit, where M^B itself may under-
// or overflow a double: log10 of ln(0.05) / (M^B ln 0.999) = 3.476285760 -
// B log10 M by hand (2994.234158 units for one lifetime).
TEST(ZeroFailureTestPlan, CountsThatDoNotFitAndFractionsOfAUnit) {
  const struct {
    double shape, lifetimes, log10Units;
    bool tooMany, belowOne;
    int64_t units;
  } cases[] = {
      {2, 1e-8, 19.47628576040180, true, false, 0},   {5, 1e-4, 23.47628576040180, true, false, 0},
      {2000, 0.5, 605.5362770883642, true, false, 0},  // 0.5^2000 underflows
      {2, 1e300, -596.5237142395982, false, true, 1},  // 1e600 overflows
      {1, 1e300, -296.5237142395982, false, true, 1}, {3, 20, -0.4268042265901394, false, true, 1},
      {1, 1, 3.476285760401804, false, false, 2995},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape) + " " + std::to_string(c.lifetimes));
    const ZeroFailurePlan plan = zeroFailureTestPlan(0.999, 0.95, c.shape, c.lifetimes);
    EXPECT_NEAR(plan.log10Units, c.log10Units, 1e-9 * std::max(1.0, std::abs(c.log10Units)));
    EXPECT_EQ(plan.tooMany, c.tooMany);
    EXPECT_EQ(plan.belowOne, c.belowOne);
    EXPECT_EQ(plan.units, c.units);
    EXPECT_EQ(zeroFailureTestUnits(0.999, 0.95, c.shape, c.lifetimes), c.units);
  }
}

}  // namespace
}  // namespace velmora::stats
