// The distribution functions come from erfc (C99), whose tails keep their
// relative accuracy; the normal quantile is the engine's double one.
#include "distribution_functions.h"

#include <cmath>
#include <limits>

#include "stats/standard_normal.h"

namespace velmora::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// 1 / sqrt(2): Phi(z) = erfc(-z / sqrt(2)) / 2.
constexpr double kInverseSqrt2 = 0.70710678118654752440;

double standardCdf(double z) { return 0.5 * std::erfc(-z * kInverseSqrt2); }
double standardSurvival(double z) { return 0.5 * std::erfc(z * kInverseSqrt2); }

}  // namespace

double cdf(const FittedDistribution& d, double x) {
  if (std::isnan(x)) return kNaN;
  switch (d.family) {
    case Family::Normal: return standardCdf((x - d.mu) / d.sigma);
    case Family::Lognormal: return x <= d.xo ? 0.0 : standardCdf((std::log(x - d.xo) - d.mu) / d.sigma);
    case Family::Weibull:
      return x <= d.xo ? 0.0 : -std::expm1(-std::exp((std::log(x - d.xo) - d.mu) / d.sigma));
  }
  return kNaN;
}

double survival(const FittedDistribution& d, double x) {
  if (std::isnan(x)) return kNaN;
  switch (d.family) {
    case Family::Normal: return standardSurvival((x - d.mu) / d.sigma);
    case Family::Lognormal:
      return x <= d.xo ? 1.0 : standardSurvival((std::log(x - d.xo) - d.mu) / d.sigma);
    case Family::Weibull:
      return x <= d.xo ? 1.0 : std::exp(-std::exp((std::log(x - d.xo) - d.mu) / d.sigma));
  }
  return kNaN;
}

double quantile(const FittedDistribution& d, double p) {
  if (std::isnan(p) || p < 0 || p > 1) return kNaN;
  switch (d.family) {
    case Family::Normal: return d.mu + d.sigma * stats::normalQuantile(p);
    case Family::Lognormal: return d.xo + std::exp(d.mu + d.sigma * stats::normalQuantile(p));
    case Family::Weibull:
      // x - xo = exp(mu) (-ln(1 - p))^sigma, with log1p for small p.
      return p == 1 ? kInfinity : d.xo + std::exp(d.mu + d.sigma * std::log(-std::log1p(-p)));
  }
  return kNaN;
}

}  // namespace velmora::python
