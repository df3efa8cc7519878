// Expected values: R's survival::survreg for the loglogistic, logistic and
// extreme-value families and a gamma likelihood maximised in R (checked
// against fitdistrplus::fitdistcens), printed by
// tests/stats/parametric_reference.R; the location-scale rows are checked
// against the analytic fit of location_scale_fit, itself tested against R.
#include "stats/parametric_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "stats/distribution_table.h"
#include "stats/location_scale_fit.h"
#include "stats/parametric_bounds.h"
#include "stats/reported_parameters.h"
#include "stats_samples.h"

namespace velmora::stats {
namespace {

std::vector<Observation> bearing() {
  return samples::signedValues({17.88,  28.92,  33.00,   41.52,   42.12,   45.60,   48.48,  51.84,
                                51.96,  54.12,  55.56,   67.80,   68.64,   68.64,   68.88,  84.12,
                                -93.12, -98.64, -105.12, -105.84, -127.92, -128.04, -173.40});
}

// Nelson's turbine wheels to the third inspection, one wheel exact at 19.92.
std::vector<Observation> wheels() {
  return {leftCensored(6.12, 5), intervalCensored(6.12, 19.92, 16), exactFailure(19.92),
          intervalCensored(19.92, 29.64, 12), rightCensored(63.48, 73)};
}

// Natural parameters of each row to probe its functions at.
std::vector<double> probeParameters(FamilyId id) {
  switch (id) {
    case FamilyId::Weibull: return {1.7, 40};
    case FamilyId::Normal: return {50, 12};
    case FamilyId::Lognormal: return {3.5, 0.6};
    case FamilyId::Exponential: return {35};
    case FamilyId::Loglogistic: return {40, 2.5};
    case FamilyId::Logistic: return {50, 9};
    case FamilyId::Gumbel: return {60, 15};
    case FamilyId::Gamma: return {2.4, 18};
  }
  return {};
}

// Far tails of the standard logistic, by hand: ln S(z) = -z - ln(1 + e^-z),
// F(-50) = e^-50 / (1 + e^-50), the quantile ln p - ln(1 - p).
TEST(LocationScaleModel, LogisticTails) {
  EXPECT_EQ(standardLogSurvival(Family::Logistic, 800), -800);
  EXPECT_EQ(standardLogCdf(Family::Logistic, -800), -800);
  EXPECT_EQ(standardLogDensity(Family::Logistic, -800), -800);
  EXPECT_NEAR(standardCdf(Family::Logistic, -50), 1.9287498479639178e-22, 1e-15 * 1.93e-22);
  EXPECT_NEAR(standardSurvival(Family::Logistic, 50), 1.9287498479639178e-22, 1e-15 * 1.93e-22);
  EXPECT_NEAR(standardLogSurvival(Family::Logistic, -40), -4.248354255291589e-18, 1e-15 * 4.25e-18);
  EXPECT_NEAR(standardQuantile(Family::Logistic, 1e-20), -46.051701859880914, 1e-14 * 46.05);
  EXPECT_NEAR(standardLogDensity(Family::Logistic, 0), -2 * std::log(2.0), 1e-16);
}

TEST(DistributionTable, RowsInOrderAndFoundByOptionName) {
  const char* names[] = {"Weibull",     "Normal",   "Lognormal", "Exponential",
                         "Loglogistic", "Logistic", "Gumbel",    "Gamma"};
  const auto table = distributionTable();
  ASSERT_EQ(table.size(), 8u);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(table[i].id), i);
    EXPECT_EQ(table[i].displayName, names[i]);
    EXPECT_EQ(findDistribution(table[i].optionName), &table[i]);
    EXPECT_EQ(&distributionEntry(table[i].id), &table[i]);
    EXPECT_EQ(table[i].locationScaleModel == nullptr, table[i].id == FamilyId::Gamma);
  }
  EXPECT_EQ(findDistribution("Weibull"), nullptr);
  EXPECT_EQ(findDistribution("gamma")->parameters[1].name, "scale");
}

