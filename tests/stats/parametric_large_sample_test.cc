// The fit with numerical derivatives (Gamma) of many units: near the top
// its predicted gains fall below the value's rounding, where the gradient
// is noise; the search must stop there, not wander on it to the pass cap.
// Expected values: R, optim on the same censored likelihood (dgamma of the
// failures, pgamma's upper tail of the suspended units; BFGS then
// Nelder-Mead from its end, reltol 1e-16): shape 2.4353110041, scale
// 443.964997087, logLik -316910.381005.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/distribution_table.h"
#include "stats/parametric_fit.h"
#include "stats/parametric_likelihood.h"

namespace velmora::stats {
namespace {

TEST(ParametricLargeSample, ManyUnitsStopAtTheTopToRounding) {
  // Weibull quantiles (shape 1.7, scale 1000) at i / (n + 1), every third
  // suspended at 0.8 of its quantile.
  std::vector<Observation> data;
  const int n = 60000;
  for (int i = 1; i <= n; ++i) {
    const double t = 1000 * std::pow(-std::log(1 - static_cast<double>(i) / (n + 1)), 1 / 1.7);
    data.push_back(i % 3 == 0 ? rightCensored(0.8 * t) : exactFailure(t));
  }
  const ParametricLikelihood likelihood(distributionEntry(FamilyId::Gamma), 0, data);
  ASSERT_EQ(likelihood.problem(), "");
  const ParametricFit fit = fitParametric(likelihood);
  EXPECT_EQ(fit.problem, "");
  EXPECT_TRUE(fit.converged);
  EXPECT_LE(fit.iterations, 12);
  ASSERT_EQ(fit.natural.size(), 2u);
  EXPECT_NEAR(fit.natural[0], 2.4353110041, 1e-6 * 2.4353110041);
  EXPECT_NEAR(fit.natural[1], 443.964997087, 1e-6 * 443.964997087);
  EXPECT_NEAR(fit.logLikelihood, -316910.381005, 1e-5);
}

}  // namespace
}  // namespace velmora::stats
