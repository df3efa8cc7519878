// Expected values: seven-figure and six-place values of the functions (each
// within a unit in its last place of mpmath's), and mpmath (40 digits) for the
// exact functions or for the published approximation itself where the result
// depends on it (Abramowitz and Stegun 26.2.19 for normalCdf, Odeh and Evans
// for screenNormalQuantile), always at the single-precision argument. Results are
// singles: compared to about 1E-6 relative, tighter where a formula value is
// known to more digits.
#include "stats/stat_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora {
namespace {

struct Case {
  float argument;
  double expected;
};

void expectRelative(double actual, double expected, double relative) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * relative + 1e-30) << "expected " << expected;
}

TEST(GammaFn, SevenFigureValues) {
  const Case cases[] = {
      {1.0f, 1.0},      {2.0f, 1.0},       {0.5f, 1.7724539}, {1.5f, 0.8862270},
      {3.7f, 4.170652}, {10.0f, 362880.0}, {0.1f, 9.513508},  {-2.5f, 1.329340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    expectRelative(gammaFn(c.argument), c.expected, 1e-6);
  }
  EXPECT_EQ(gammaFn(0.0f), 0.0f);
}

// Across the series range (0, 2) and through the recurrence: a wrong
// coefficient of the 1/Gamma series shows here. (The 26 coefficients as
// published agree with the Taylor coefficients of 1/Gamma from mpmath to
// 2.2E-16, the rounding of their last published digits.)
TEST(GammaFn, AgreesWithExactGamma) {
  const Case cases[] = {
      {0.05f, 19.47008501},    {0.3f, 2.991568863},      {0.7f, 1.298055352},  {0.95f, 1.031453325},
      {1.25f, 0.9064024771},   {1.6f, 0.893515352},      {1.9f, 0.9617658237}, {1.999f, 0.999577607705},
      {0.01f, 99.4325873541},  {4.5f, 11.6317284},       {7.25f, 1155.381014}, {20.5f, 5.406242982e17},
      {34.5f, 5.044620868e37}, {35.0f, 2.9523279904e38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    expectRelative(gammaFn(c.argument), c.expected, 3e-7);
  }
}

TEST(GammaFn, OverflowsTheSingleRangeAbove35) {
  EXPECT_EQ(gammaFn(36.0f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(gammaFn(1.0e30f), std::numeric_limits<float>::infinity());
}

TEST(BetaFn, Values) {
  struct BetaCase {
    float a, b;
    double expected;
  };
  const BetaCase cases[] = {
      {2.0f, 3.0f, 0.0833333333333},  {0.5f, 0.5f, 3.14159265359}, {0.4148f, 10.5852f, 0.812482558503},
      {1.5f, 20.25f, 0.009549813358}, {0.3f, 30.7f, 1.074597962},  // Gamma(31) is beyond the single range
  };
  for (const BetaCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    expectRelative(betaFn(c.a, c.b), c.expected, 3e-7);
  }
}

TEST(NormalCdf, SixPlaceValuesAndFormula) {
  EXPECT_EQ(normalCdf(0.0f), 0.5f);
  // Six places: Phi(1) = 0.841345, Phi(1.96) = 0.975002, Phi(-3) = 0.001350.
  EXPECT_NEAR(normalCdf(1.0f), 0.841345, 5e-7);
  EXPECT_NEAR(normalCdf(1.96f), 0.975002, 5e-7);
  EXPECT_NEAR(normalCdf(-3.0f), 0.001350, 5e-7);
  // The approximation evaluated exactly: single results within an ulp.
  const Case formula[] = {
      {1.0f, 0.841344680779}, {1.96f, 0.975001980076},  {-3.0f, 0.0013498125282}, {-1.0f, 0.158655319221},
      {0.5f, 0.691462546056}, {-0.25f, 0.401293633646}, {2.5f, 0.993790403793},   {6.0f, 0.999999998752},
  };
  for (const Case& c : formula) {
    SCOPED_TRACE(c.argument);
    expectRelative(normalCdf(c.argument), c.expected, 1.2e-7);
  }
}

TEST(NormalCdf, TailsAreSymmetric) {
  for (float z : {0.1f, 0.8f, 1.7f, 2.9f, 4.2f}) {
    SCOPED_TRACE(z);
    EXPECT_NEAR(normalCdf(z) + normalCdf(-z), 1.0, 1.2e-7);
  }
}

TEST(NormalPdf, Values) {
  const Case cases[] = {
      {0.0f, 0.3989423},
      {1.0f, 0.2419707},
      {-2.5f, 0.0175283004936},
      {3.3f, 0.00172256921011},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    expectRelative(normalPdf(c.argument), c.expected, 2e-7);
  }
}

TEST(NormalQuantile, SixPlaceValuesAndClamp) {
  EXPECT_EQ(screenNormalQuantile(0.5f), 0.0f);
  const Case sixPlaces[] = {
      {0.05f, -1.644854},  {0.95f, 1.644853}, {0.01f, -2.326348},
      {0.001f, -3.090232}, {0.0f, -13.0},     {1.0f, 13.0},
  };
  for (const Case& c : sixPlaces) {
    SCOPED_TRACE(c.argument);
    EXPECT_NEAR(screenNormalQuantile(c.argument), c.expected, 5e-6);
  }
}

TEST(NormalQuantile, AgreesWithTheRationalApproximation) {
  const Case formula[] = {
      {0.05f, -1.64485363201}, {0.95f, 1.64485352365},  {0.01f, -2.32634788568},  {0.001f, -3.09023227716},
      {0.3f, -0.524400489581}, {0.999f, 3.09023611495}, {1e-10f, -6.36134088814}, {0.75f, 0.674489749382},
      {0.0f, -12.9999961957},  {1.0f, 12.9999961957},   {-0.5f, -12.9999961957},  {1.5f, 12.9999961957},
  };
  for (const Case& c : formula) {
    SCOPED_TRACE(c.argument);
    expectRelative(screenNormalQuantile(c.argument), c.expected, 1.2e-7);
  }
}

struct WeibullCase {
  float first, scale, shape, xo;
  double expected;
};

TEST(WeibullCdf, Values) {
  const WeibullCase cases[] = {
      {100.0f, 120.0f, 2.0f, 50.0f, 0.399627},
      {120.0f, 120.0f, 3.5f, 20.0f, 0.632120558829},  // the scale is the 63.2 % point
      {0.001f, 2.0f, 0.5f, 0.0f, 0.022112533314},
  };
  for (const WeibullCase& c : cases) {
    SCOPED_TRACE(c.first);
    expectRelative(weibullCdf(c.first, c.scale, c.shape, c.xo), c.expected, 1e-6);
  }
  EXPECT_EQ(weibullCdf(40.0f, 120.0f, 2.0f, 50.0f), 0.0f);
  EXPECT_EQ(weibullCdf(50.0f, 120.0f, 2.0f, 50.0f), 0.0f);
}

TEST(WeibullQuantile, ValuesAndInverse) {
  const WeibullCase cases[] = {
      {0.05f, 120.0f, 2.0f, 0.0f, 27.17763},
      {0.5f, 120.0f, 2.0f, 50.0f, 108.2788},
      {0.632f, 120.0f, 3.5f, 20.0f, 119.9906},
      {0.999f, 1000.0f, 0.8f, -5.0f, 11249.8117988},
  };
  for (const WeibullCase& c : cases) {
    SCOPED_TRACE(c.first);
    const float x = weibullQuantile(c.first, c.scale, c.shape, c.xo);
    expectRelative(x, c.expected, 1e-6);
    EXPECT_NEAR(weibullCdf(x, c.scale, c.shape, c.xo), c.first, 1e-6);
  }
}

}  // namespace
}  // namespace velmora