// For every row, at a location of 5 for the positive-support ones: the
// quantile inverts F, the two tails sum to 1, the density is F's derivative,
// and the likelihood's gradient is its difference quotient.
TEST(DistributionTable, EveryRowIsConsistent) {
  for (const DistributionEntry& row : distributionTable()) {
    SCOPED_TRACE(std::string(row.displayName));
    const std::vector<double> p = probeParameters(row.id);
    ASSERT_EQ(p.size(), row.parameters.size());
    const double xo = row.positiveSupport ? 5 : 0;
    for (double q : {1e-12, 1e-4, 0.05, 0.5, 0.9, 0.999999}) {
      const double t = row.quantile(p, xo, q);
      const double f = std::exp(row.logDensity(p, xo, t));
      // The rounding of t itself moves F by f eps |t|.
      const double tolerance = 1e-12 * std::min(q, 1 - q) + 4 * f * 2.2e-16 * std::max(1.0, std::abs(t));
      EXPECT_NEAR(row.cdf(p, xo, t), q, tolerance);
      EXPECT_NEAR(std::exp(row.logCdf(p, xo, t)), q, tolerance);
      EXPECT_NEAR(std::exp(row.logSurvival(p, xo, t)), 1 - q, tolerance);
      EXPECT_NEAR(std::exp(row.logSurvival(p, xo, t)) + row.cdf(p, xo, t), 1, 1e-14);
      // The density is the slope of the smaller tail (where t - xo is far
      // above the rounding of t).
      if (q < 1e-6) continue;
      const double h = 1e-5 * (row.positiveSupport ? t - xo : std::max(1.0, std::abs(t)));
      auto tail = [&](double x) {
        return q < 0.5 ? row.cdf(p, xo, x) : -std::exp(row.logSurvival(p, xo, x));
      };
      const double slope = (tail(t + h) - tail(t - h)) / (2 * h);
      EXPECT_NEAR(f, slope, 1e-6 * slope);
    }
    if (row.positiveSupport) {
      EXPECT_EQ(row.cdf(p, xo, xo), 0);
      EXPECT_EQ(row.logSurvival(p, xo, xo - 1), 0);
      EXPECT_EQ(row.logDensity(p, xo, xo), -kUnbounded);
    }
    // Intervals narrow enough for the location-scale likelihood's series.
    const std::vector<Observation> narrow = {intervalCensored(30, 30.00002, 2),
                                             intervalCensored(55, 55.0001), exactFailure(42),
                                             rightCensored(80), intervalCensored(20, 70)};
    for (const auto& data : {bearing(), wheels(), narrow}) {
      const ParametricLikelihood likelihood(row, xo, data);
      ASSERT_EQ(likelihood.problem(), "");
      const std::vector<double> w = workingParameters(row, p);
      const ParametricPoint e = likelihood.at(w);
      // The row's own functions give the same log-likelihood.
      EXPECT_NEAR(likelihood.termsValue(w), e.value, 1e-9 * std::abs(e.value));
      const int k = likelihood.parameters();
      for (int i = 0; i < k; ++i) {
        std::vector<double> up = w, down = w;
        const double h = 1e-5;
        up[i] += h;
        down[i] -= h;
        const double slope = (likelihood.value(up) - likelihood.value(down)) / (2 * h);
        EXPECT_NEAR(e.gradient[i], slope, 1e-6 * (1 + std::abs(slope)));
        const ParametricPoint eu = likelihood.at(up), ed = likelihood.at(down);
        for (int j = 0; j < k; ++j) {
          const double curve = (eu.gradient[j] - ed.gradient[j]) / (2 * h);
          EXPECT_NEAR(e.hessian[i * k + j], curve, 1e-4 * (1 + std::abs(curve)));
        }
      }
    }
  }
}

// R's values of a sample: for survreg's families (mu, sigma) and the
// covariance of (mu, ln sigma); for the gamma (shape, scale) and the
// covariance of (ln shape, ln scale).
struct RCase {
  const char* name;
  FamilyId id;
  std::vector<Observation> (*data)();
  double first, second, logLikelihood, c11, c12, c22;
  // Fisher 90 % two-sided bounds of a life: (p, estimate, lower, upper).
  double p, life, lifeLower, lifeUpper;
};

