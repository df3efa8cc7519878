#include "stats/sum_precision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "stats/extended.h"

namespace velmora {
namespace {

// Unit roundoff of a single: each sum is rounded to single once.
constexpr Extended kSingleRounding = 0x1p-24L;
// Per term of a sum in the extended format: the roundings of its additions
// and of the term itself (a logarithm, a product), each within 2^-64 of it.
constexpr Extended kExtendedRounding = 0x1p-63L;
// The bounds take the singles for the exact sums they were rounded from; a
// relative slack covers the difference, a few units of 2^-24.
constexpr Extended kSlack = 1.0001L;

// Bounds on the distance of each single sum from the exact sum of its terms.
struct SumErrors {
  Extended sx = 0, sxx = 0, sy = 0, syy = 0, sxy = 0;
};

SumErrors sumErrors(const RegressionSums& s, Extended n) {
  const Extended perTerm = (n + 4) * kExtendedRounding;
  // The sums of the terms' magnitudes, by Cauchy-Schwarz from the squares:
  // sum |x| <= sqrt(n Sxx), sum |x y| <= sqrt(Sxx Syy).
  const Extended sxx = std::fabs(static_cast<Extended>(s.Sxx));
  const Extended syy = std::fabs(static_cast<Extended>(s.Syy));
  auto error = [&](float sum, Extended size) {
    return kSlack * (kSingleRounding * std::fabs(static_cast<Extended>(sum)) + perTerm * size);
  };
  return SumErrors{error(s.Sx, std::sqrt(n * sxx)), error(s.Sxx, sxx), error(s.Sy, std::sqrt(n * syy)),
                   error(s.Syy, syy), error(s.Sxy, std::sqrt(sxx * syy))};
}

// |error| of n A - B C, taken from the singles in the extended format as the
// correlation takes it, against the same form of the exact sums: the sums'
// errors eA, eB, eC carried through, and the extended format's own rounding.
Extended centredError(Extended n, float a, Extended eA, float b, Extended eB, float c, Extended eC) {
  const Extended bc = std::fabs(static_cast<Extended>(b) * c);
  return n * eA + std::fabs(static_cast<Extended>(b)) * eC + std::fabs(static_cast<Extended>(c)) * eB +
         eB * eC + kExtendedRounding * (n * std::fabs(static_cast<Extended>(a)) + bc);
}

// The centred sums n Sxx - Sx^2, n Syy - Sy^2 and n Sxy - Sx Sy of the singles
// and bounds on their errors.
struct CentredForms {
  Extended xx = 0, yy = 0, xy = 0;
  Extended errorXx = 0, errorYy = 0, errorXy = 0;
};

CentredForms centredForms(const RegressionSums& s, int16_t n) {
  const Extended count = n;
  const SumErrors e = sumErrors(s, count);
  CentredForms f;
  f.xx = count * s.Sxx - static_cast<Extended>(s.Sx) * s.Sx;
  f.yy = count * s.Syy - static_cast<Extended>(s.Sy) * s.Sy;
  f.xy = count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy;
  f.errorXx = centredError(count, s.Sxx, e.sxx, s.Sx, e.sx, s.Sx, e.sx);
  f.errorYy = centredError(count, s.Syy, e.syy, s.Sy, e.sy, s.Sy, e.sy);
  f.errorXy = centredError(count, s.Sxy, e.sxy, s.Sx, e.sx, s.Sy, e.sy);
  return f;
}

// The centred sums of the points in double precision, over n: two passes
// about the means, without cancellation.
struct CentredSums {
  double xx = 0, yy = 0, xy = 0;
};

CentredSums doubleCentredSums(std::span<const float> values, float xo, std::span<const double> y,
                              LifeScale scale) {
  const size_t n = std::min(values.size(), y.size());
  std::vector<double> x(n);
  double meanX = 0, meanY = 0;
  for (size_t j = 0; j < n; ++j) {
    x[j] = scale.logValues ? std::log(static_cast<double>(values[j]) - xo) : values[j];
    meanX += x[j];
    meanY += y[j];
  }
  meanX /= static_cast<double>(n);
  meanY /= static_cast<double>(n);
  CentredSums c;
  for (size_t j = 0; j < n; ++j) {
    const double dx = x[j] - meanX;
    const double dy = y[j] - meanY;
    c.xx += dx * dx;
    c.yy += dy * dy;
    c.xy += dx * dy;
  }
  return c;
}

}  // namespace

bool roundingIsHarmless(const RegressionSums& s, int16_t n) {
  const CentredForms f = centredForms(s, n);
  const Extended limit = kCentredSumTolerance / 10;
  return f.errorXx <= limit * std::fabs(f.xx) && f.errorXy <= limit * std::fabs(f.xy);
}

double correlationErrorBound(const RegressionSums& s, int16_t n) {
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  const std::optional<float> cc = correlationCoefficient(s, n);
  if (!cc) return kUnbounded;
  const CentredForms f = centredForms(s, n);
  const Extended lowXx = f.xx - f.errorXx, lowYy = f.yy - f.errorYy;
  if (!(lowXx > 0 && lowYy > 0)) return kUnbounded;
  // cc = Cxy / sqrt(Cxx Cyy) rises with Cxy and, for Cxy of either sign,
  // moves away from zero as Cxx Cyy falls: its extremes over the box of
  // exact centred sums lie at the box's corners.
  const Extended largest = 1 / std::sqrt(lowXx * lowYy);
  const Extended smallest = 1 / std::sqrt((f.xx + f.errorXx) * (f.yy + f.errorYy));
  const Extended lowXy = f.xy - f.errorXy, highXy = f.xy + f.errorXy;
  const Extended low = std::clamp(lowXy * (lowXy >= 0 ? smallest : largest), Extended(-1), Extended(1));
  const Extended high = std::clamp(highXy * (highXy >= 0 ? largest : smallest), Extended(-1), Extended(1));
  // The cc itself: the extended quotient and root, rounded to single (half a
  // unit of 2^-24 below 1), with room to spare.
  const Extended own = 2 * kSingleRounding;
  const Extended bound =
      std::max(static_cast<Extended>(*cc) - low, high - static_cast<Extended>(*cc)) + own;
  return std::isfinite(bound) ? static_cast<double>(bound) : kUnbounded;
}

bool roundingBoundsClear(const RegressionSums& s, int16_t n) {
  if (!correlationCoefficient(s, n)) return roundingIsHarmless(s, n);
  return roundingIsHarmless(s, n) && correlationErrorBound(s, n) <= kCorrelationTolerance;
}

bool centredSumsAgree(const RegressionSums& s, std::span<const float> values, float xo,
                      std::span<const double> y, LifeScale scale) {
  const size_t n = std::min(values.size(), y.size());
  if (n < 2) return true;
  const CentredSums exact = doubleCentredSums(values, xo, y, scale);
  // The single sums' centred forms, as the correlation takes them, over n.
  const Extended count = static_cast<Extended>(n);
  const Extended singleCxx = (count * s.Sxx - static_cast<Extended>(s.Sx) * s.Sx) / count;
  const Extended singleCxy = (count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy) / count;
  auto agrees = [](Extended single, double value) {
    return std::fabs(single - value) <= kCentredSumTolerance * std::fabs(value);
  };
  return agrees(singleCxx, exact.xx) && agrees(singleCxy, exact.xy);
}

std::optional<double> doubleCorrelation(std::span<const float> values, float xo, std::span<const double> y,
                                        LifeScale scale) {
  if (std::min(values.size(), y.size()) < 2) return std::nullopt;
  const CentredSums c = doubleCentredSums(values, xo, y, scale);
  if (!(c.xx > 0 && c.yy > 0)) return std::nullopt;
  return std::clamp(c.xy / std::sqrt(c.xx * c.yy), -1.0, 1.0);
}

bool sumsKeepDigits(const RegressionSums& s, std::span<const float> values, float xo,
                    std::span<const double> y, LifeScale scale) {
  const size_t points = std::min(values.size(), y.size());
  if (points < 2) return true;
  const auto n = static_cast<int16_t>(points);
  // An undefined cc prints as such and draws no line.
  const std::optional<float> cc = correlationCoefficient(s, n);
  if (!cc) return true;
  // The bounds are on the distance from the exact sums; the double sums lie
  // within about 2^-52 times the condition of the centred sums of those,
  // far inside the tolerance wherever the bounds clear the singles.
  if (roundingBoundsClear(s, n)) return true;
  if (!centredSumsAgree(s, values, xo, y, scale)) return false;
  const std::optional<double> exact = doubleCorrelation(values, xo, y, scale);
  return exact && std::fabs(static_cast<double>(*cc) - *exact) <= kCorrelationTolerance;
}

}  // namespace velmora
