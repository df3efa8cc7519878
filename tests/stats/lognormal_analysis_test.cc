// Expected values: tests/analysis/analysis_reference.py, its single-precision
// model (single_model.py), and hand calculation.
#include "stats/lognormal_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/sample_checks.h"
#include "platform/number_format.h"
#include "stats/censored_normal_fit.h"
#include "stats/normal_analysis.h"

namespace velmora {
namespace {

RegressionSums logSums(const Sample& s, float xo) {
  return regressionSums(failureValues(s), xo, failureFractions(s), failureCount(s), kLognormalScale);
}

TEST(LognormalMoments, SigmaOneHalf) {
  // c = sqrt(e^0.25 - 1), M = e^mu sqrt(c^2 + 1) = e^(mu + 0.125), S = c M.
  const auto m = lognormalMoments(0, 0.5f);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->M, 1.1331485, 1e-6);
  EXPECT_NEAR(m->S, 0.6039005, 1e-6);
  // ln M - mu = sigma^2 / 2, so the fraction at the mean is Phi(sigma / 2)
  // = Phi(0.25) = 0.5987 whatever mu is.
  for (float mu : {0.0f, 2.5f, -1.0f}) {
    const auto at = lognormalMoments(mu, 0.5f);
    ASSERT_TRUE(at.has_value());
    const float fraction = lognormalMeanFraction(at->M, mu, 0.5f);
    EXPECT_NEAR(fraction, 0.598706, 2e-6);
    EXPECT_EQ(pictureNumber("  x.## =", fraction), "  x.60 =");
  }
}

TEST(LognormalMoments, HugeLogSpreadLeavesTheSingleRange) {
  // exp(10^2) = 2.7E+43.
  EXPECT_FALSE(lognormalMoments(0, 10).has_value());
  EXPECT_TRUE(lognormalMoments(0, 9).has_value());
}

TEST(LognormalFits, CompleteSampleShortcut) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Lognormal);
  const RegressionSums s = logSums(bench.state.sample, 0);
  // The mean and the standard deviation (divisor n - 1) of ln x.
  const NormalParameters shortcut = sampleMeanAndDeviation(s, 5);
  EXPECT_NEAR(shortcut.mean, 3.26008344, 4e-7);
  EXPECT_NEAR(shortcut.sigma, 0.635509968, 2e-7);  // 0.6355094 from double sums
  const auto m = lognormalMoments(shortcut.mean, shortcut.sigma);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->M, 31.8813076, 1e-5);
  EXPECT_NEAR(m->S, 22.4896278, 1e-5);
  EXPECT_NEAR(lognormalMeanFraction(m->M, shortcut.mean, shortcut.sigma), 0.624664724, 2e-7);
}

TEST(LognormalFits, CensoredIterationKeepsSigmaPositive) {
  // 10, -15, 20, 30 on the log scale: the unguarded iteration from the GRAPH
  // start (2.9789, 0.6405) settles at sigma = -0.482; the exact estimate is
  // (2.967652, 0.439033).
  AnalysisBench bench;
  bench.load({10, -15, 20, 30}, Distribution::Lognormal);
  const RegressionSums s = logSums(bench.state.sample, 0);
  const NormalParameters graph = normalLineFit(s, 3);
  EXPECT_NEAR(graph.mean, 2.97890449, 4e-7);
  EXPECT_NEAR(graph.sigma, 0.640524209, 4e-7);
  const NormalParameters spread = failureMeanAndSpread(s, 3);
  const std::vector<long double> suspensions = {std::log(15.0L)};
  const CensoredNormalFit mle =
      censoredNormalFit(suspensions, 3, spread.mean, spread.sigma, graph.mean, graph.sigma);
  ASSERT_TRUE(mle.valid);
  EXPECT_TRUE(mle.converged);
  EXPECT_EQ(mle.iterations, 6);
  EXPECT_NEAR(mle.mu, 2.96748638, 1e-6);
  EXPECT_NEAR(mle.sigma, 0.43819043, 1e-6);
  EXPECT_NEAR(mle.mu, 2.967652, 0.002);
  EXPECT_NEAR(mle.sigma, 0.439033, 0.002);
}

TEST(LognormalPaper, BackToNaturalUnitsAddsTheLocation) {
  const ProbabilityPaper paper = lognormalPaper(3, 0.5f, 7);
  EXPECT_NEAR(static_cast<double>(paper.natural(paper.line(0.5f))), std::exp(3.0) + 7, 1e-4);
  EXPECT_NEAR(static_cast<double>(paper.line(0.05f)), 3 - 0.5 * 1.644854, 1e-6);
}

}  // namespace
}  // namespace velmora