std::vector<Observation> censored() { return samples::censored(); }

const RCase kRCases[] = {
    {"BearingLoglogistic", FamilyId::Loglogistic, bearing, 4.234741334, 0.4134038092, -86.09767407,
     0.02341671355, 0.005602967548, 0.04531196445, 0.1, 27.83795353, 19.22692657, 40.30553993},
    {"BearingLogistic", FamilyId::Logistic, bearing, 74.1493539, 28.4463362, -91.96176928, 112.5186377,
     0.5454795545, 0.04645931379, 0.1, 11.64636486, -13.07187713, 36.36460686},
    {"BearingGumbel", FamilyId::Gumbel, bearing, 106.9129644, 53.43122598, -96.1526821, 178.5310209,
     0.06010352383, 0.03611473145, 0.5, 87.32972972, 64.65537093, 110.0040885},
    {"BearingGamma", FamilyId::Gamma, bearing, 2.450628287, 35.49645018, -87.43008563, 0.1156628572,
     -0.1318415355, 0.1726188704, 0.5, 75.48548546, 59.03193483, 96.52501703},
    {"CensoredLoglogistic", FamilyId::Loglogistic, censored, 4.241485046, 0.4138588297, -42.81838872,
     0.05090943727, 0.006978721675, 0.08194833842, 0.5, 69.51100227, 47.95939679, 100.7472938},
    {"CensoredLogistic", FamilyId::Logistic, censored, 75.38202843, 24.12413934, -43.43969785, 185.442826,
     0.7374281227, 0.07857377399, 0.1, 22.37587656, -7.415112934, 52.16686605},
    {"CensoredGumbel", FamilyId::Gumbel, censored, 95.21300281, 34.92361626, -43.77574847, 153.0038083,
     -0.1927049459, 0.06795882078, 0.1, 16.62203784, -23.77055412, 57.01462979},
    {"CensoredGamma", FamilyId::Gamma, censored, 2.705407548, 29.51114662, -42.48378751, 0.1998173619,
     -0.223409375, 0.2913703644, 0.5, 70.24742973, 50.22099463, 98.25973023},
    {"WheelsLoglogistic", FamilyId::Loglogistic, wheels, 5.072059873, 1.338890659, -122.0693361,
     0.1269534833, 0.03933880282, 0.02927362184, 0.1, 8.41668807, 4.462140621, 15.87593132},
    {"WheelsLogistic", FamilyId::Logistic, wheels, 90.43212099, 40.87321568, -140.1368106, 117.4399497,
     1.165951941, 0.02815538848, 0.5, 90.43212099, 72.60688923, 108.2573528},
    {"WheelsGumbel", FamilyId::Gumbel, wheels, 107.0803071, 47.54451033, -141.5077912, 142.8716685,
     1.529038203, 0.03061416757, 0.5, 89.65462976, 73.2985691, 106.0106904},
    {"WheelsGamma", FamilyId::Gamma, wheels, 0.6177900317, 428.1104062, -123.5935148, 0.04349960448,
     -0.1058008112, 0.3203461832, 0.5, 142.0517389, 87.47182777, 230.6879487},
};

