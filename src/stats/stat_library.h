// Special functions of the fits, bounds and plots: gamma and beta, the
// standard normal distribution and the three-parameter Weibull distribution.
// Single-precision arguments and results; every step inside runs in the 80-bit
// extended format (long double). Pure functions; they never throw.
#pragma once

namespace velmora {

// Gamma of |a| by the series of 1/Gamma (Abramowitz and Stegun 6.1.34) with
// the recurrence down to [1, 2). gammaFn(0) is 0. Overflows the single range
// (infinity) from about a = 35.
float gammaFn(float a);

// Beta function Gamma(a) / Gamma(a + b) * Gamma(b); the three gamma values stay
// in the extended format, only the quotient is rounded.
float betaFn(float a, float b);

// Standard normal cumulative by Abramowitz and Stegun 26.2.19 (error near 1E-7).
float normalCdf(float z);

// Standard normal density exp(-z^2 / 2) / sqrt(2 pi).
float normalPdf(float z);

// The screens' standard normal quantile: the single-precision approximation
// of Odeh and Evans (1974), whose figures the paper fits, result screens and
// plots show, so it stays beside the exact double stats::normalQuantile
// (stats/standard_normal.h). Tail fractions at or below 6.1172108E-39 (and p
// at or beyond 0 and 1) are clamped, giving about -13.0 and +13.0.
float screenNormalQuantile(float p);

// Weibull cumulative fraction at x; scale is the 63.2 % point with the
// location xo included. 0 for x <= xo.
float weibullCdf(float x, float scale, float shape, float xo);

// Weibull value at the cumulative fraction F. REQUIRES: 0 < F < 1 (outside,
// the result is NaN or infinite; the callers check degenerate fits).
float weibullQuantile(float F, float scale, float shape, float xo);

}  // namespace velmora
