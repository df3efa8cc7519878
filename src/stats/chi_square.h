// The regularised incomplete gamma function and the chi-square quantile.
#pragma once

namespace velmora::stats {

// P(a, x) = gamma(a, x) / Gamma(a), the lower tail, for a > 0 and x >= 0.
double regularizedGammaP(double a, double x);
// Q(a, x) = 1 - P(a, x), computed directly so that small upper tails keep
// their digits.
double regularizedGammaQ(double a, double x);
// ln P(a, x) and ln Q(a, x), also where the tail itself would underflow.
double logRegularizedGammaP(double a, double x);
double logRegularizedGammaQ(double a, double x);
// The x with P(chi-square with df degrees of freedom <= x) = p, as R's
// qchisq(p, df); df > 0, 0 <= p < 1. NaN for arguments outside.
double chiSquareQuantile(double p, double df);

}  // namespace velmora::stats
