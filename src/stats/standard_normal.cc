// Phi(z) = erfc(-z / sqrt 2) / 2, which keeps its relative accuracy in the
// lower tail; the upper tail by symmetry. Beyond z = 37 erfc underflows and
// ln Q(z) comes from the asymptotic series of Abramowitz and Stegun 26.2.12.
//
// The quantile starts from the rational approximation of Abramowitz and
// Stegun 26.2.23 (absolute error below 4.5e-4) and is refined by Halley's
// method on Phi(z) - p, which converges cubically: two passes reach double
// precision.
#include "stats/standard_normal.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace velmora::stats {
namespace {

// ln sqrt(2 pi).
constexpr double kLogSqrtTwoPi = 0.91893853320467274178;
// erfc(x / sqrt 2) is representable (not subnormal) below this z.
constexpr double kErfcTailStart = 37;
// Halley passes at most: from a start within 4.5e-4 the error is cubed each
// pass, so three reach rounding level and the rest is a safety margin.
constexpr int kMaxHalleyPasses = 8;

}  // namespace

double normalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

double normalLogDensity(double z) { return -0.5 * z * z - kLogSqrtTwoPi; }

double normalLogSurvival(double z) {
  if (z < kErfcTailStart) return std::log(0.5 * std::erfc(z / std::numbers::sqrt2));
  // Q(z) = phi(z) / z * (1 - 1/z^2 + 3/z^4 - 15/z^6 + ...), exact to double
  // precision this far out.
  const double w = 1 / (z * z);
  const double series = 1 - w * (1 - 3 * w * (1 - 5 * w));
  return normalLogDensity(z) - std::log(z) + std::log(series);
}

double normalQuantile(double p) {
  if (std::isnan(p) || p < 0 || p > 1) return std::numeric_limits<double>::quiet_NaN();
  if (p == 0) return -std::numeric_limits<double>::infinity();
  if (p == 1) return std::numeric_limits<double>::infinity();
  // A&S 26.2.23 for the tail probability q = min(p, 1 - p).
  const double q = p < 0.5 ? p : 1 - p;
  const double t = std::sqrt(-2 * std::log(q));
  double z =
      t - (2.515517 + t * (0.802853 + t * 0.010328)) / (1 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
  if (p < 0.5) z = -z;
  for (int pass = 0; pass < kMaxHalleyPasses; ++pass) {
    // The residual in the smaller tail keeps its relative digits.
    const double residual = z < 0 ? normalCdf(z) - p : (1 - p) - normalCdf(-z);
    const double u = residual * std::exp(-normalLogDensity(z));
    const double step = u / (1 + z * u / 2);
    z -= step;
    if (std::abs(step) <= 1e-15 * std::max(1.0, std::abs(z))) break;
  }
  return z;
}

}  // namespace velmora::stats
