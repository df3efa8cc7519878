// The fitted distributions of the Python module's Fit as functions of x and
// p, in double: the distribution function, the survival function and the
// quantile function of a Normal, a Lognormal above its location and a
// two-parameter Weibull above its location.
#pragma once

namespace velmora::python {

enum class Family { Normal, Lognormal, Weibull };

// A fitted distribution: Normal x ~ N(mu, sigma); Lognormal
// ln(x - xo) ~ N(mu, sigma); Weibull (x - xo) / exp(mu) with shape 1 / sigma.
struct FittedDistribution {
  Family family = Family::Weibull;
  double xo = 0;
  double mu = 0;
  double sigma = 1;
};

// P(X <= x); NaN for a NaN x.
double cdf(const FittedDistribution& d, double x);
// P(X > x), computed directly (not as 1 - cdf) so that small tails keep
// their digits.
double survival(const FittedDistribution& d, double x);
// The x with cdf(x) = p, for 0 <= p <= 1 (p = 0 gives the lower end, p = 1
// infinity); NaN outside.
double quantile(const FittedDistribution& d, double p);

}  // namespace velmora::python
