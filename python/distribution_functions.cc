// Normal quantile: M. J. Wichura (1988), "Algorithm AS 241: The percentage
// points of the normal distribution", Applied Statistics 37, 477-484, the
// PPND16 version (about 16 digits), as R's nmath qnorm.c uses it. The
// distribution functions come from erfc (C99), whose tails keep their
// relative accuracy.
#include "distribution_functions.h"

#include <array>
#include <cmath>
#include <limits>

namespace velmora::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// 1 / sqrt(2): Phi(z) = erfc(-z / sqrt(2)) / 2.
constexpr double kInverseSqrt2 = 0.70710678118654752440;
// AS 241's split points: |p - 0.5| <= 0.425 takes the central rational
// function; beyond it r = sqrt(-ln(min(p, 1 - p))) takes the intermediate
// one up to r = 5 and the tail one after.
constexpr double kCentralSplit = 0.425;
constexpr double kCentralSplitSquared = 0.180625;
constexpr double kTailSplit = 5.0;
constexpr double kIntermediateShift = 1.6;

// AS 241's coefficients, highest power first: numerator a and denominator
// b of the central region, c and d of the intermediate one, e and f of the
// tail (PPND16).
constexpr std::array<double, 8> kCentralA = {
    2509.0809287301226727, 33430.575583588128105, 67265.770927008700853, 45921.953931549871457,
    13731.693765509461125, 1971.5909503065514427, 133.14166789178437745, 3.387132872796366608};
constexpr std::array<double, 8> kCentralB = {
    5226.495278852545925,  28729.085735721942674, 39307.89580009271061,  21213.794301586595867,
    5394.1960214247511077, 687.1870074920579083,  42.313330701600911252, 1.0};
constexpr std::array<double, 8> kIntermediateC = {
    7.7454501427834140764e-4, 0.0227238449892691845833, 0.24178072517745061177, 1.27045825245236838258,
    3.64784832476320460504,   5.7694972214606914055,    4.6303378461565452959,  1.42343711074968357734};
constexpr std::array<double, 8> kIntermediateD = {
    1.05075007164441684324e-9, 5.475938084995344946e-4, 0.0151986665636164571966, 0.14810397642748007459,
    0.68976733498510000455,    1.6763848301838038494,   2.05319162663775882187,   1.0};
constexpr std::array<double, 8> kTailE = {
    2.01033439929228813265e-7, 2.71155556874348757815e-5, 0.0012426609473880784386, 0.026532189526576123093,
    0.29656057182850489123,    1.7848265399172913358,     5.4637849111641143699,    6.6579046435011037772};
constexpr std::array<double, 8> kTailF = {
    2.04426310338993978564e-15, 1.4215117583164458887e-7, 1.8463183175100546818e-5, 7.868691311456132591e-4,
    0.0148753612908506148525,   0.13692988092273580531,   0.59983220655588793769,   1.0};

// The polynomial with these coefficients at r (Horner; one pass per
// coefficient).
double polynomial(const std::array<double, 8>& coefficients, double r) {
  double sum = 0;
  for (const double c : coefficients) sum = sum * r + c;
  return sum;
}

double standardCdf(double z) { return 0.5 * std::erfc(-z * kInverseSqrt2); }
double standardSurvival(double z) { return 0.5 * std::erfc(z * kInverseSqrt2); }

}  // namespace

double standardNormalQuantile(double p) {
  if (std::isnan(p) || p < 0 || p > 1) return kNaN;
  if (p == 0) return -kInfinity;
  if (p == 1) return kInfinity;
  const double q = p - 0.5;
  if (std::fabs(q) <= kCentralSplit) {
    const double r = kCentralSplitSquared - q * q;
    return q * polynomial(kCentralA, r) / polynomial(kCentralB, r);
  }
  const double r = std::sqrt(-std::log(q < 0 ? p : 1 - p));
  const double value = r <= kTailSplit
                           ? polynomial(kIntermediateC, r - kIntermediateShift) /
                                 polynomial(kIntermediateD, r - kIntermediateShift)
                           : polynomial(kTailE, r - kTailSplit) / polynomial(kTailF, r - kTailSplit);
  return q < 0 ? -value : value;
}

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
    case Family::Normal: return d.mu + d.sigma * standardNormalQuantile(p);
    case Family::Lognormal: return d.xo + std::exp(d.mu + d.sigma * standardNormalQuantile(p));
    case Family::Weibull:
      // x - xo = exp(mu) (-ln(1 - p))^sigma, with log1p for small p.
      return p == 1 ? kInfinity : d.xo + std::exp(d.mu + d.sigma * std::log(-std::log1p(-p)));
  }
  return kNaN;
}

}  // namespace velmora::python
