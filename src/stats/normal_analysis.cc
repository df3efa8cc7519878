/*
 * Turns sums over the points into a mean and sigma, by a fitted line or by moments, widening
 * products to Extended because their differences can cancel heavily.
 */
#include "stats/normal_analysis.h"

#include <algorithm>
#include <cmath>

#include "stats/extended.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {}  // namespace

NormalParameters normalLineFit(const RegressionSums& s, float n) {
  NormalParameters line;
  const Extended count = n;
  // x of 8, 10, 12 at y of -1, 0, 1 gives (3 * 4 - 0) / (3 * 2 - 0) = 2; equal y throughout would
  // make the divisor 0.
  line.sigma = static_cast<float>((count * s.Sxy - static_cast<Extended>(s.Sx) * s.Sy) /
                                  (count * s.Syy - static_cast<Extended>(s.Sy) * s.Sy));
  // Takes sigma as already rounded, so the intercept belongs to the slope returned.
  line.mean = static_cast<float>((s.Sx - static_cast<Extended>(line.sigma) * s.Sy) / count);
  return line;
}

NormalParameters sampleMeanAndDeviation(const RegressionSums& s, float n) {
  NormalParameters sample;
  const Extended count = n;
  sample.mean = static_cast<float>(s.Sx / count);
  // Needs n above 1: 8, 10, 12 give sqrt((3 * 308 - 900) / 6) = 2.
  sample.sigma = static_cast<float>(
      std::sqrt((count * s.Sxx - static_cast<Extended>(s.Sx) * s.Sx) / ((count - 1) * count)));
  return sample;
}

// For 8, 10, 12 the spread is 1.63, where sampleMeanAndDeviation gives 2.
NormalParameters failureMeanAndSpread(const RegressionSums& s, float n) {
  NormalParameters failures;
  const Extended count = n;
  failures.mean = static_cast<float>(s.Sx / count);
  // Rounding may take the difference a hair below 0 for nearly equal values.
  const Extended square =
      std::max(0.0L, s.Sxx / count - static_cast<Extended>(failures.mean) * failures.mean);
  failures.sigma = static_cast<float>(std::sqrt(square));
  return failures;
}

ProbabilityPaper normalPaper(float mean, float sigma) {
  ProbabilityPaper paper;
  paper.ordinate = [](float F) { return static_cast<Extended>(screenNormalQuantile(F)); };
  paper.line = [=](float F) {
    return static_cast<Extended>(mean) + static_cast<Extended>(sigma) * screenNormalQuantile(F);
  };
  paper.natural = [](Extended u) { return u; };
  return paper;
}

}  // namespace velmora
