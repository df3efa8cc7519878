#include "analysis/regression_sums.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "analysis/stat_library.h"

namespace velmora {
namespace {

using Extended = long double;

constexpr int16_t kNormalCode = 1;
constexpr int16_t kLognormalCode = 2;
constexpr int16_t kWeibullCode = 3;

// Rounding Sxx and Sx to single moves n Sxx - Sx^2 by up to 1.5 FLT_EPSILON
// n Sxx (half an ulp of n Sxx plus one of Sx^2 <= n Sxx). A spread within that
// bound cannot be told from zero: the points have one x (or one y).
constexpr Extended kSpreadNoise = 2.0L * FLT_EPSILON;

bool hasSpread(Extended nSquares, Extended sumSquared) {
  const Extended spread = nSquares - sumSquared;
  return spread > kSpreadNoise * std::fabs(nSquares);
}

}  // namespace

PaperOrdinates paperOrdinates(std::span<const float> pointRanks, int16_t n, int16_t distCode) {
  PaperOrdinates ordinates;
  if (distCode != kNormalCode && distCode != kLognormalCode && distCode != kWeibullCode) {
    return ordinates;
  }
  ordinates.distCode = distCode;
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::max<int16_t>(n, 0)), pointRanks.size());
  ordinates.y.reserve(count);
  for (float F : pointRanks.first(count)) {
    const Extended y = distCode == kWeibullCode ? std::log(-std::log(1.0L - F))
                                                : static_cast<Extended>(normalQuantile(F));
    ordinates.y.push_back(y);
    ordinates.sy += y;
    ordinates.syy += y * y;
  }
  return ordinates;
}

RegressionSums regressionSums(std::span<const float> pointValues, float xo,
                              const PaperOrdinates& ordinates) {
  RegressionSums result;
  if (ordinates.distCode == 0) return result;
  const std::size_t count = std::min(pointValues.size(), ordinates.y.size());
  Extended sy = ordinates.sy, syy = ordinates.syy;
  if (count < ordinates.y.size()) {
    // Fewer values than ordinates: the y sums over the first count points.
    sy = 0;
    syy = 0;
    for (std::size_t j = 0; j < count; ++j) {
      sy += ordinates.y[j];
      syy += ordinates.y[j] * ordinates.y[j];
    }
  }
  // Each sum in its own order as a single pass over the points would take it.
  Extended sx = 0, sxx = 0, sxy = 0;
  for (std::size_t j = 0; j < count; ++j) {
    const Extended y = ordinates.y[j];
    const Extended x = ordinates.distCode == kNormalCode
                           ? static_cast<Extended>(pointValues[j])
                           : std::log(static_cast<Extended>(pointValues[j]) - xo);
    sx += x;
    sxy += x * y;
    sxx += x * x;
  }
  result.Sx = static_cast<float>(sx);
  result.Sxx = static_cast<float>(sxx);
  result.Sy = static_cast<float>(sy);
  result.Syy = static_cast<float>(syy);
  result.Sxy = static_cast<float>(sxy);
  return result;
}

RegressionSums regressionSums(std::span<const float> pointValues, float xo,
                              std::span<const float> pointRanks, int16_t n, int16_t distCode) {
  const std::size_t count = std::min(static_cast<std::size_t>(std::max<int16_t>(n, 0)),
                                     pointValues.size());
  return regressionSums(pointValues, xo,
                        paperOrdinates(pointRanks, static_cast<int16_t>(count), distCode));
}

std::optional<float> correlationCoefficient(const RegressionSums& s, int16_t n) {
  if (n < 2) return std::nullopt;
  const Extended count = n;
  const Extended sx = s.Sx, sy = s.Sy;
  const Extended nSxx = count * s.Sxx, nSyy = count * s.Syy;
  if (!hasSpread(nSxx, sx * sx) || !hasSpread(nSyy, sy * sy)) return std::nullopt;
  const Extended radicand = (nSxx - sx * sx) * (nSyy - sy * sy);
  const Extended cc = (count * s.Sxy - sx * sy) / std::sqrt(radicand);
  if (!std::isfinite(cc)) return std::nullopt;
  // Rounding in the single sums can carry a perfect fit a few units past 1
  // (two points give 1.000003); a correlation never exceeds 1 in magnitude.
  return static_cast<float>(std::clamp(cc, Extended(-1), Extended(1)));
}

}  // namespace velmora
