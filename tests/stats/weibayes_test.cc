// Expected values: the closed forms computed in
// tests/stats/bounds_reference.R (with R's qchisq) and the published
// zero-failure plans (R = 0.999, C = 95 %, shape 1: 2,995 units for one
// lifetime, 999 for three); the others by hand from
// n = ceil(ln(1 - C) / (M^B ln R)).
#include "stats/weibayes.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace velmora::stats