// The generic fit of each new family, and the analytic one of the
// location-scale families, against R.
TEST(ParametricFit, MatchesR) {
  for (const RCase& c : kRCases) {
    SCOPED_TRACE(c.name);
    const DistributionEntry& row = distributionEntry(c.id);
    const std::vector<Observation> data = c.data();
    const ParametricLikelihood likelihood(row, 0, data);
    ASSERT_EQ(likelihood.problem(), "");
    const ParametricFit fit = fitParametric(likelihood);
    ASSERT_EQ(fit.problem, "");
    // R's parameters on the row's working scale: the loglogistic's are
    // (mu, -ln sigma), Logistic and Gumbel (mu, ln sigma), the gamma's
    // (ln shape, ln scale).
    double w0 = c.first, w1 = std::log(c.second), c12 = c.c12;
    if (c.id == FamilyId::Loglogistic) w1 = -w1, c12 = -c12;
    if (c.id == FamilyId::Gamma) w0 = std::log(c.first);
    const double tolerance = c.id == FamilyId::Gamma ? 1e-7 : 1e-8;
    EXPECT_NEAR(fit.working[0], w0, tolerance * (1 + std::abs(w0)));
    EXPECT_NEAR(fit.working[1], w1, tolerance * (1 + std::abs(w1)));
    EXPECT_NEAR(fit.logLikelihood, c.logLikelihood, 1e-9 * std::abs(c.logLikelihood));
    EXPECT_NEAR(fit.covariance[0], c.c11, 1e-6 * c.c11);
    EXPECT_NEAR(fit.covariance[1], c12, 1e-6 * std::abs(c12));
    EXPECT_NEAR(fit.covariance[2], c12, 1e-6 * std::abs(c12));
    EXPECT_NEAR(fit.covariance[3], c.c22, 1e-6 * c.c22);
    const ParametricBounds bounds(likelihood, fit, {BoundMethod::Fisher, BoundSides::Two, 0.90});
    const LifeAnswer life = parametricLifeAnswer(bounds, 100 * c.p);
    EXPECT_NEAR(life.estimate, c.life, 1e-7 * std::abs(c.life));
    EXPECT_NEAR(life.lower, c.lifeLower, 1e-6 * std::abs(c.lifeLower));
    EXPECT_NEAR(life.upper, c.lifeUpper, 1e-6 * std::abs(c.lifeUpper));
    if (c.id == FamilyId::Gamma) continue;
    // The analytic location-scale fit of the same family.
    const LocationScaleLikelihood analytic(row.locationScaleModel(0), data);
    const LocationScaleFit ls = fitLocationScale(analytic);
    ASSERT_EQ(ls.problem, "");
    EXPECT_NEAR(ls.mu, c.first, 1e-8 * std::abs(c.first));
    EXPECT_NEAR(ls.sigma, c.second, 1e-8 * c.second);
    EXPECT_NEAR(ls.logLikelihood, c.logLikelihood, 1e-9 * std::abs(c.logLikelihood));
    EXPECT_NEAR(ls.covMuMu, c.c11, 1e-6 * c.c11);
    EXPECT_NEAR(ls.covMuS, c.c12, 1e-6 * std::abs(c.c12));
    EXPECT_NEAR(ls.covSS, c.c22, 1e-6 * c.c22);
    const LifeAnswer lsLife = lifeAnswer(LikelihoodBounds(analytic, ls, bounds.settings()), 100 * c.p);
    EXPECT_NEAR(lsLife.lower, c.lifeLower, 1e-6 * std::abs(c.lifeLower));
    EXPECT_NEAR(lsLife.upper, c.lifeUpper, 1e-6 * std::abs(c.lifeUpper));
  }
}

// The bearing sample's values as quoted, at their printed digits. The gamma
// ones are fitdistcens's, whose optimiser stops 1.6e-7 short of the top
// (-87.43008563, shape 2.4506283, rate 0.0281718 above): they hold to 2e-4.
TEST(ParametricFit, BearingSampleAsQuoted) {
  const struct {
    FamilyId id;
    double first, second, logLikelihood, tolerance;
  } cases[] = {{FamilyId::Loglogistic, 4.234741, 0.4134038, -86.09767, 1e-6},
               {FamilyId::Logistic, 74.14935, 28.44634, -91.96177, 1e-6},
               {FamilyId::Gumbel, 106.913, 53.43123, -96.15268, 1e-5},
               {FamilyId::Gamma, 2.450443, 1 / 0.02816721, -87.43009, 2e-4}};
  const std::vector<Observation> data = bearing();
  for (const auto& c : cases) {
    const ParametricLikelihood likelihood(distributionEntry(c.id), 0, data);
    const ParametricFit fit = fitParametric(likelihood);
    ASSERT_EQ(fit.problem, "");
    // Back to R's (mu, sigma) or (shape, scale).
    double first = fit.natural[0], second = fit.natural[1];
    if (c.id == FamilyId::Loglogistic) first = std::log(first), second = 1 / second;
    EXPECT_NEAR(first, c.first, c.tolerance * std::abs(c.first));
    EXPECT_NEAR(second, c.second, c.tolerance * c.second);
    EXPECT_NEAR(fit.logLikelihood, c.logLikelihood, 1e-7 * std::abs(c.logLikelihood));
  }
}

