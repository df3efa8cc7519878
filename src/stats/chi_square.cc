// P(a, x) by its power series below x = a + 1 and Q(a, x) by its continued
// fraction above, evaluated with the modified Lentz method (Abramowitz and
// Stegun 6.5.29 and 6.5.31; the arrangement of Press et al., Numerical
// Recipes, 2nd ed., section 6.2). Both share the factor
// x^a e^-x / Gamma(a), taken in logs.
//
// The chi-square quantile starts from the Wilson-Hilferty cube-root normal
// approximation (from the small-x series where that falls at or below 0) and
// is refined by Newton's method on ln x, inside a bracket that bisection
// keeps when a Newton step would leave it.
#include "stats/chi_square.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/standard_normal.h"

namespace velmora::stats {
namespace {

constexpr double kEpsilon = 1e-16;
// Smallest magnitude a Lentz denominator may take before it is replaced.
constexpr double kTiny = 1e-300;
// The terms of both expansions fall off like exp(-k^2 / 2a) once past the
// peak near k = sqrt(a); 40 sqrt(a) terms (plus a floor for small a) reach
// far beyond double-precision rounding.
int termCap(double a) { return 200 + static_cast<int>(40 * std::sqrt(a)); }
// Beyond this many degrees of freedom the shared factor loses digits to the
// cancellation of its large terms, while the Wilson-Hilferty quantile is
// already exact to better than 1e-9 relative: it is used as it is.
constexpr double kWilsonHilfertyOnlyDf = 2e6;
// Each pass either takes a Newton step or halves the bracket; 200 passes
// halve any bracket of ln x below rounding.
constexpr int kMaxQuantilePasses = 200;

double logPrefactor(double a, double x) { return a * std::log(x) - x - std::lgamma(a); }

// The series' sum, P(a, x) without the shared factor.
double seriesSum(double a, double x) {
  double term = 1 / a, sum = term;
  const int cap = termCap(a);
  for (int n = 1; n <= cap; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::abs(term) < std::abs(sum) * kEpsilon) break;
  }
  return sum;
}

double seriesP(double a, double x) { return seriesSum(a, x) * std::exp(logPrefactor(a, x)); }

// The continued fraction's value, Q(a, x) without the shared factor.
double fractionValue(double a, double x) {
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  const int cap = termCap(a);
  for (int i = 1; i <= cap; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::abs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::abs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::abs(delta - 1) < kEpsilon) break;
  }
  return h;
}

double fractionQ(double a, double x) { return std::exp(logPrefactor(a, x)) * fractionValue(a, x); }

}  // namespace

double regularizedGammaP(double a, double x) {
  if (!(a > 0) || !(x >= 0)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return 0;
  if (std::isinf(x)) return 1;
  return x < a + 1 ? seriesP(a, x) : 1 - fractionQ(a, x);
}

double regularizedGammaQ(double a, double x) {
  if (!(a > 0) || !(x >= 0)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return 1;
  if (std::isinf(x)) return 0;
  return x < a + 1 ? 1 - seriesP(a, x) : fractionQ(a, x);
}

double logRegularizedGammaP(double a, double x) {
  if (!(a > 0) || !(x >= 0)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return 0;
  return x < a + 1 ? std::log(seriesSum(a, x)) + logPrefactor(a, x) : std::log1p(-fractionQ(a, x));
}

double logRegularizedGammaQ(double a, double x) {
  if (!(a > 0) || !(x >= 0)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return 0;
  if (std::isinf(x)) return -std::numeric_limits<double>::infinity();
  return x < a + 1 ? std::log1p(-seriesP(a, x)) : std::log(fractionValue(a, x)) + logPrefactor(a, x);
}

double chiSquareQuantile(double p, double df) {
  if (!(df > 0) || !(p >= 0) || !(p < 1)) return std::numeric_limits<double>::quiet_NaN();
  if (p == 0) return 0;
  const double a = df / 2;
  const double z = normalQuantile(p);
  const double v = 2 / (9 * df);
  const double cube = 1 - v + z * std::sqrt(v);
  double x = df * cube * cube * cube;
  if (df > kWilsonHilfertyOnlyDf && x > 0) return x;
  // Small x: P(a, x/2) ~ (x/2)^a / Gamma(a + 1).
  if (!(x > 0)) x = 2 * std::exp((std::log(p) + std::lgamma(a + 1)) / a);

  // The tail that is below one half is matched, so that its digits count.
  const bool upper = p > 0.5;
  const double target = upper ? 1 - p : p;
  auto residual = [&](double u) {
    const double half = std::exp(u) / 2;
    return upper ? target - regularizedGammaQ(a, half) : regularizedGammaP(a, half) - target;
  };
  // The residual rises with u = ln x; bracket the root outwards.
  double u = std::log(x);
  double lo = u - 1, hi = u + 1;
  for (int k = 0; k < kMaxQuantilePasses && residual(lo) > 0; ++k) lo -= 2 * (k + 1);
  for (int k = 0; k < kMaxQuantilePasses && residual(hi) < 0; ++k) hi += 2 * (k + 1);
  for (int pass = 0; pass < kMaxQuantilePasses; ++pass) {
    const double r = residual(u);
    if (r == 0) break;
    if (r < 0) lo = u;
    else hi = u;
    // d/du of P(a, e^u / 2) is (x/2)^a e^(-x/2) / Gamma(a).
    const double half = std::exp(u) / 2;
    const double slope = std::exp(logPrefactor(a, half));
    double next = u - r / slope;
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    const bool settled = std::abs(next - u) <= 1e-14 * std::max(1.0, std::abs(u));
    u = next;
    if (settled) break;
  }
  return std::exp(u);
}

}  // namespace velmora::stats
