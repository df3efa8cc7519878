#include "stats/regression_sums.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tuple>
#include <utility>

#include "stats/extended.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {

// Rounding Sxx and Sx to single moves n Sxx - Sx^2 by up to 1.5 FLT_EPSILON
// n Sxx (half an ulp of n Sxx plus one of Sx^2 <= n Sxx). A spread within that
// bound cannot be told from zero: the points have one x (or one y).
constexpr Extended kSpreadNoise = 2.0L * FLT_EPSILON;

bool hasSpread(Extended nSquares, Extended sumSquared) {
  const Extended spread = nSquares - sumSquared;
  return spread > kSpreadNoise * std::fabs(nSquares);
}

// The sums of x, x^2 and x y in the extended format, not yet rounded.
struct AbscissaSums {
  Extended sx = 0, sxx = 0, sxy = 0;
};

// x = ln(value - xo) by logl, each sum in the order of the points.
AbscissaSums exactLogSums(std::span<const float> values, float xo, std::span<const Extended> y) {
  AbscissaSums sums;
  for (std::size_t j = 0; j < values.size(); ++j) {
    const Extended x = std::log(static_cast<Extended>(values[j]) - xo);
    sums.sx += x;
    sums.sxy += x * y[j];
    sums.sxx += x * x;
  }
  return sums;
}

// A bound on the error of ln(value - xo) taken in double precision, per unit
// of |x| + 1: four times the (|x| + 1) 2^-52 of the double difference and
// logarithm against logl of the extended difference.
constexpr double kLogError = 0x1p-50;
// Twice the rounding of a product or an addition in double precision; the
// extended format's rounding of the logl sums is 2^11 times smaller still.
constexpr double kDoubleRounding = 0x1p-52;

// A bound on ln(-ln(1 - F)) in double against logl's, per unit of |y| + 1:
// four times the 2^-52 (|y| + 1) of log's relative error on -ln(1 - F) (1 - F
// is exact) carried into y, and of the second logarithm. Over every single F
// from 2^-29 to 1 the distance is at most half of 2^-52 (|y| + 1).
constexpr double kOrdinateError = 0x1p-50;

// Whether every extended sum within `error` of `sum` rounds to the single
// `sum` rounds to.
bool roundsAlike(double sum, double error) {
  return static_cast<float>(static_cast<Extended>(sum) - error) ==
         static_cast<float>(static_cast<Extended>(sum) + error);
}

// The singles of exactLogSums, bit for bit, where they can be told from sums
// in double precision: those stay within a bound of the logl sums (the
// logarithms' error, the ordinates' error against the extended ordinates,
// the products rounded to double, and the rounding of each addition, at
// most the unit of the sum of the magnitudes so far), and where every sum
// within the bound rounds to one single, the single is the one the logl sum
// rounds to (the rounding being monotone). nullopt where a bound leaves two
// singles open (or a difference is not positive); the logl sums decide then.
std::optional<RegressionSums> fastLogSums(std::span<const float> values, float xo,
                                          const PaperOrdinates& ordinates) {
  const std::span<const double> y = ordinates.y;
  // The loop keeps the sums and the sums of magnitudes the bounds are made
  // of; each term's bound is linear in them (below).
  double sx = 0, sxx = 0, sxy = 0, sizeX = 0, sizeProducts = 0, sizeY = 0;
  for (std::size_t j = 0; j < values.size(); ++j) {
    const double difference = static_cast<double>(values[j]) - static_cast<double>(xo);
    if (!(difference > 0 && difference <= DBL_MAX)) return std::nullopt;
    const double x = std::log(difference);
    const double product = x * y[j];
    sx += x;
    sxx += x * x;
    sxy += product;
    sizeX += std::fabs(x);
    sizeProducts += std::fabs(product);
    sizeY += std::fabs(y[j]);
  }
  // Per term, with e = (|x| + 1) kLogError the logarithm's error and
  // ey = (|y| + 1) k the ordinate's (k = 0 on the normal scale, where the
  // ordinate is exact): e in x, (2|x| + e) e in x^2 and (|y| + ey) e + |x| ey
  // in x y; summed over the terms, in the sums above.
  const double n = static_cast<double>(values.size());
  const double k = ordinates.scale.extremeValue() ? kOrdinateError : 0.0;
  const double e = kLogError;
  const double termError = e * (sizeX + n);
  const double squareError = 2 * e * (sxx + sizeX) + e * e * (sxx + 2 * sizeX + n);
  const double productError =
      e * (sizeProducts + sizeY + k * (sizeProducts + sizeX + sizeY + n)) + k * (sizeProducts + sizeX);
  const double rounding = (n + 2) * kDoubleRounding;
  if (!std::isfinite(sizeProducts) || !roundsAlike(sx, 2 * (termError + rounding * sizeX)) ||
      !roundsAlike(sxx, 2 * (squareError + rounding * sxx)) ||
      !roundsAlike(sxy, 2 * (productError + rounding * sizeProducts))) {
    return std::nullopt;
  }
  RegressionSums sums;
  sums.Sx = static_cast<float>(sx);
  sums.Sxx = static_cast<float>(sxx);
  sums.Sxy = static_cast<float>(sxy);
  return sums;
}

// Below this F, 1 - F (F a single) is no longer exact in double; its
// ordinate is taken in the extended format.
constexpr float kExactComplementFloor = 0x1p-29f;

// The ordinate of F in double, within ordinateError of the extended one.
double doubleOrdinate(float F, LifeScale scale) {
  if (!scale.extremeValue()) return screenNormalQuantile(F);
  if (F >= kExactComplementFloor) {
    const double y = std::log(-std::log(1.0 - static_cast<double>(F)));
    if (std::isfinite(y)) return y;
  }
  return static_cast<double>(extendedOrdinate(F, scale));
}

