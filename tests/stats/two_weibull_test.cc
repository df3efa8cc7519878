// The likelihood and fit of two Weibull failure modes. Expected values:
// Doganaksoy, Hahn & Meeker's voltage data (mixture mu1 = ln scale1 4.2436,
// sigma1 = 1 / shape1 1.2145, mu2 5.8001, sigma2 0.2081, p1 0.25740,
// log-likelihood -274.7710; competing risks with unknown modes scales 1209
// and 343.8, shapes 0.6291 and 5.5925, log-likelihood -274.5716) and R's
// multi-start optim of the same likelihoods on seeded samples
// (tests/stats/two_weibull_reference.R).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stats/two_weibull_fit.h"

namespace velmora::stats {
namespace {

std::string fileText(const std::string& relative) {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The observations of a value,state[,mode] or start,end,count file (the
// test's own reading: these files have no quoting, no blank fields but
// the ends of intervals).
std::vector<Observation> observationsOf(const std::string& relative) {
  std::istringstream lines(fileText(relative));
  std::string line;
  std::getline(lines, line);
  const bool intervals = line.starts_with("start");
  std::vector<Observation> out;
  while (std::getline(lines, line)) {
    const size_t first = line.find(','), second = line.find(',', first + 1);
    const std::string a = line.substr(0, first), b = line.substr(first + 1, second - first - 1);
    if (!intervals) {
      const double v = std::stod(a);
      out.push_back(b == "S" ? rightCensored(v) : exactFailure(v));
      continue;
    }
    const double count = std::stod(line.substr(second + 1));
    if (a.empty()) out.push_back(leftCensored(std::stod(b), count));
    else if (b.empty()) out.push_back(rightCensored(std::stod(a), count));
    else out.push_back(intervalCensored(std::stod(a), std::stod(b), count));
  }
  return out;
}

// Every kind of term, with weights.
const std::vector<Observation> kEveryKind = {
    exactFailure(3),    exactFailure(40, 2), exactFailure(150),        rightCensored(60, 3),
    rightCensored(300), leftCensored(5, 2),  intervalCensored(20, 50), intervalCensored(100, 220, 4),
    exactFailure(260)};

struct DerivativeCase {
  const char* name;
  TwoWeibullModel model;
  std::vector<double> working;
};

class TwoWeibullDerivatives : public ::testing::TestWithParam<DerivativeCase> {};

// The analytic gradient and Hessian against central differences of the
// value (steps 1e-5: truncation about 1e-10 of the derivatives).
TEST_P(TwoWeibullDerivatives, MatchCentralDifferences) {
  const DerivativeCase& c = GetParam();
  const TwoWeibullLikelihood l(c.model, kEveryKind);
  const ParametricPoint p = l.at(c.working);
  ASSERT_NEAR(p.value, l.value(c.working), 1e-12 * std::abs(p.value));
  const int k = l.parameters();
  const double h = 1e-5;
  for (int i = 0; i < k; ++i) {
    std::vector<double> up = c.working, down = c.working;
    up[i] += h;
    down[i] -= h;
    EXPECT_NEAR(p.gradient[i], (l.value(up) - l.value(down)) / (2 * h),
                1e-6 * (1 + std::abs(p.gradient[i])))
        << "gradient " << i;
    const ParametricPoint pu = l.at(up), pd = l.at(down);
    for (int j = 0; j < k; ++j)
      EXPECT_NEAR(p.hessian[i * k + j], (pu.gradient[j] - pd.gradient[j]) / (2 * h),
                  1e-5 * (1 + std::abs(p.hessian[i * k + j])))
          << "hessian " << i << "," << j;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfTerm, TwoWeibullDerivatives,
                         ::testing::Values(DerivativeCase{"Mixture",
                                                          TwoWeibullModel::Mixture,
                                                          {std::log(30.0), 0.1, std::log(200.0), 0.9,
                                                           -0.4}},
                                           DerivativeCase{"MixtureOverlapping",
                                                          TwoWeibullModel::Mixture,
                                                          {std::log(90.0), 0.5, std::log(110.0), 1.1, 0.7}},
                                           DerivativeCase{"CompetingRisks",
                                                          TwoWeibullModel::CompetingRisks,
                                                          {std::log(80.0), -0.3, std::log(250.0), 1.2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TwoWeibullFit, VoltageMixtureAsPublished) {
  const TwoWeibullLikelihood l(TwoWeibullModel::Mixture, observationsOf("samples/voltage.csv"));
  const TwoWeibullFit f = fitTwoWeibull(l);
  ASSERT_EQ(f.problem, "");
  EXPECT_NEAR(std::log(f.natural[0]), 4.2436, 5e-4);
  EXPECT_NEAR(1 / f.natural[1], 1.2145, 5e-4);
  EXPECT_NEAR(std::log(f.natural[2]), 5.8001, 5e-4);
  EXPECT_NEAR(1 / f.natural[3], 0.2081, 5e-4);
  EXPECT_NEAR(f.natural[4], 0.25740, 5e-5);
  EXPECT_NEAR(f.logLikelihood, -274.7710, 5e-4);
  // The observed information's inverse, as R's optimHess gives it (its
  // numerical Hessian agrees to about 1e-5).
  const double variances[] = {0.41966084, 0.057091806, 0.0020725866, 0.040567925, 0.24749396};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(f.covariance[i * 5 + i], variances[i], 1e-4 * variances[i]) << i;
}

TEST(TwoWeibullFit, VoltageCompetingRisksAsPublished) {
  const TwoWeibullLikelihood l(TwoWeibullModel::CompetingRisks, observationsOf("samples/voltage.csv"));
  const TwoWeibullFit f = fitTwoWeibull(l);
  ASSERT_EQ(f.problem, "");
  // The mode of the smaller scale first.
  EXPECT_NEAR(f.natural[0], 343.8, 0.05);
  EXPECT_NEAR(f.natural[1], 5.5925, 5e-4);
  EXPECT_NEAR(f.natural[2], 1209, 0.5);
  EXPECT_NEAR(f.natural[3], 0.6291, 5e-4);
  EXPECT_NEAR(f.logLikelihood, -274.5716, 5e-4);
}

struct ReferenceCase {
  const char* name;
  const char* file;
  TwoWeibullModel model;
  double logLikelihood;  // R's best of 60 starts
};

class TwoWeibullReference : public ::testing::TestWithParam<ReferenceCase> {};

// The fit reaches at least the best top of R's multi-start optim.
TEST_P(TwoWeibullReference, ReachesRsBestTop) {
  const ReferenceCase& c = GetParam();
  const TwoWeibullLikelihood l(c.model, observationsOf(c.file));
  const TwoWeibullFit f = fitTwoWeibull(l);
  ASSERT_EQ(f.problem, "");
  EXPECT_GE(f.logLikelihood, c.logLikelihood - 1e-6);
  EXPECT_LE(f.natural[0], f.natural[2]);
}

INSTANTIATE_TEST_SUITE_P(
    SeededSamples, TwoWeibullReference,
    ::testing::Values(ReferenceCase{"VoltageMixture", "samples/voltage.csv", TwoWeibullModel::Mixture,
                                    -274.7709588},
                      ReferenceCase{"VoltageCompeting", "samples/voltage.csv",
                                    TwoWeibullModel::CompetingRisks, -274.5715714},
                      ReferenceCase{"CensoredMixture", "tests/data/mixture_censored.csv",
                                    TwoWeibullModel::Mixture, -346.5097733},
                      ReferenceCase{"CensoredCompeting", "tests/data/mixture_censored.csv",
                                    TwoWeibullModel::CompetingRisks, -348.7224346},
                      ReferenceCase{"SuspendedMixture", "tests/data/mixture_suspended.csv",
                                    TwoWeibullModel::Mixture, -390.233044},
                      ReferenceCase{"SuspendedCompeting", "tests/data/mixture_suspended.csv",
                                    TwoWeibullModel::CompetingRisks, -399.3228723},
                      ReferenceCase{"InspectionsMixture", "tests/data/mixture_intervals.csv",
                                    TwoWeibullModel::Mixture, -192.2882414},
                      ReferenceCase{"InspectionsCompeting", "tests/data/mixture_intervals.csv",
                                    TwoWeibullModel::CompetingRisks, -194.5040334}),
    [](const auto& info) { return std::string(info.param.name); });

// Suspensions piled on one time are one weighted term, and however many
// there are the fit ends with a top or says why, never with a crash.
TEST(TwoWeibullFit, SuspensionsPiledOnOneTime) {
  for (int piled : {0, 10, 1000, 100000}) {
    std::vector<Observation> data = {exactFailure(2),   exactFailure(5),   exactFailure(9),
                                     exactFailure(300), exactFailure(340), exactFailure(380)};
    for (int i = 0; i < piled; ++i) data.push_back(rightCensored(500));
    for (TwoWeibullModel model : {TwoWeibullModel::Mixture, TwoWeibullModel::CompetingRisks}) {
      const TwoWeibullLikelihood l(model, data);
      EXPECT_EQ(l.observations().size(), piled > 0 ? 7u : 6u);
      EXPECT_EQ(l.units(), 6 + piled);
      const TwoWeibullFit f = fitTwoWeibull(l);
      if (f.problem.empty()) {
        EXPECT_TRUE(std::isfinite(f.logLikelihood)) << piled;
        for (double c : f.covariance) EXPECT_TRUE(std::isfinite(c)) << piled;
      }
    }
  }
}

TEST(TwoWeibullFit, FewerThanFiveFailuresHaveNoFit) {
  const std::vector<Observation> data = {exactFailure(2), exactFailure(5), exactFailure(9),
                                         exactFailure(30), rightCensored(50)};
  const TwoWeibullFit f = fitTwoWeibull(TwoWeibullLikelihood(TwoWeibullModel::Mixture, data));
  EXPECT_NE(f.problem, "");
  EXPECT_TRUE(f.working.empty());
}

// F(quantile(q)) = q, and S + F = 1, for both models.
TEST(TwoWeibullFunctions, QuantileInvertsTheCdf) {
  const std::vector<double> mixture = {30, 0.8, 300, 5, 0.3}, competing = {300, 5, 1200, 0.6};
  for (double q : {1e-6, 0.01, 0.1, 0.3, 0.5, 0.9, 0.999}) {
    EXPECT_NEAR(twoWeibullCdf(TwoWeibullModel::Mixture, mixture,
                              twoWeibullQuantile(TwoWeibullModel::Mixture, mixture, q)),
                q, 1e-12 * (1 + q));
    const double t = twoWeibullQuantile(TwoWeibullModel::CompetingRisks, competing, q);
    EXPECT_NEAR(twoWeibullCdf(TwoWeibullModel::CompetingRisks, competing, t), q, 1e-12 * (1 + q));
    EXPECT_NEAR(twoWeibullSurvival(TwoWeibullModel::CompetingRisks, competing, t) +
                    twoWeibullCdf(TwoWeibullModel::CompetingRisks, competing, t),
                1, 1e-15);
  }
}

// The thinned likelihood keeps the units of each kind of row.
TEST(TwoWeibullLikelihood, ThinningKeepsTheUnits) {
  std::vector<Observation> data;
  for (int i = 1; i <= 3000; ++i)
    data.push_back(i % 3 == 0   ? rightCensored(i)
                   : i % 7 == 0 ? intervalCensored(i, i + 5)
                                : exactFailure(i));
  const TwoWeibullLikelihood l(TwoWeibullModel::Mixture, data);
  const TwoWeibullLikelihood t = l.thinned(400);
  EXPECT_LE(t.observations().size(), 410u);
  EXPECT_DOUBLE_EQ(t.units(), l.units());
  EXPECT_DOUBLE_EQ(t.failures(), l.failures());
}

}  // namespace
}  // namespace velmora::stats
