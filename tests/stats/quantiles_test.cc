// Expected values: R's qnorm, qchisq and pgamma, printed by
// tests/stats/bounds_reference.R.
#include <gtest/gtest.h>

#include <cmath>

#include "stats/chi_square.h"
#include "stats/standard_normal.h"

namespace velmora::stats {
namespace {

TEST(StandardNormal, QuantileMatchesRInBothTails) {
  const struct {
    double p, z;
  } cases[] = {{1e-10, -6.3613409024040557}, {0.025, -1.9599639845400538}, {0.5, 0},
               {0.9, 1.2815515655446008},    {0.975, 1.9599639845400536},  {1 - 1e-10, 6.3613408896974208}};
  for (const auto& c : cases) EXPECT_NEAR(normalQuantile(c.p), c.z, 1e-13 * (1 + std::abs(c.z))) << c.p;
  EXPECT_EQ(normalQuantile(0), -INFINITY);
  EXPECT_EQ(normalQuantile(1), INFINITY);
  EXPECT_TRUE(std::isnan(normalQuantile(1.5)));
}

TEST(StandardNormal, LogSurvivalStaysFiniteFarInTheTail) {
  // ln Q(40) from the asymptotic series; R: pnorm(40, lower = FALSE, log = TRUE).
  EXPECT_NEAR(normalLogSurvival(40), -804.6084420137538, 1e-9);
  EXPECT_NEAR(normalLogSurvival(-3), std::log(0.9986501019683699), 1e-15);
}

TEST(RegularizedGamma, MatchesRsPgammaInBothTails) {
  const struct {
    double a, x, lower, upper;
  } cases[] = {{0.5, 0.1, 0.34527915398142295, 0.65472084601857694},
               {0.5, 3, 0.98569412156457037, 0.014305878435429647},
               {0.5, 60, 1, 6.3260682636772604e-28},
               {3, 0.1, 0.0001546530702646717, 0.99984534692973537},
               {3, 3, 0.57680991887315658, 0.42319008112684348},
               {3, 60, 1, 1.6295866529378224e-23},
               {40, 0.1, 1.111695814518327e-88, 1},
               {40, 3, 8.0030950925218949e-31, 1},
               {40, 60, 0.99745180769638664, 0.0025481923036133219}};
  for (const auto& c : cases) {
    EXPECT_NEAR(regularizedGammaP(c.a, c.x), c.lower, 1e-13 * c.lower) << c.a << " " << c.x;
    EXPECT_NEAR(regularizedGammaQ(c.a, c.x), c.upper, 1e-13 * c.upper) << c.a << " " << c.x;
  }
}

TEST(ChiSquareQuantile, MatchesRsQchisq) {
  const struct {
    double p, df, x;
  } cases[] = {{0.001, 1, 1.5707971492624904e-06},   {0.95, 1, 3.841458820694124},
               {0.999, 1, 10.827566170662729},       {0.05, 2, 0.10258658877510107},
               {0.95, 2, 5.9914645471079799},        {0.5, 3, 2.3659738843753377},
               {0.001, 22, 6.9829684412305539},      {0.95, 22, 33.924438471443793},
               {0.001, 0.5, 1.3499395786230743e-12}, {0.05, 0.5, 8.4371508405259836e-06},
               {0.999, 0.5, 8.7528885157733711},     {0.001, 200, 143.84279499000078},
               {0.95, 200, 233.99426889232495},      {0.05, 5000, 4836.6594900723248},
               {0.999, 5000, 5314.7313583011965}};
  for (const auto& c : cases)
    EXPECT_NEAR(chiSquareQuantile(c.p, c.df), c.x, 1e-11 * c.x) << c.p << " " << c.df;
  EXPECT_EQ(chiSquareQuantile(0, 3), 0);
  EXPECT_TRUE(std::isnan(chiSquareQuantile(1, 3)));
  EXPECT_TRUE(std::isnan(chiSquareQuantile(0.5, 0)));
}

}  // namespace
}  // namespace velmora::stats