// The singles of the extended sums of y and y^2 over the first `count`
// ordinates, from the double sums where the bound settles them.
std::pair<float, float> ordinateSums(const PaperOrdinates& ordinates, std::size_t count) {
  double sy = 0, syy = 0, termError = 0, squareError = 0, size = 0, squares = 0;
  for (std::size_t j = 0; j < count; ++j) {
    const double y = ordinates.y[j];
    const double error = ordinateError(ordinates, y);
    sy += y;
    syy += y * y;
    termError += error;
    squareError += (2 * std::fabs(y) + error) * error;
    size += std::fabs(y);
    squares += y * y;
  }
  const double rounding = static_cast<double>(count + 2) * kDoubleRounding;
  if (std::isfinite(sy) && std::isfinite(syy) && roundsAlike(sy, 2 * (termError + rounding * size)) &&
      roundsAlike(syy, 2 * (squareError + rounding * squares))) {
    return {static_cast<float>(sy), static_cast<float>(syy)};
  }
  Extended exactSy = 0, exactSyy = 0;
  for (std::size_t j = 0; j < count; ++j) {
    const Extended y = extendedOrdinate(ordinates.ranks[j], ordinates.scale);
    exactSy += y;
    exactSyy += y * y;
  }
  return {static_cast<float>(exactSy), static_cast<float>(exactSyy)};
}

}  // namespace

long double extendedOrdinate(float F, LifeScale scale) {
  return scale.extremeValue() ? std::log(-std::log(1.0L - F))
                              : static_cast<Extended>(screenNormalQuantile(F));
}

double ordinateError(const PaperOrdinates& ordinates, double y) {
  return ordinates.scale.extremeValue() ? (std::fabs(y) + 1) * kOrdinateError : 0.0;
}

float singleOrdinate(const PaperOrdinates& ordinates, std::size_t j) {
  const double y = ordinates.y[j];
  const double error = ordinateError(ordinates, y);
  if (std::isfinite(y) && roundsAlike(y, error)) return static_cast<float>(y);
  return static_cast<float>(extendedOrdinate(ordinates.ranks[j], ordinates.scale));
}

float singleLogDifference(float value, float xo) {
  const double difference = static_cast<double>(value) - static_cast<double>(xo);
  if (difference > 0 && difference <= DBL_MAX) {
    const double x = std::log(difference);
    if (roundsAlike(x, (std::fabs(x) + 1) * kLogError)) return static_cast<float>(x);
  }
  return static_cast<float>(std::log(static_cast<Extended>(value) - xo));
}

PaperOrdinates paperOrdinates(std::span<const float> pointRanks, int16_t n, LifeScale scale) {
  PaperOrdinates ordinates;
  ordinates.scale = scale;
  const std::size_t count = std::min(static_cast<std::size_t>(std::max<int16_t>(n, 0)), pointRanks.size());
  ordinates.ranks.assign(pointRanks.begin(), pointRanks.begin() + static_cast<std::ptrdiff_t>(count));
  ordinates.y.reserve(count);
  for (float F : ordinates.ranks) ordinates.y.push_back(doubleOrdinate(F, scale));
  std::tie(ordinates.Sy, ordinates.Syy) = ordinateSums(ordinates, count);
  return ordinates;
}

RegressionSums regressionSums(std::span<const float> pointValues, float xo,
                              const PaperOrdinates& ordinates) {
  RegressionSums result;
  const std::size_t count = std::min(pointValues.size(), ordinates.y.size());
  if (count < ordinates.y.size()) {
    // Fewer values than ordinates: the y sums over the first count points.
    PaperOrdinates first = ordinates;
    first.ranks.resize(count);
    first.y.resize(count);
    std::tie(first.Sy, first.Syy) = ordinateSums(first, count);
    return regressionSums(pointValues, xo, first);
  }
  result.Sy = ordinates.Sy;
  result.Syy = ordinates.Syy;
  const std::span<const float> values = pointValues.first(count);
  if (ordinates.scale.logValues) {
    if (const std::optional<RegressionSums> fast = fastLogSums(values, xo, ordinates)) {
      result.Sx = fast->Sx;
      result.Sxx = fast->Sxx;
      result.Sxy = fast->Sxy;
      return result;
    }
  }
  std::vector<Extended> y;
  y.reserve(count);
  for (std::size_t j = 0; j < count; ++j) {
    // On the normal scale the double ordinate is the single itself.
    y.push_back(ordinates.scale.extremeValue() ? extendedOrdinate(ordinates.ranks[j], ordinates.scale)
                                               : static_cast<Extended>(ordinates.y[j]));
  }
  // Each sum in its own order as a single pass over the points would take it.
  AbscissaSums sums;
  if (!ordinates.scale.logValues) {
    for (std::size_t j = 0; j < count; ++j) {
      const Extended x = values[j];
      sums.sx += x;
      sums.sxy += x * y[j];
      sums.sxx += x * x;
    }
  } else {
    sums = exactLogSums(values, xo, y);
  }
  result.Sx = static_cast<float>(sums.sx);
  result.Sxx = static_cast<float>(sums.sxx);
  result.Sxy = static_cast<float>(sums.sxy);
  return result;
}

RegressionSums regressionSums(std::span<const float> pointValues, float xo,
                              std::span<const float> pointRanks, int16_t n, LifeScale scale) {
  const std::size_t count = std::min(static_cast<std::size_t>(std::max<int16_t>(n, 0)), pointValues.size());
  return regressionSums(pointValues, xo, paperOrdinates(pointRanks, static_cast<int16_t>(count), scale));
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
