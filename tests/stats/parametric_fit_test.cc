// Expected values: R's survival::survreg for the loglogistic, logistic and
// extreme-value families and a gamma likelihood maximised in R (checked
// against fitdistrplus::fitdistcens), printed by
// tests/stats/parametric_reference.R; the location-scale rows are checked
// against the analytic fit of location_scale_fit, itself tested against R.
#include "stats/parametric_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats/distribution_table.h"
#include "stats/location_scale_fit.h"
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
    for (const auto& data : {bearing(), wheels()}) {
      const ParametricLikelihood likelihood(row, xo, data);
      ASSERT_EQ(likelihood.problem(), "");
      const std::vector<double> w = workingParameters(row, p);
      const ParametricPoint e = likelihood.at(w);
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

}  // namespace
}  // namespace velmora::stats
