// Expected values: tests/analysis/analysis_reference.py, in its
// single-precision model (single_model.py) and in double precision, with the
// exact maximum-likelihood optimum by root finding. The ball-bearing
// lifetimes are the 23 published by Lieblein and Zelen (1956).
#include "stats/weibull_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/sample_checks.h"
#include "platform/number_format.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {

const std::vector<float> kBearings = {17.88f, 28.92f, 33.00f,  41.52f,  42.12f,  45.60f,  48.48f, 51.84f,
                                      51.96f, 54.12f, 55.56f,  67.80f,  68.64f,  68.64f,  68.88f, 84.12f,
                                      93.12f, 98.64f, 105.12f, 105.84f, 127.92f, 128.04f, 173.40f};

struct WeibullCase {
  const char* name;
  std::vector<float> values;
  // The single-precision model of analysis_reference.py: GRAPH at xo 0.
  double graphShape, graphScale, graphCc, graphMean, graphSigma;
  // MAXLLHD as the damped iteration ends.
  double mleShape, mleScale;
  int passes;
  double mleMean, mleSigma, meanFraction;
  // Double precision throughout: GRAPH, and the exact likelihood optimum.
  double exactGraphShape, exactGraphScale, exactShape, exactScale;
};

class WeibullFits : public testing::TestWithParam<WeibullCase> {
 protected:
  void SetUp() override { bench.load(GetParam().values, Distribution::Weibull); }
  RegressionSums sums(float xo) const {
    const Sample& s = bench.state.sample;
    return regressionSums(failureValues(s), xo, failureFractions(s), failureCount(s), kWeibullScale);
  }
  AnalysisBench bench;
};

// A few units in the last place of a single.
constexpr double kSingle = 4e-7;

TEST_P(WeibullFits, GraphAtLocationZero) {
  const WeibullCase& c = GetParam();
  const RegressionSums s = sums(0);
  const WeibullFit fit = weibullGraphFit(s, bench.state.sample.pointCount, 0);
  EXPECT_NEAR(fit.shape, c.graphShape, c.graphShape * kSingle);
  EXPECT_NEAR(fit.scale, c.graphScale, c.graphScale * kSingle);
  EXPECT_NEAR(*correlationCoefficient(s, failureCount(bench.state.sample)), c.graphCc, kSingle);
  // Rounding the sums to single moves the fit this little from double
  // precision.
  EXPECT_NEAR(fit.shape, c.exactGraphShape, c.exactGraphShape * 2e-5);
  EXPECT_NEAR(fit.scale, c.exactGraphScale, c.exactGraphScale * 2e-5);
  const auto moments = weibullMoments(fit.shape, fit.scale, 0);
  ASSERT_TRUE(moments.has_value());
  EXPECT_NEAR(moments->xmean, c.graphMean, c.graphMean * kSingle);
  EXPECT_NEAR(moments->sigx, c.graphSigma, c.graphSigma * kSingle);
}

TEST_P(WeibullFits, MaxLikelihoodFromTheGraphShape) {
  const WeibullCase& c = GetParam();
  const Sample& s = bench.state.sample;
  const WeibullFit graph = weibullGraphFit(sums(0), s.pointCount, 0);
  const WeibullMaxLikelihood mle = weibullMaxLikelihood(s.dataValues, failureValues(s), 0, graph.shape);
  ASSERT_TRUE(mle.valid);
  EXPECT_TRUE(mle.converged);
  EXPECT_EQ(mle.passes, c.passes);
  EXPECT_NEAR(mle.shape, c.mleShape, c.mleShape * 5 * kSingle);
  EXPECT_NEAR(mle.scale, c.mleScale, c.mleScale * 5 * kSingle);
  // Within the stopping rule of the exact optimum; the scale rests on S0 of
  // the previous shape and sits up to about 1 % from it.
  EXPECT_NEAR(mle.shape, c.exactShape, 0.005);
  EXPECT_NEAR(mle.scale, c.exactScale, c.exactScale * 0.01);
  const auto moments = weibullMoments(mle.shape, mle.scale, 0);
  ASSERT_TRUE(moments.has_value());
  EXPECT_NEAR(moments->xmean, c.mleMean, c.mleMean * 5 * kSingle);
  EXPECT_NEAR(moments->sigx, c.mleSigma, c.mleSigma * 5 * kSingle);
  EXPECT_NEAR(weibullCdf(moments->xmean, mle.scale, mle.shape, 0), c.meanFraction, 5 * kSingle);
}

INSTANTIATE_TEST_SUITE_P(Samples, WeibullFits,
                         testing::Values(
                             // GRAPH shape 1.6409, scale 35.136, mean 31.433, spread 19.655;
                             // MAXLLHD in 5 passes: 2.295, 33.80, 29.94, 13.83, the mean at x.53.
                             WeibullCase{"Complete",
                                         {10, 20, 30, 40, 50},
                                         1.64093184,
                                         35.1362991,
                                         0.994874895,
                                         31.4332733,
                                         19.6553822,
                                         2.29467297,
                                         33.7965126,
                                         5,
                                         29.9400463,
                                         13.8335857,
                                         0.531059086,
                                         1.6409316,
                                         35.1363015,
                                         2.293807,
                                         33.942907},
                             // GRAPH 1.925, 25.08, cc 0.99940; MAXLLHD 3.009, 23.62. The
                             // suspension enters S0 and S1 but not S2.
                             WeibullCase{"Censored",
                                         {10, -15, 20, 30},
                                         1.92525876,
                                         25.0749798,
                                         0.999398768,
                                         22.2417622,
                                         12.0321159,
                                         3.00852346,
                                         23.6176662,
                                         5,
                                         21.0927334,
                                         7.64660454,
                                         0.509168506,
                                         1.9252583,
                                         25.0749863,
                                         3.008918,
                                         23.593440},
                             // Rank regression of x on y with Benard's ranks: shape 2.248, scale
                             // 80.97; maximum likelihood 2.102 at scale 81.88, from which the
                             // damped iteration's scale 82.61 sits 0.9 % away.
                             WeibullCase{"BallBearings", kBearings, 2.24789166, 80.972374, 0.985062957,
                                         71.7192078, 33.7547798, 2.10026121, 82.6068726, 3, 73.1643219,
                                         36.5991783, 0.539279103, 2.2478926, 80.9723518, 2.102059,
                                         81.878334}),
                         [](const testing::TestParamInfo<WeibullCase>& info) { return info.param.name; });

