// The search of the Weibull and Lognormal analyses for the location parameter
// xo that makes the failure points most nearly a straight line on the
// probability paper.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/analysis_vocabulary.h"
#include "stats/regression_sums.h"

namespace velmora {

struct Sample;

inline constexpr int kLocationSteps = 10;

// The location of grid step k (1..10): x1 (k - 1) / 10.
float gridLocation(float x1, int k);

// Abscissa of the vertex of the parabola through the grid steps k - 1, k and
// k + 1 with the ordinates w1, w2, w3. Falls back to the grid location of k
// where rounding puts the vertex outside the three steps.
float parabolaVertex(float x1, int k, float w1, float w2, float w3);

struct LocationGrid {
  float x1 = 0;                                           // the smallest magnitude of the sample
  std::array<float, kLocationSteps> xo{};                 // step k at index k - 1
  std::array<std::optional<float>, kLocationSteps> cc{};  // nullopt: line undefined
  int bestK = 0;                                          // 1..10; 0 when no step has a positive cc
  float suggestion = 0;                                   // the suggested location (when bestK > 0)
  std::optional<float> suggestionCc;                      // its cc (when bestK > 0)
  // The line's sums at each step and at the suggestion, for the GRAPH fit
  // at a location the search has already summed.
  std::array<RegressionSums, kLocationSteps> sums{};
  RegressionSums suggestionSums;
  // The single sums of some step, or of the suggestion, lost the digits of
  // their line or their cc (see sum_precision.h): the table's cc values are
  // rounding noise.
  bool digitsLost = false;

  // The sums at a searched location (a step or the suggestion), else null.
  const RegressionSums* sumsAt(float location) const;
};

// The ten-step grid, the best step (the first of equal maxima), the
// suggested location and its cc. REQUIRES: at least one observation, values
// above the grid (see findSampleProblem).
LocationGrid searchLocation(const Sample& sample, Distribution distribution);
// The same over the failure points' ordinates on the distribution's paper,
// taken once for the sample (paperOrdinates).
LocationGrid searchLocation(const Sample& sample, const PaperOrdinates& ordinates);

}  // namespace velmora
