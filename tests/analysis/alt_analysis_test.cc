// The life-stress fits on the published data sets: each pair's
// log-likelihood and parameters against survreg (tests/stats/
// life_stress_reference.R prints them; survreg's intercept is ln a, ln b or
// -c, its slope n or a), the answers at the use stress and the test of one
// shape against the published values, and the refusals.
#include "analysis/alt_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace velmora {
namespace {

using stats::LifeStress;

// The rows value,state,stress of a published data set (F failed, S
// suspended).
std::vector<StressedObservation> published(const std::string& name) {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/data/" + name);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "value,state,stress");
  std::vector<StressedObservation> units;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string value, state, stress;
    std::getline(row, value, ',');
    std::getline(row, state, ',');
    std::getline(row, stress);
    const double t = std::stod(value);
    units.push_back({state == "F" ? stats::exactFailure(t) : stats::rightCensored(t), std::stod(stress)});
  }
  EXPECT_FALSE(units.empty());
  return units;
}

const AltFitRecord& find(const AltRecord& r, FittedDistribution d, LifeStress relation) {
  for (const AltFitRecord& f : r.fits)
    if (f.distribution == d && f.fit.relation == relation) return f;
  ADD_FAILURE() << "no fit";
  return r.fits.front();
}

double parameter(const AltFitRecord& f, const std::string& name) {
  for (const auto& p : f.parameters)
    if (p.name == name) return p.value.estimate;
  ADD_FAILURE() << "no parameter " << name;
  return 0;
}

struct Reference {
  const char* file;
  FittedDistribution dist;
  LifeStress relation;
  double logLikelihood, intercept, slope, sigma;
};

// survreg(Surv(t, d) ~ log(S) | I(1/S) | I(1/S) + offset(-log(S)), dist = ...).
constexpr Reference kReferences[] = {
    {"alt_temperature.csv", FittedDistribution::Weibull, LifeStress::Power, -340.389796, 23.952619,
     -3.7372726, 0.69071899},
    {"alt_temperature.csv", FittedDistribution::Weibull, LifeStress::Arrhenius, -341.591178, 5.0598929,
     208.33404, 0.71437142},
    {"alt_temperature.csv", FittedDistribution::Weibull, LifeStress::Eyring, -341.205533, 10.136654,
     151.09075, 0.70364455},
    {"alt_temperature.csv", FittedDistribution::Lognormal, LifeStress::Power, -339.182955, 23.216637,
     -3.6401521, 0.96196058},
    {"alt_temperature.csv", FittedDistribution::Lognormal, LifeStress::Eyring, -339.835153, 9.948057,
     142.2935, 0.97660671},
    {"alt_temperature.csv", FittedDistribution::Exponential, LifeStress::Arrhenius, -343.990762, 4.2657352,
     266.15005, 1},
    {"alt_load2.csv", FittedDistribution::Weibull, LifeStress::Power, -76.854105, 12.896256, -1.4173056,
     0.33142243},
    {"alt_load2.csv", FittedDistribution::Exponential, LifeStress::Eyring, -84.079146, 10.053821, 137.29921,
     1},
    {"device_a.csv", FittedDistribution::Lognormal, LifeStress::Arrhenius, -321.702778, -13.468649,
     7286.2336, 0.97782331},
    {"device_a.csv", FittedDistribution::Weibull, LifeStress::Arrhenius, -323.618710, -13.316832, 7355.2304,
     0.70698366},
    {"device_a.csv", FittedDistribution::Weibull, LifeStress::Power, -323.600314, 137.14393, -22.097714,
     0.70392647},
};

