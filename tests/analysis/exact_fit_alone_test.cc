// The exact fit alone, as a record's exact fit makes it. Expected values:
// R's survival::survreg on the same samples rounded to single precision,
// tests/analysis/exact_fit_reference.R (its printout is
// copied into the table below). The ball-bearing lifetimes are the 23
// published by Lieblein and Zelen (1956); STRENGTH.DAT has 300 values, 40 of
// them run-outs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/exact_fit_report.h"

namespace velmora {
namespace {

std::vector<float> strengthValues() {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/samples/STRENGTH.DAT");
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  for (char& c : all)
    if (c == ',' || c == '\r') c = '\n';
  std::istringstream items(all);
  std::vector<float> values;
  for (float v; items >> v;) values.push_back(v);
  return values;
}

const std::vector<float>& sample(const std::string& name) {
  static const std::map<std::string, std::vector<float>> samples = {
      {"FIVE", {10, 20, 30, 40, 50}},
      {"CENSORED", {10, -15, 20, 30}},
      {"MIXED", {7, -3, -9, 4, -4, 12, 10}},
      {"BEARINGS",
       {17.88f, 28.92f, 33.00f, 41.52f, 42.12f, 45.60f, 48.48f,  51.84f,  51.96f,  54.12f,  55.56f, 67.80f,
        68.64f, 68.64f, 68.88f, 84.12f, 93.12f, 98.64f, 105.12f, 105.84f, 127.92f, 128.04f, 173.40f}},
      {"STRENGTH", strengthValues()}};
  return samples.at(name);
}

struct Split {
  std::vector<double> failures, suspensions;
};

Split split(const std::vector<float>& values) {
  Split s;
  for (float v : values) (v >= 0 ? s.failures : s.suspensions).push_back(std::abs(static_cast<double>(v)));
  return s;
}

struct NamedScale {
  const char* name;
  FittedDistribution distribution;
  LifeScale scale;
};
constexpr NamedScale N{"Normal", FittedDistribution::Normal, kNormalScale},
    L{"Lognormal", FittedDistribution::Lognormal, kLognormalScale},
    W{"Weibull", FittedDistribution::Weibull, kWeibullScale};

struct ReferenceCase {
  const char* sample;
  NamedScale distribution;
  float xo;
  double mu, sigma, logLikelihood;
};

std::string caseName(const testing::TestParamInfo<ReferenceCase>& info) {
  return std::string(info.param.sample) + info.param.distribution.name + "At" +
         std::to_string(static_cast<int>(info.param.xo));
}

class ExactFitReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ExactFitReference, MatchesSurvreg) {
  const ReferenceCase& c = GetParam();
  const Split s = split(sample(c.sample));
  const stats::LocationScaleFit fit =
      exactFitAlone(s.failures, s.suspensions, c.distribution.distribution, c.xo);
  ASSERT_TRUE(fit.problem.empty()) << fit.problem;
  EXPECT_TRUE(fit.converged);
  EXPECT_LT(fit.iterations, stats::kFitPassCap);
  // survreg stops at its own tolerance; both sit within 1e-9 of the optimum.
  EXPECT_NEAR(fit.mu, c.mu, 1e-9 * std::max(std::abs(c.mu), c.sigma));
  EXPECT_NEAR(fit.sigma, c.sigma, 1e-9 * c.sigma);
  EXPECT_NEAR(fit.logLikelihood, c.logLikelihood, 1e-10 * std::abs(c.logLikelihood));
  if (c.distribution.scale == kWeibullScale) {
    EXPECT_NEAR(1 / fit.sigma, 1 / c.sigma, 1e-9 / c.sigma);
    EXPECT_NEAR(std::exp(fit.mu) + c.xo, std::exp(c.mu) + c.xo, 1e-9 * std::exp(c.mu));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ExactFitReference,
    testing::Values(
        ReferenceCase{"FIVE", W, 0, 3.5246799126226, 0.435956531458451, -20.1840192642478},
        ReferenceCase{"FIVE", N, 0, 30, 14.1421356237309, -20.3404860823935},
        ReferenceCase{"FIVE", L, 0, 3.26008344155045, 0.56841692215179, -20.5706093155382},
        ReferenceCase{"CENSORED", W, 0, 3.16096870602897, 0.332345432009902, -10.7519336030754},
        ReferenceCase{"CENSORED", N, 0, 21.0024515485912, 7.85203215248835, -10.8369408786549},
        ReferenceCase{"CENSORED", L, 0, 2.96765226384783, 0.439033113320125, -10.9483553104564},
        ReferenceCase{"MIXED", W, 0, 2.29993635647329, 0.289827557353519, -10.8923429970402},
        ReferenceCase{"MIXED", N, 0, 8.97791450561041, 3.01208347762558, -11.0017467683824},
        ReferenceCase{"MIXED", L, 0, 2.13698058356558, 0.428165589946347, -11.3040426360912},
        ReferenceCase{"MIXED", W, 2, 2.06217678520189, 0.414304547886262, -10.9352270147424},
        ReferenceCase{"MIXED", L, 2, 1.83155486817199, 0.637710993801063, -11.4497825166691},
        ReferenceCase{"BEARINGS", W, 0, 4.40523440476458, 0.475724058762943, -113.691290449513},
        ReferenceCase{"BEARINGS", N, 0, 72.2243471560271, 36.6646682829079, -115.477298471775},
        ReferenceCase{"BEARINGS", L, 0, 4.15045448613978, 0.521649334783892, -113.128566591382},
        ReferenceCase{"BEARINGS", W, 10, 4.25057267514096, 0.560109248073777, -113.057490019576},
        ReferenceCase{"BEARINGS", L, 10, 3.939133420122, 0.665186367837327, -113.858830346852},
        ReferenceCase{"STRENGTH", W, 0, 6.13527479940557, 0.240402751464917, -1640.46012055608},
        ReferenceCase{"STRENGTH", N, 0, 419.928416071092, 113.532252117277, -1640.67124132815},
        ReferenceCase{"STRENGTH", L, 0, 6.0089770015766, 0.29812832839272, -1640.60723299084},
        ReferenceCase{"STRENGTH", W, 150, 5.72220618400064, 0.397816956177439, -1635.92478697706},
        ReferenceCase{"STRENGTH", L, 150, 5.50944693073973, 0.554744451230236, -1658.17941202688}),
    caseName);

// Samples without a maximum are reported, not fitted.
TEST(ExactFitAlone, ReportsSamplesWithoutFit) {
  struct Case {
    const char* name;
    NamedScale distribution;
    std::vector<double> failures, suspensions;
    double xo;
  };
  const Case cases[] = {
      {"only suspended units", W, {}, {5, 6}, 0},
      {"equal values", N, {4, 4, 4}, {}, 0},
      {"a failure at the location", L, {2, 5, 7}, {}, 2},
      {"a single failure", N, {3}, {}, 0},
  };
  for (const Case& c : cases) {
    const stats::LocationScaleFit fit =
        exactFitAlone(c.failures, c.suspensions, c.distribution.distribution, c.xo);
    EXPECT_FALSE(fit.problem.empty()) << c.name;
    EXPECT_FALSE(fit.converged) << c.name;
  }
}

// One failure and later suspensions still have a Weibull maximum: the shape
// solves sum t^b ln t / sum t^b - 1/b = ln t_failure (here t = 1, 2, 2:
// 2^b ln 2 * 2 / (1 + 2 * 2^b) = 1/b), found by bisection by hand to 1e-12.
TEST(ExactFitAlone, WeibullWithOneFailureAndLaterSuspensions) {
  const std::vector<double> failures = {1}, suspensions = {2, 2};
  const stats::LocationScaleFit fit = exactFitAlone(failures, suspensions, FittedDistribution::Weibull, 0);
  ASSERT_TRUE(fit.converged) << fit.problem;
  double lo = 0.01, hi = 50;
  for (int i = 0; i < 200; ++i) {
    const double b = (lo + hi) / 2;
    const double p = std::pow(2.0, b);
    (2 * p * std::log(2.0) / (1 + 2 * p) - 1 / b < 0 ? lo : hi) = b;
  }
  EXPECT_NEAR(1 / fit.sigma, lo, 1e-9 * lo);
  // Scale from the failure count: (sum t^b / r)^(1/b).
  EXPECT_NEAR(std::exp(fit.mu), std::pow(1 + 2 * std::pow(2.0, lo), 1 / lo), 1e-9);
}

TEST(ExactMoments, OfEachDistribution) {
  EXPECT_NEAR(exactMoments(N.scale, 0, 30, 6)->covx, 0.2, 1e-15);
  // E = exp(mu + s^2/2) + xo, SD = exp(mu + s^2/2) sqrt(exp(s^2) - 1).
  EXPECT_NEAR(exactMoments(L.scale, 5, 1, 0.5)->xmean, std::exp(1.125) + 5, 1e-12);
  EXPECT_NEAR(exactMoments(L.scale, 5, 1, 0.5)->sigx, std::exp(1.125) * std::sqrt(std::exp(0.25) - 1),
              1e-12);
  // Shape 1 is the exponential distribution: mean and deviation equal the
  // width above the location.
  EXPECT_NEAR(exactMoments(W.scale, 2, std::log(10.0), 1)->xmean, 12, 1e-12);
  EXPECT_NEAR(exactMoments(W.scale, 2, std::log(10.0), 1)->sigx, 10, 1e-12);
}

}  // namespace
}  // namespace velmora
