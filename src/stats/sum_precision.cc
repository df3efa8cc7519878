#include "stats/sum_precision.h"

#include <cmath>
#include <vector>

#include "stats/extended.h"

namespace velmora {
namespace {

// Unit roundoff of a single: each sum is rounded once, a product of two
// sums carries two roundings.
constexpr Extended kSingleRounding = 0x1p-24L;

// |error| of n A - B C against the centred value, from the roundings of A, B and C.
Extended centredError(Extended nA, Extended b, Extended c) {
  return kSingleRounding * (std::fabs(nA) + 2 * std::fabs(b * c));
}

}  // namespace

bool roundingIsHarmless(const RegressionSums& s, int16_t n) {
  const Extended count = n;
  const Extended cxx = count * s.Sxx - static_cast<Extended>(s.Sx) * s.Sx;
  const Extended cxy = count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy;
  const Extended limit = kCentredSumTolerance / 10;
  return centredError(count * s.Sxx, s.Sx, s.Sx) <= limit * std::fabs(cxx) &&
         centredError(count * s.Sxy, s.Sx, s.Sy) <= limit * std::fabs(cxy);
}

bool centredSumsAgree(const RegressionSums& s, std::span<const float> values, float xo,
                      std::span<const double> y, LifeScale scale) {
  const size_t n = std::min(values.size(), y.size());
  if (n < 2) return true;
  // Two passes about the means: the centred sums without cancellation.
  std::vector<double> x(n);
  double meanX = 0, meanY = 0;
  for (size_t j = 0; j < n; ++j) {
    x[j] = scale.logValues ? std::log(static_cast<double>(values[j]) - xo) : values[j];
    meanX += x[j];
    meanY += y[j];
  }
  meanX /= static_cast<double>(n);
  meanY /= static_cast<double>(n);
  double cxx = 0, cxy = 0;
  for (size_t j = 0; j < n; ++j) {
    const double dx = x[j] - meanX;
    cxx += dx * dx;
    cxy += dx * (y[j] - meanY);
  }
  // The single sums' centred forms, as the correlation takes them, over n.
  const Extended count = static_cast<Extended>(n);
  const Extended singleCxx = (count * s.Sxx - static_cast<Extended>(s.Sx) * s.Sx) / count;
  const Extended singleCxy = (count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy) / count;
  auto agrees = [](Extended single, double exact) {
    return std::fabs(single - exact) <= kCentredSumTolerance * std::fabs(exact);
  };
  return agrees(singleCxx, cxx) && agrees(singleCxy, cxy);
}

}  // namespace velmora
