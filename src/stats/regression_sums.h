// The five sums of a least-squares line through the failure points on the
// probability paper of a distribution, and the correlation coefficient.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "stats/life_scale.h"

namespace velmora {

struct RegressionSums {
  float Sx = 0, Sxx = 0, Sy = 0, Syy = 0, Sxy = 0;
};

// Sums over points 1..n of x, x^2, y, y^2 and x*y, accumulated in the
// extended format and rounded to single once at the end. Coordinates by
// scale: Normal (x = value, y = screenNormalQuantile(F)), Lognormal (x = ln(value -
// xo), y = screenNormalQuantile(F)), Weibull (x = ln(value - xo), y = ln(-ln(1 -
// F))). REQUIRES: both spans hold n entries (fewer are summed if they do
// not) and, on a log scale, every value above xo.
RegressionSums regressionSums(std::span<const float> pointValues, float xo,
                              std::span<const float> pointRanks, int16_t n, LifeScale scale);

// What the sums, the plot points and the GRAPH fit share at every location:
// the points' ordinates y in double precision and the singles of their sums
// of y and y^2 as the extended format gives them. On the normal scale y is
// screenNormalQuantile(F), a single and so exact in double; on the extreme-value
// scale ln(-ln(1 - F)) in double lies within ordinateError(y) of the
// extended ordinate, which is taken again from the ranks wherever that
// bound leaves two singles open.
struct PaperOrdinates {
  LifeScale scale;
  std::vector<float> ranks;  // F of the points
  std::vector<double> y;
  float Sy = 0, Syy = 0;  // over all the points
};

// The ordinates of points 1..n (fewer if pointRanks holds fewer).
PaperOrdinates paperOrdinates(std::span<const float> pointRanks, int16_t n, LifeScale scale);

// The ordinate of F in the extended format, as the sums take it:
// ln(-ln(1 - F)) by logl on the extreme-value scale, screenNormalQuantile(F) on
// the normal scale.
long double extendedOrdinate(float F, LifeScale scale);

// A bound on the distance of the double ordinate y of `ordinates` from the
// extended one.
double ordinateError(const PaperOrdinates& ordinates, double y);

// The single of point j's ordinate, bit for bit the extended ordinate
// rounded to single. REQUIRES: j < ordinates.y.size().
float singleOrdinate(const PaperOrdinates& ordinates, std::size_t j);

// The single of ln(value - xo), bit for bit logl of the extended difference
// rounded to single.
float singleLogDifference(float value, float xo);

// The same sums as regressionSums over the points of `ordinates` (and as
// many values), bit for bit: a location search computes the ordinates once.
RegressionSums regressionSums(std::span<const float> pointValues, float xo,
                              const PaperOrdinates& ordinates);

// cc = (n Sxy - Sx Sy) / sqrt((n Sxx - Sx^2)(n Syy - Sy^2)), in the extended
// format, rounded to single. nullopt when the line is undefined: n < 2, or a
// factor under the root that is zero, negative, or no larger than the
// rounding of the single-precision sums (all x, or all y, equal).
std::optional<float> correlationCoefficient(const RegressionSums& s, int16_t n);

}  // namespace velmora
