// Published values of the growth example (22 failures, failure-terminated at
// 620) and of the ten automotive failures as one system; the rest from
// tests/stats/repairable_reference.R (closed forms, qchisq, and optim for the
// fleet's power-law process).
#include "stats/power_law_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora::stats {
namespace {

const std::vector<double> kGrowth = {2.7,   10.3,  12.5,  30.6,  57,    61.3,  80,    109.5,
                                     125,   128.6, 143.8, 167.9, 229.2, 296.7, 320.6, 328.2,
                                     366.2, 396.7, 421.1, 438.2, 501.2, 620};
const std::vector<double> kAutomotive = {5248,  7454,  16890, 17200, 38700,
                                         45000, 49390, 69040, 72280, 131900};

TEST(CrowAmsaa, PublishedFailureTerminatedValues) {
  const CrowAmsaaFit f = fitCrowAmsaa(kGrowth, 620, false, 0.90);
  EXPECT_NEAR(f.beta.estimate, 0.61421, 5e-6);
  EXPECT_NEAR(f.lambda.estimate, 0.42394, 5e-6);
  EXPECT_NEAR(f.cumulativeMtbf.estimate, 28.18182, 5e-6);
  EXPECT_NEAR(f.instantaneousMtbf.estimate, 45.883, 5e-4);
  EXPECT_NEAR(f.beta.lower, 0.39287, 5e-6);
  EXPECT_NEAR(f.beta.upper, 0.81137, 5e-6);
  EXPECT_NEAR(f.instantaneousMtbf.lower, 27.943, 5e-4);
  EXPECT_NEAR(f.instantaneousMtbf.upper, 75.342, 5e-4);
  const TargetTimes when = growthTargetTimes(1 - f.beta.estimate, f.lambda.estimate, 35);
  ASSERT_TRUE(when.cumulative);
  EXPECT_NEAR(*when.cumulative, 1087.18769, 5e-5);
  // The instantaneous MTBF is the cumulative one over beta: it reaches the
  // target where t^(1-beta) = 35 lambda beta.
  ASSERT_TRUE(when.instantaneous);
  EXPECT_NEAR(powerLawInstantaneousMtbf(f.lambda.estimate, f.beta.estimate, *when.instantaneous), 35, 1e-9);

  const CrowAmsaaFit a = fitCrowAmsaa(kAutomotive, 131900, false, 0.90);
  EXPECT_NEAR(a.beta.estimate, 0.67922, 5e-6);
  EXPECT_NEAR(a.instantaneousMtbf.estimate, 19419.22, 5e-3);
  // beta * qchisq(c(.05, .95), 18) / 20.
  EXPECT_NEAR(a.beta.lower, 0.3189111131, 1e-9);
  EXPECT_NEAR(a.beta.upper, 0.9804360212, 1e-9);
}

TEST(CrowAmsaa, TimeTerminatedTakesTheEndAndTwoNDegrees) {
  // R: beta, lambda, beta * qchisq(c(.05, .95), 44) / 44, T^(1-beta)/lambda,
  // the instantaneous MTBF, at T = 700.
  const CrowAmsaaFit f = fitCrowAmsaa(kGrowth, 700, true, 0.90);
  EXPECT_NEAR(f.beta.estimate, 0.5716025191, 1e-9);
  EXPECT_NEAR(f.lambda.estimate, 0.5201845799, 1e-9);
  EXPECT_NEAR(f.beta.lower, 0.3869681122, 1e-9);
  EXPECT_NEAR(f.beta.upper, 0.7857051620, 1e-9);
  EXPECT_NEAR(f.cumulativeMtbf.estimate, 31.8181818182, 1e-9);
  EXPECT_NEAR(f.instantaneousMtbf.estimate, 55.6648733254, 1e-9);
  // Var ln M = 1/n for the cumulative MTBF: R exp(qnorm(.95) / sqrt(22)).
  EXPECT_NEAR(f.cumulativeMtbf.upper / f.cumulativeMtbf.estimate, 1.420038482, 1e-9);
}

TEST(Duane, PublishedValues) {
  const DuaneFit d = fitDuane(kGrowth, 620);
  EXPECT_NEAR(d.alpha, 0.42531, 5e-6);
  EXPECT_NEAR(d.A, 0.57338, 5e-6);
  EXPECT_NEAR(d.cumulativeMtbf, 26.86511, 5e-6);
  EXPECT_NEAR(d.instantaneousMtbf, 46.74719, 5e-6);
  const TargetTimes when = growthTargetTimes(d.alpha, d.A, 35);
  ASSERT_TRUE(when.cumulative);
  EXPECT_NEAR(*when.cumulative, 1154.77862, 5e-5);
}

TEST(GrowthTargetTimes, NoGrowthNeverReachesATarget) {
  EXPECT_FALSE(growthTargetTimes(0, 1, 35).cumulative);
  EXPECT_FALSE(growthTargetTimes(-0.2, 1, 35).instantaneous);
}

TEST(LaplaceTrendTest, FailureAndTimeTerminated) {
  // R: (mean(t[-n]) - T/2) / (T sqrt(1/(12 (n-1)))), and all n times at T = 700.
  const LaplaceTest f = laplaceTrendTest(kGrowth, 620, false);
  EXPECT_NEAR(f.statistic, -2.783159685607, 1e-10);
  EXPECT_NEAR(f.p, 0.005383230378, 1e-11);
  const LaplaceTest t = laplaceTrendTest(kGrowth, 700, true);
  EXPECT_NEAR(t.statistic, -3.009797968429, 1e-10);
  EXPECT_NEAR(t.p, 0.002614215161, 1e-11);
}

TEST(PowerLawFleet, MatchesTheLikelihoodMaximisedByR) {
  const std::vector<std::vector<double>> failures = {
      {5, 10, 15}, {6, 13, 17}, {12, 20, 25}, {13, 15}, {16, 22, 25}};
  const std::vector<double> ends = {17, 19, 26, 24, 28};
  const PowerLawFleetFit f = fitPowerLawFleet(failures, ends, 0.95);
  ASSERT_TRUE(f.converged);
  EXPECT_NEAR(f.shape.estimate, 1.860681156, 1e-6);
  EXPECT_NEAR(f.scale.estimate, 13.298094074, 1e-6);
  EXPECT_NEAR(f.logLikelihood, -40.98409552, 1e-7);
  // Bounds from optim's numerical Hessian: agreement to its differences.
  EXPECT_NEAR(f.shape.lower, 1.129562298, 1e-5);
  EXPECT_NEAR(f.shape.upper, 3.065022947, 1e-5);
  EXPECT_NEAR(f.scale.lower, 8.870502965, 1e-4);
  EXPECT_NEAR(f.scale.upper, 19.935657164, 1e-4);
  const BoundedValue m = powerLawMeanCumulative(f, 20, 0.95);
  EXPECT_NEAR(m.estimate, 2.136919857, 1e-6);
  EXPECT_NEAR(m.lower, 1.234828385, 1e-5);
  EXPECT_NEAR(m.upper, 3.698025190, 1e-5);
}

TEST(PowerLawFleet, OneSystemIsCrowAmsaaTimeTerminated) {
  const PowerLawFleetFit f = fitPowerLawFleet({kGrowth}, {700}, 0.90);
  const CrowAmsaaFit c = fitCrowAmsaa(kGrowth, 700, true, 0.90);
  ASSERT_TRUE(f.converged);
  EXPECT_NEAR(f.shape.estimate, c.beta.estimate, 1e-9);
  // lambda = scale^-beta.
  EXPECT_NEAR(std::pow(f.scale.estimate, -f.shape.estimate), c.lambda.estimate, 1e-9);
  EXPECT_NEAR(f.shape.se, c.beta.se, 1e-9);
}

TEST(PowerLawFleet, NoMaximumWhenEveryFailureIsAtTheLongestEnd) {
  EXPECT_FALSE(fitPowerLawFleet({{10, 10}, {}}, {10, 5}, 0.95).converged);
  EXPECT_FALSE(fitPowerLawFleet({{}, {}}, {10, 5}, 0.95).converged);
}

}  // namespace
}  // namespace velmora::stats