// For every location-scale row, on a censored and an interval sample and
// above a location where the row has one, the generic fit meets the
// analytic one: parameters, log-likelihood, covariance and Fisher and
// likelihood-ratio bounds.
TEST(ParametricFit, LocationScaleRowsAgreeWithTheAnalyticFit) {
  for (const DistributionEntry& row : distributionTable()) {
    if (!row.locationScaleModel) continue;
    for (const auto& data : {samples::censored(), samples::turbineWheels()}) {
      SCOPED_TRACE(std::string(row.displayName) + (data.size() == 9 ? " wheels" : " censored"));
      const double xo = row.positiveSupport ? 3 : 0;
      const ParametricLikelihood likelihood(row, xo, data);
      const ParametricFit fit = fitParametric(likelihood);
      ASSERT_EQ(fit.problem, "");
      const LocationScaleModel model = row.locationScaleModel(xo);
      const LocationScaleLikelihood analytic(model, data);
      const LocationScaleFit ls = fitLocationScale(analytic);
      ASSERT_EQ(ls.problem, "");
      EXPECT_NEAR(fit.logLikelihood, ls.logLikelihood, 1e-10 * std::abs(ls.logLikelihood));
      const auto lsCov = reportedCovariance(model, ls);
      const auto cov = parametricCovariance(likelihood, fit);
      const int k = fit.parameters;
      // Weibull's analytic covariance is in the order (ln scale, ln shape).
      const bool swapped = row.id == FamilyId::Weibull;
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
          const double expected = swapped ? lsCov.matrix[1 - i][1 - j] : lsCov.matrix[i][j];
          EXPECT_EQ(cov.names[i], swapped ? lsCov.names[1 - i] : lsCov.names[i]);
          EXPECT_NEAR(cov.matrix[i][j], expected, 1e-7 * std::abs(expected) + 1e-12);
        }
      for (BoundMethod method : {BoundMethod::Fisher, BoundMethod::LikelihoodRatio}) {
        const BoundSettings settings{method, BoundSides::Two, 0.90};
        const LikelihoodBounds lsBounds(analytic, ls, settings);
        const ParametricBounds bounds(likelihood, fit, settings);
        const auto expected = reportedParameters(lsBounds);
        const auto got = parametricParameters(bounds);
        ASSERT_EQ(got.size(), expected.size());
        for (const NamedEstimate& e : expected) {
          const auto g =
              std::find_if(got.begin(), got.end(), [&](const auto& x) { return x.name == e.name; });
          ASSERT_NE(g, got.end()) << e.name;
          for (auto [a, b] : {std::pair{g->value.estimate, e.value.estimate},
                              {g->value.se, e.value.se},
                              {g->value.lower, e.value.lower},
                              {g->value.upper, e.value.upper}})
            EXPECT_NEAR(a, b, 1e-7 * std::abs(b)) << e.name;
        }
        for (double percent : {1.0, 10.0, 50.0}) {
          const LifeAnswer a = parametricLifeAnswer(bounds, percent), b = lifeAnswer(lsBounds, percent);
          EXPECT_NEAR(a.estimate, b.estimate, 1e-7 * std::abs(b.estimate));
          EXPECT_NEAR(a.lower, b.lower, 1e-7 * std::abs(b.lower));
          EXPECT_NEAR(a.upper, b.upper, 1e-7 * std::abs(b.upper));
        }
        for (double t : {20.0, 60.0}) {
          const ReliabilityAnswer a = parametricReliabilityAnswer(bounds, t),
                                  b = reliabilityAnswer(lsBounds, t);
          EXPECT_NEAR(a.reliability, b.reliability, 1e-7 * b.reliability);
          EXPECT_NEAR(a.unreliability, b.unreliability, 1e-7 * b.unreliability);
          EXPECT_NEAR(a.lower, b.lower, 1e-7 * b.lower);
          EXPECT_NEAR(a.upper, b.upper, 1e-7 * b.upper);
        }
      }
    }
  }
}

