// The formulas of the Normal analysis: the least-squares fit on normal
// probability paper ("GRAPH"), the moments that start and replace the
// maximum-likelihood fit ("MAXLLHD", censored_normal_fit.h) and the paper of
// the percentile line. The line fits here serve the Lognormal analysis too,
// on the sums of ln(x - xo).
#pragma once

#include "stats/percentile_bound.h"
#include "stats/regression_sums.h"

namespace velmora {

struct NormalParameters {
  float mean = 0;
  float sigma = 0;
};

// x regressed on y = screenNormalQuantile(F): sigma is the slope, mean the line's x
// at y = 0. REQUIRES: n >= 2 points with different fractions.
NormalParameters normalLineFit(const RegressionSums& sums, float n);

// The failures' mean Sx/n and standard deviation with divisor n - 1.
NormalParameters sampleMeanAndDeviation(const RegressionSums& sums, float n);

// The failures' mean m = Sx/n and spread sf = sqrt(Sxx/n - m^2) (divisor n),
// the constants of the likelihood iteration.
NormalParameters failureMeanAndSpread(const RegressionSums& sums, float n);

// Normal paper: ordinate screenNormalQuantile(F), line mean + sigma screenNormalQuantile(F),
// natural units equal to line units.
ProbabilityPaper normalPaper(float mean, float sigma);

}  // namespace velmora