TEST(AltAnalysis, FitsMatchSurvreg) {
  for (const Reference& ref : kReferences) {
    SCOPED_TRACE(std::string(ref.file) + " " + std::string(fittedName(ref.dist)) + " " +
                 stats::lifeStressName(ref.relation));
    AltRequest request;
    request.distributions = {ref.dist};
    request.relations = {ref.relation};
    const AltRecord r = analyzeAlt(published(ref.file), request);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    ASSERT_EQ(r.fits.size(), 1u);
    const AltFitRecord& f = r.fits.front();
    ASSERT_TRUE(f.problem.empty()) << f.problem;
    EXPECT_NEAR(f.fit.logLikelihood, ref.logLikelihood, 2e-6);
    EXPECT_NEAR(f.fit.beta0, ref.intercept, 2e-6 * std::max(1.0, std::abs(ref.intercept)));
    EXPECT_NEAR(f.fit.beta1, ref.slope, 2e-6 * std::abs(ref.slope));
    EXPECT_NEAR(f.fit.sigma, ref.sigma, 2e-7);
  }
}

// The published nine-model table of alt_temperature.csv, ranked by AICc.
TEST(AltAnalysis, NineModelTableRanksAsPublished) {
  const AltRecord r = analyzeAlt(published("alt_temperature.csv"), AltRequest{});
  ASSERT_TRUE(r.status.ok());
  const double expected[] = {-339.183, -339.835, -340.144, -340.39, -341.206,
                             -341.591, -343.274, -343.795, -343.991};
  ASSERT_EQ(r.fits.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(r.fits[i].fit.logLikelihood, expected[i], 6e-4) << i;
  EXPECT_EQ(r.fits[0].distribution, FittedDistribution::Lognormal);
  EXPECT_EQ(r.fits[0].fit.relation, LifeStress::Power);
  EXPECT_NEAR(r.fits[0].criteria.aicc, 684.546, 5e-4);
  const AltFitRecord& eyring = find(r, FittedDistribution::Weibull, LifeStress::Eyring);
  EXPECT_NEAR(parameter(eyring, "a"), 151.091, 5e-4);
  EXPECT_NEAR(parameter(eyring, "c"), -10.1367, 5e-5);
  EXPECT_NEAR(parameter(eyring, "shape"), 1.42117, 5e-6);
  EXPECT_EQ(r.levels.size(), 3u);
  EXPECT_EQ(r.failures, 35);
  EXPECT_EQ(r.units, 137);
}

// Published answers at the use stress: alt_load2's B10 and mean life at 60
// (survreg's mean, 1075.33; predict(..., type = "quantile", se.fit = TRUE)
// for the bounds on ln t), device_a's 10 % life at 10 degrees Celsius.
TEST(AltAnalysis, AnswersAtTheUseStress) {
  AltRequest request;
  request.distributions = {FittedDistribution::Weibull};
  request.relations = {LifeStress::Power};
  request.useStress = 60;
  request.lives = {10};
  request.times = {500};
  AltRecord r = analyzeAlt(published("alt_load2.csv"), request);
  ASSERT_TRUE(r.status.ok());
  const AltFitRecord& load = r.fits.front();
  EXPECT_NEAR(parameter(load, "n"), -1.4173, 5e-5);
  EXPECT_NEAR(parameter(load, "shape"), 3.0173, 5e-5);
  ASSERT_TRUE(load.use);
  EXPECT_NEAR(load.use->meanLife, 1075.3285, 1e-3);
  ASSERT_EQ(load.use->lives.size(), 1u);
  EXPECT_NEAR(load.use->lives[0].estimate, 571.0613, 1e-3);
  EXPECT_NEAR(load.use->lives[0].lower, 306.54479, 1e-3);
  EXPECT_NEAR(load.use->lives[0].upper, 1063.8283, 1e-3);
  // R(500) = exp(-(500 / e^mu)^shape): the life-stress line at 60 as
  // survreg gives it, mu = 12.896256 - 1.4173056 ln 60.
  const double mu = 12.896256 - 1.4173056 * std::log(60.0);
  ASSERT_EQ(load.use->reliabilities.size(), 1u);
  EXPECT_NEAR(load.use->reliabilities[0].reliability,
              std::exp(-std::pow(500 / std::exp(mu), 1 / 0.33142243)), 1e-6);
  EXPECT_LT(load.use->reliabilities[0].lower, load.use->reliabilities[0].reliability);
  // The factors: (S / 60)^-n at each test stress, 1 at none of them.
  ASSERT_EQ(load.use->factors.size(), 3u);
  for (const AccelerationFactor& a : load.use->factors)
    EXPECT_NEAR(a.factor, std::pow(a.stress / 60, 1.4173056), 1e-5 * a.factor);

  request.distributions = {FittedDistribution::Lognormal};
  request.relations = {LifeStress::Arrhenius};
  request.useStress = 10;
  request.celsius = true;
  request.times = {};
  std::vector<StressedObservation> device = published("device_a.csv");
  for (StressedObservation& u : device) u.stress -= kCelsiusZero;
  r = analyzeAlt(device, request);
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  const AltFitRecord& d = r.fits.front();
  EXPECT_NEAR(parameter(d, "a"), 7286.23, 5e-3);
  EXPECT_NEAR(parameter(d, "lnSigma"), 0.97782, 5e-6);
  EXPECT_NEAR(d.fit.logLikelihood, -321.7028, 5e-5);
  EXPECT_NEAR(d.use->lives[0].estimate, 60535.708, 0.05);
  EXPECT_NEAR(d.use->lives[0].lower, 25583.012, 0.05);
  EXPECT_NEAR(d.use->lives[0].upper, 143242.4, 0.5);
}

// A lower one-sided bound at 95 % is the two-sided 90 % one, the other side
// open, for the coefficients, the positive parameters and the lives alike.
TEST(AltAnalysis, OneSidedBoundsAreTheTwoSidedOnesOpened) {
  AltRequest two;
  two.distributions = {FittedDistribution::Weibull};
  two.relations = {LifeStress::Power};
  two.useStress = 60;
  two.lives = {10};
  two.bounds.confidence = 0.90;
  AltRequest lower = two;
  lower.bounds = {stats::BoundMethod::Fisher, stats::BoundSides::Lower, 0.95};
  const std::vector<StressedObservation> units = published("alt_load2.csv");
  const AltFitRecord a = analyzeAlt(units, two).fits.front();
  const AltFitRecord b = analyzeAlt(units, lower).fits.front();
  ASSERT_EQ(a.parameters.size(), 3u);
  for (size_t i = 0; i < a.parameters.size(); ++i) {
    SCOPED_TRACE(a.parameters[i].name);
    EXPECT_NEAR(b.parameters[i].value.lower, a.parameters[i].value.lower,
                1e-9 * std::abs(a.parameters[i].value.lower));
    EXPECT_EQ(b.parameters[i].value.upper, std::numeric_limits<double>::infinity());
  }
  EXPECT_NEAR(b.use->lives[0].lower, a.use->lives[0].lower, 1e-9 * a.use->lives[0].lower);
  EXPECT_EQ(b.use->lives[0].upper, std::numeric_limits<double>::infinity());
}

// Each level's own fit against one shape, locations free: survreg of each
// level alone and of ~ factor(S) (device_a's level without a failure takes
// no part).
TEST(AltAnalysis, CommonShapeTestMatchesSurvreg) {
  struct Case {
    const char* file;
    FittedDistribution dist;
    double statistic, p;
  } cases[] = {{"alt_temperature.csv", FittedDistribution::Weibull, 1.8819266, 0.39025172},
               {"alt_load2.csv", FittedDistribution::Lognormal, 0.17288431, 0.9171886},
               {"device_a.csv", FittedDistribution::Weibull, 2.1505439, 0.34120494}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AltRequest request;
    request.distributions = {c.dist};
    request.relations = {LifeStress::Power};
    const AltRecord r = analyzeAlt(published(c.file), request);
    const stats::CommonShapeTest& t = r.fits.front().commonShape;
    ASSERT_TRUE(t.problem.empty()) << t.problem;
    EXPECT_NEAR(t.statistic, c.statistic, 1e-6);
    EXPECT_EQ(t.df, 2);
    EXPECT_NEAR(t.p, c.p, 1e-7);
  }
  AltRequest exponential;
  exponential.distributions = {FittedDistribution::Exponential};
  EXPECT_FALSE(
      analyzeAlt(published("alt_load2.csv"), exponential).fits.front().commonShape.problem.empty());
}

// alt_load2 as inspection data (each failure in its 100-hour interval,
// left censored before the first inspection): the interval and
// left-censored terms in the regression, against survreg(Surv(L, R, type =
// "interval2") ~ log(stress)) in life_stress_reference.R.
TEST(AltAnalysis, InspectionDataMatchSurvreg) {
  std::vector<StressedObservation> inspected = published("alt_load2.csv");
  for (StressedObservation& u : inspected) {
    if (u.observation.upper == stats::kUnbounded) continue;
    const double lower = std::floor(u.observation.lower / 100) * 100;
    u.observation = lower == 0 ? stats::leftCensored(100) : stats::intervalCensored(lower, lower + 100);
  }
  const struct {
    FittedDistribution dist;
    double logLikelihood, intercept, slope, sigma;
  } cases[] = {{FittedDistribution::Weibull, -18.60034608, 12.945272, -1.41934, 0.3138321},
               {FittedDistribution::Lognormal, -18.70157752, 12.686661, -1.399232, 0.38427845}};
  for (const auto& c : cases) {
    AltRequest request;
    request.distributions = {c.dist};
    request.relations = {LifeStress::Power};
    const AltRecord r = analyzeAlt(inspected, request);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    const stats::LifeStressFit& f = r.fits.front().fit;
    ASSERT_TRUE(f.problem.empty()) << f.problem;
    EXPECT_NEAR(f.logLikelihood, c.logLikelihood, 1e-6);
    EXPECT_NEAR(f.beta0, c.intercept, 1e-5);
    EXPECT_NEAR(f.beta1, c.slope, 2e-6);
    EXPECT_NEAR(f.sigma, c.sigma, 1e-7);
  }
}

// Inspection data alone whose units each level can hold in its interval
// with certainty: every term a probability, the likelihood climbs to 1 as
// sigma shrinks (or the line steepens), a limit with no maximum. Each fit
// says so rather than giving estimates with standard errors of 1e16.
TEST(AltAnalysis, InspectionDataTheFitCanHoldWithCertaintyHaveNoMaximum) {
  const std::vector<StressedObservation> held = {{stats::intervalCensored(1, 2, 80), 273.15},
                                                 {stats::leftCensored(100, 2), 313.15}};
  AltRequest request;
  request.relations = {LifeStress::Arrhenius};
  const AltRecord r = analyzeAlt(held, request);
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  ASSERT_EQ(r.fits.size(), 3u);
  for (const AltFitRecord& f : r.fits) {
    SCOPED_TRACE(fittedName(f.distribution));
    EXPECT_EQ(f.problem, "the likelihood has no maximum");
  }
  // Each level inspected once: F at two times, against the three parameters
  // of a Weibull or Lognormal life-stress fit (Exponential's two are told).
  const std::vector<StressedObservation> onceEach = {
      {stats::leftCensored(50, 2), 300}, {stats::rightCensored(50, 3), 300},
      {stats::leftCensored(50, 4), 350}, {stats::rightCensored(50, 1), 350}};
  const AltRecord once = analyzeAlt(onceEach, request);
  ASSERT_TRUE(once.status.ok()) << once.status.message();
  for (const AltFitRecord& f : once.fits) {
    SCOPED_TRACE(fittedName(f.distribution));
    EXPECT_EQ(f.problem, f.distribution == FittedDistribution::Exponential
                             ? std::string()
                             : std::string(stats::kTooFewInspectionTimes));
  }
}

// Two levels 1e-11 apart: the line through them is rounding (its a =
// e^(intercept) overflowed, its slope had a standard error of 1e11). No
// fit, and no answers at the use stress.
TEST(AltAnalysis, LevelsThatDifferInTheLastDigitsHaveNoFit) {
  const std::vector<StressedObservation> close = {
      {stats::exactFailure(5), 10}, {stats::exactFailure(6), 10.0000000001}, {stats::exactFailure(7), 10}};
  AltRequest request;
  request.useStress = 5;
  request.lives = {10};
  const AltRecord r = analyzeAlt(close, request);
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  ASSERT_EQ(r.fits.size(), 9u);
  for (const AltFitRecord& f : r.fits) {
    SCOPED_TRACE(std::string(fittedName(f.distribution)) + " " + stats::lifeStressName(f.fit.relation));
    EXPECT_EQ(f.problem, "the stress levels are too close together for a line through them");
    EXPECT_TRUE(f.parameters.empty());
    EXPECT_FALSE(f.use.has_value());
  }
}

// Stresses of 1e-200 and 1e-199 with lives 1000 times apart: ln a = 0 +
// 3 x 460.5, past a double. No estimate, so no fit, and no answers at the
// use stress computed from it.
TEST(AltAnalysis, AnEstimatePastADoubleIsNoFit) {
  std::vector<StressedObservation> far;
  for (double t : {1.0, 1.2, 0.9}) {
    far.push_back({stats::exactFailure(t), 1e-200});
    far.push_back({stats::exactFailure(1000 * t), 1e-199});
  }
  AltRequest request;
  request.relations = {LifeStress::Power};
  request.useStress = 1e-201;
  request.lives = {10};
  const AltRecord r = analyzeAlt(far, request);
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  ASSERT_EQ(r.fits.size(), 3u);
  for (const AltFitRecord& f : r.fits) {
    SCOPED_TRACE(fittedName(f.distribution));
    EXPECT_EQ(f.problem, "the fitted a is beyond the range of a double; give the stresses in another unit");
    EXPECT_TRUE(f.parameters.empty());
    EXPECT_FALSE(f.use.has_value());
  }
}

TEST(AltAnalysis, RefusesWhatCannotBeFitted) {
  using stats::exactFailure;
  using stats::rightCensored;
  const std::vector<StressedObservation> oneLevel = {
      {exactFailure(10), 50}, {exactFailure(20), 50}, {rightCensored(30), 80}};
  const std::vector<StressedObservation> zero = {{exactFailure(10), 0}, {exactFailure(20), 50}};
  const std::vector<StressedObservation> twoLevels = {
      {exactFailure(10), 50}, {exactFailure(20), 50}, {exactFailure(5), 80}, {exactFailure(7), 80}};
  AltRequest plain;
  struct Case {
    std::vector<StressedObservation> units;
    AltRequest request;
    StatusKind kind;
    const char* words;
  };
  AltRequest lifeWithoutUse;
  lifeWithoutUse.lives = {10};
  AltRequest coldUse;
  coldUse.celsius = true;
  coldUse.useStress = -300;
  AltRequest celsius;
  celsius.celsius = true;
  AltRequest powerCelsius = celsius;
  powerCelsius.relations = {LifeStress::Power};
  const std::vector<StressedObservation> freezing = {
      {exactFailure(10), -20}, {exactFailure(20), -20}, {exactFailure(5), 80}};
  const std::vector<StressedObservation> belowAbsolute = {{exactFailure(10), -280}, {exactFailure(5), 80}};
  const Case cases[] = {
      {oneLevel, plain, StatusKind::kBadData, "fewer than two stress levels with a failure"},
      {zero, plain, StatusKind::kBadData, "not above 0"},
      {twoLevels, lifeWithoutUse, StatusKind::kBadOptions, "--use"},
      {twoLevels, coldUse, StatusKind::kBadOptions, "below -273.15"},
      {belowAbsolute, celsius, StatusKind::kBadData, "below -273.15"},
      {freezing, powerCelsius, StatusKind::kBadData, "not above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const AltRecord r = analyzeAlt(c.units, c.request);
    EXPECT_EQ(r.status.kind(), c.kind);
    EXPECT_NE(r.status.message().find(c.words), std::string::npos) << r.status.message();
  }
  // Below 0 degrees Celsius is still above 0 kelvin for Arrhenius.
  AltRequest arrhenius = celsius;
  arrhenius.relations = {LifeStress::Arrhenius};
  EXPECT_TRUE(analyzeAlt(freezing, arrhenius).status.ok());
}

}  // namespace
}  // namespace velmora