// The gamma's likelihood-ratio bounds on its shape against a profile written
// in R, two-sided and as the one-sided ones of twice the risk.
TEST(ParametricBounds, GammaShapeByTheLikelihoodRatio) {
  const struct {
    std::vector<Observation> (*data)();
    double lower, upper;
  } cases[] = {{bearing, 1.345507331, 4.123776417},
               {censored, 1.198929451, 5.255368768},
               {wheels, 0.4335038481, 0.8617201386}};
  for (const auto& c : cases) {
    const std::vector<Observation> data = c.data();
    const ParametricLikelihood likelihood(distributionEntry(FamilyId::Gamma), 0, data);
    const ParametricFit fit = fitParametric(likelihood);
    ASSERT_EQ(fit.problem, "");
    const BoundedValue two =
        ParametricBounds(likelihood, fit, {BoundMethod::LikelihoodRatio, BoundSides::Two, 0.90})
            .parameter(0);
    EXPECT_EQ(two.problem, "");
    EXPECT_NEAR(two.lower, c.lower, 1e-6 * c.lower);
    EXPECT_NEAR(two.upper, c.upper, 1e-6 * c.upper);
    const BoundedValue lower =
        ParametricBounds(likelihood, fit, {BoundMethod::LikelihoodRatio, BoundSides::Lower, 0.95})
            .parameter(0);
    EXPECT_NEAR(lower.lower, c.lower, 1e-6 * c.lower);
    EXPECT_EQ(lower.upper, kUnbounded);
  }
}

// Information criteria and the Anderson-Darling statistic of a generic fit
// are those of the analytic one for a location-scale row.
TEST(ParametricFit, FitStatisticsOfALocationScaleRow) {
  const std::vector<Observation> data = bearing();
  const DistributionEntry& row = distributionEntry(FamilyId::Loglogistic);
  const ParametricLikelihood likelihood(row, 0, data);
  const ParametricFit fit = fitParametric(likelihood);
  const LocationScaleLikelihood analytic(row.locationScaleModel(0), data);
  const LocationScaleFit ls = fitLocationScale(analytic);
  const InformationCriteria a = parametricInformationCriteria(likelihood, fit);
  const InformationCriteria b = informationCriteria(ls.logLikelihood, 2, 23);
  EXPECT_NEAR(a.aicc, b.aicc, 1e-9 * b.aicc);
  EXPECT_NEAR(a.bic, b.bic, 1e-9 * b.bic);
  const BenardSteps steps = benardSteps(data);
  const double ad = parametricAndersonDarling(likelihood, fit, steps);
  EXPECT_NEAR(ad, andersonDarlingAdjusted(row.locationScaleModel(0), ls, steps), 1e-7 * ad);
  EXPECT_TRUE(std::isnan(parametricAndersonDarling(likelihood, fit, benardSteps(wheels()))));
}

// Many equal units: a failure at 1 and 9999 units suspended at 5 (as
// --extra adds them). The units of one value are one term of their summed
// weight, so the fit is the fit of the two weighted rows (each pass
// evaluates two terms, not 10^4), and the convergence test allows for the
// rounding that 10^4 units put into a numerical gradient, so the search
// ends well before its cap (it took 29 s under the sanitizers before).
TEST(ParametricFit, ManyEqualUnitsFitAsTheirWeightedRows) {
  std::vector<Observation> units = {exactFailure(1)};
  units.insert(units.end(), 9999, rightCensored(5));
  const std::vector<Observation> rows = {exactFailure(1), rightCensored(5, 9999)};
  const DistributionEntry& gamma = distributionEntry(FamilyId::Gamma);
  const ParametricLikelihood many(gamma, 0, units), weighted(gamma, 0, rows);
  const ParametricFit a = fitParametric(many), b = fitParametric(weighted);
  ASSERT_TRUE(a.problem.empty()) << a.problem;
  ASSERT_TRUE(b.problem.empty()) << b.problem;
  EXPECT_LT(a.iterations, kFitPassCap / 2);
  EXPECT_EQ(a.natural, b.natural);
  EXPECT_EQ(a.logLikelihood, b.logLikelihood);
}

}  // namespace
}  // namespace velmora::stats
