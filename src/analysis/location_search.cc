/*
 * Finds the location whose subtraction makes the failure points plot straightest, by trying ten
 * evenly spaced values below the smallest magnitude. The overload taking a distribution only
 * prepares the ordinates for the other, which correlates the points at each step and refines an
 * inner best step with a parabola. The sums stay in the returned grid, where sumsAt finds them
 * again.
 */
#include "analysis/location_search.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/sample_checks.h"
#include "model/program_state.h"
#include "stats/extended.h"
#include "stats/regression_sums.h"
#include "stats/sum_precision.h"

namespace velmora {
namespace {}  // namespace

// With x1 = 50, step 1 gives 0 and step 10 gives 45, so a positive x1 stays above the whole grid.
float gridLocation(float x1, int k) { return static_cast<float>(static_cast<Extended>(x1) * (k - 1) / 10); }

// With x1 = 10, k = 3 and ordinates 0.90, 0.96, 0.94, the steps are 1, 2, 3 and the vertex is
// -0.36 / -0.16 = 2.25, drawn toward the higher neighbour. Three equal ordinates give 0 / 0, which
// the finite test turns into u2.
float parabolaVertex(float x1, int k, float w1, float w2, float w3) {
  const float u1 = gridLocation(x1, k - 1);
  const float u2 = gridLocation(x1, k);
  const float u3 = gridLocation(x1, k + 1);
  const Extended a = static_cast<Extended>(w2) - w3;
  const Extended b = static_cast<Extended>(w3) - w1;
  const Extended c = static_cast<Extended>(w1) - w2;
  const Extended numerator = static_cast<Extended>(u1) * u1 * a + static_cast<Extended>(u2) * u2 * b +
                             static_cast<Extended>(u3) * u3 * c;
  const Extended denominator = 2 * (u1 * a + u2 * b + u3 * c);
  const float vertex = static_cast<float>(numerator / denominator);
  // With w2 the largest the vertex lies within half a step of u2; only the
  // rounding of nearly equal cc values can move it out of [u1, u3].
  if (!std::isfinite(vertex) || vertex < u1 || vertex > u3) return u2;
  return vertex;
}

LocationGrid searchLocation(const Sample& sample, Distribution distribution) {
  return searchLocation(
      sample, paperOrdinates(failureFractions(sample), failureCount(sample), lifeScale(distribution)));
}

LocationGrid searchLocation(const Sample& sample, const PaperOrdinates& ordinates) {
  LocationGrid grid;
  grid.x1 = std::fabs(sample.dataValues.front());
  const int16_t n = failureCount(sample);
  const std::span<const float> values = failureValues(sample);
  const std::span<const float> points = values.first(std::min<size_t>(n, values.size()));
  float best = 0;
  for (int k = 1; k <= kLocationSteps; ++k) {
    grid.xo[k - 1] = gridLocation(grid.x1, k);
    grid.sums[k - 1] = regressionSums(values, grid.xo[k - 1], ordinates);
    grid.cc[k - 1] = correlationCoefficient(grid.sums[k - 1], n);
    // A cc the screen prints as a number must not be rounding noise.
    if (!sumsKeepDigits(grid.sums[k - 1], points, grid.xo[k - 1], ordinates.y, ordinates.scale)) {
      grid.digitsLost = true;
    }
    if (grid.cc[k - 1] && *grid.cc[k - 1] > best) {
      best = *grid.cc[k - 1];
      grid.bestK = k;
    }
  }
  const int k = grid.bestK;
  if (k == 0) return grid;
  // An end step has a neighbour on one side only, so no parabola can be laid through it.
  if (k == 1 || k == kLocationSteps) {
    grid.suggestion = gridLocation(grid.x1, k);
  } else {
    // An undefined neighbour counts as no correlation at all.
    grid.suggestion = parabolaVertex(grid.x1, k, grid.cc[k - 2].value_or(0.0f), *grid.cc[k - 1],
                                     grid.cc[k].value_or(0.0f));
  }
  grid.suggestionSums = regressionSums(values, grid.suggestion, ordinates);
  grid.suggestionCc = correlationCoefficient(grid.suggestionSums, n);
  // The table prints the suggestion's cc too.
  if (!sumsKeepDigits(grid.suggestionSums, points, grid.suggestion, ordinates.y, ordinates.scale)) {
    grid.digitsLost = true;
  }
  return grid;
}

// The match is by exact equality, so pass a location taken from this grid, not one computed
// another way. The pointer leads into the grid and must not outlive it.
const RegressionSums* LocationGrid::sumsAt(float location) const {
  for (int k = 0; k < kLocationSteps; ++k) {
    if (xo[k] == location) return &sums[k];
  }
  if (bestK > 0 && suggestion == location) return &suggestionSums;
  return nullptr;
}

}  // namespace velmora