TEST(WeibullFits, BallBearingsGraphToFourDigits) {
  AnalysisBench bench;
  bench.load(kBearings, Distribution::Weibull);
  const Sample& s = bench.state.sample;
  const WeibullFit fit = weibullGraphFit(
      regressionSums(failureValues(s), 0, failureFractions(s), failureCount(s), kWeibullScale),
      s.pointCount, 0);
  // Published to four digits.
  EXPECT_NEAR(fit.shape, 2.248, 0.0005);
  EXPECT_NEAR(fit.scale, 80.97, 0.005);
}

TEST(WeibullFits, MeanFieldOfTheCompleteSampleShowsX53) {
  const auto moments = weibullMoments(2.2946722f, 33.7965559f, 0);
  ASSERT_TRUE(moments.has_value());
  EXPECT_EQ(pictureNumber("  x.## =", weibullCdf(moments->xmean, 33.7965559f, 2.2946722f, 0)), "  x.53 =");
}

TEST(WeibullMoments, HandValues) {
  // Shape 1: the exponential, mean = spread = scale - xo.
  auto m = weibullMoments(1, 60, 10);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->xmean, 60, 1e-4);
  EXPECT_NEAR(m->sigx, 50, 1e-4);
  // Shape 0.5: G(3) = 2 and G(5) = 24, spread sqrt(20).
  m = weibullMoments(0.5f, 10, 0);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(m->xmean, 20, 1e-4);
  EXPECT_NEAR(m->sigx, 10 * std::sqrt(20.0), 1e-4);
}

TEST(WeibullMoments, ShapeBelowAboutSixHundredthsOverflows) {
  // G(1 + 2/0.05) = G(41) = 8.2E+47 lies beyond the single range.
  EXPECT_FALSE(weibullMoments(0.05f, 10, 0).has_value());
  EXPECT_FALSE(weibullMoments(0.0341f, 1.2e21f, 0).has_value());
  EXPECT_TRUE(weibullMoments(0.07f, 10, 0).has_value());  // G(29.6) = 1.3E+30
}

TEST(WeibullMaxLikelihood, PassCapStopsWithTheLastShape) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Weibull);
  const Sample& s = bench.state.sample;
  const WeibullMaxLikelihood mle = weibullMaxLikelihood(s.dataValues, failureValues(s), 0, 1.6409316f, 2);
  EXPECT_TRUE(mle.valid);
  EXPECT_FALSE(mle.converged);
  EXPECT_EQ(mle.passes, 2);
}

TEST(WeibullMaxLikelihood, LargeShapeOnLargeValuesStaysInRange) {
  // Strength-like data: t^b reaches 1E+280, beyond a single's range, so the
  // sums run in the extended format. GRAPH shape 86.82; the damped iteration
  // ends at 93.775 with scale 1006.368. At this shape 1/b is a difference of
  // two numbers near 6.9 that differ by 0.0107, so the single sum of ln x
  // (rounding 2E-6 in the mean) moves b by up to b^2 2E-6 = 0.02.
  std::vector<float> values = {980, 990, 995, 1000, 1003, 1007, 1012, 1020};
  AnalysisBench bench;
  bench.load(values, Distribution::Weibull);
  const Sample& s = bench.state.sample;
  const WeibullFit graph = weibullGraphFit(
      regressionSums(failureValues(s), 0, failureFractions(s), failureCount(s), kWeibullScale),
      s.pointCount, 0);
  EXPECT_NEAR(graph.shape, 86.8176, 0.02);  // single sums of ln x near 6.9
  const WeibullMaxLikelihood mle = weibullMaxLikelihood(s.dataValues, failureValues(s), 0, graph.shape);
  ASSERT_TRUE(mle.valid);
  EXPECT_TRUE(mle.converged);
  EXPECT_NEAR(mle.shape, 93.7748, 0.03);
  EXPECT_NEAR(mle.scale, 1006.368, 0.1);
}

TEST(WeibullPaper, LineIsLogScalePlusOrdinateOverShape) {
  const ProbabilityPaper paper = weibullPaper(120, 2.5f, 20);
  for (float F : {0.01f, 0.1f, 0.5f, 0.9f, 0.99f}) {
    const long double expected = std::log(100.0L) + paper.ordinate(F) / 2.5L;
    EXPECT_NEAR(static_cast<double>(paper.line(F)), static_cast<double>(expected), 1e-5) << F;
    EXPECT_NEAR(static_cast<double>(paper.natural(paper.line(F))), weibullQuantile(F, 120, 2.5f, 20), 1e-4);
  }
}

}  // namespace
}  // namespace velmora
