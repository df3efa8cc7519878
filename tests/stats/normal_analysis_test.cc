// Expected values: tests/analysis/analysis_reference.py, its single-precision
// model (single_model.py) and, for the exact censored maximum-likelihood
// estimate, scipy's Nelder-Mead on the double-precision likelihood.
#include "stats/normal_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/sample_checks.h"
#include "stats/censored_normal_fit.h"

namespace velmora {
namespace {

RegressionSums normalSums(const Sample& s) {
  return regressionSums(failureValues(s), 0, failureFractions(s), failureCount(s), kNormalScale);
}

TEST(NormalFits, CompleteSampleGraphAndShortcut) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Normal);
  const RegressionSums s = normalSums(bench.state.sample);
  const NormalParameters graph = normalLineFit(s, 5);
  EXPECT_NEAR(graph.mean, 30, 4e-6);
  EXPECT_NEAR(graph.sigma, 18.1929665, 4e-6);
  // Without suspensions MAXLLHD is the sample mean and the standard
  // deviation with divisor n - 1: sqrt(1000 / 4).
  const NormalParameters sample = sampleMeanAndDeviation(s, 5);
  EXPECT_EQ(sample.mean, 30.0f);
  EXPECT_FLOAT_EQ(sample.sigma, std::sqrt(250.0f));
  const NormalParameters spread = failureMeanAndSpread(s, 5);
  EXPECT_EQ(spread.mean, 30.0f);
  EXPECT_FLOAT_EQ(spread.sigma, std::sqrt(200.0f));
}

class CensoredNormal : public testing::Test {
 protected:
  void SetUp() override {
    bench.load({10, -15, 20, 30}, Distribution::Normal);
    sums = normalSums(bench.state.sample);
    graph = normalLineFit(sums, 3);
    spread = failureMeanAndSpread(sums, 3);
  }
  CensoredNormalFit fit(int iterations = kMaxNewtonIterations) const {
    const std::vector<long double> suspensions = {15.0L};
    return censoredNormalFit(suspensions, 3, spread.mean, spread.sigma, graph.mean, graph.sigma,
                             iterations);
  }
  AnalysisBench bench;
  RegressionSums sums;
  NormalParameters graph, spread;
};

TEST_F(CensoredNormal, GraphStart) {
  EXPECT_NEAR(graph.mean, 21.4332027, 4e-6);
  EXPECT_NEAR(graph.sigma, 11.6105289, 4e-6);
  EXPECT_NEAR(*correlationCoefficient(sums, 3), 0.999593318, 2e-7);
}

TEST_F(CensoredNormal, FirstStepIsHalvedBeforeSigmaTurnsNegative) {
  // The full Newton step from (21.43, 11.61) lands at sigma = -6.14; half of
  // it at (20.2602, 2.7356).
  const CensoredNormalFit first = fit(1);
  EXPECT_FALSE(first.converged);
  EXPECT_NEAR(first.mu, 20.2601757, 1e-5);
  EXPECT_NEAR(first.sigma, 2.73560405, 1e-5);
}

TEST_F(CensoredNormal, ConvergesToTheMaximumLikelihood) {
  // Unguarded, the iteration settles at xmean 17.136, sigx -8.999.
  const CensoredNormalFit mle = fit();
  ASSERT_TRUE(mle.valid);
  EXPECT_TRUE(mle.converged);
  EXPECT_EQ(mle.iterations, 8);
  EXPECT_NEAR(mle.mu, 21.0023975, 1e-5);
  EXPECT_NEAR(mle.sigma, 7.85178757, 1e-5);
  // The stopping rule on sigma/mu leaves it this close to the exact optimum.
  EXPECT_NEAR(mle.mu, 21.002451, 0.01);
  EXPECT_NEAR(mle.sigma, 7.852032, 0.01);
}

TEST_F(CensoredNormal, IterationCapReportsTheLastIterate) {
  const CensoredNormalFit capped = fit(3);
  EXPECT_TRUE(capped.valid);
  EXPECT_FALSE(capped.converged);
  EXPECT_EQ(capped.iterations, 3);
  EXPECT_GT(capped.sigma, 0);
}

TEST(CensoredNormalFit, SuspensionFarAboveLeavesTheRangeOfNumbers) {
  // z = 638: 1 - Phi(z) is 0 in single precision and the hazard has no value.
  const std::vector<long double> suspensions = {1000.0L};
  const CensoredNormalFit mle = censoredNormalFit(suspensions, 3, 11, 0.8165f, 11.51526f, 1.54858f);
  EXPECT_FALSE(mle.valid);
}

TEST(NormalPaper, LineAndOrdinate) {
  const ProbabilityPaper paper = normalPaper(30, 10);
  EXPECT_NEAR(static_cast<double>(paper.ordinate(0.05f)), -1.644854, 1e-6);
  EXPECT_NEAR(static_cast<double>(paper.line(0.05f)), 30 - 16.44854, 1e-5);
  EXPECT_EQ(paper.natural(12.5L), 12.5L);
}

}  // namespace
}  // namespace velmora
