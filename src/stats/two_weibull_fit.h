// The maximum-likelihood fit of two Weibull failure modes (a mixture or
// competing risks, two_weibull_likelihood.h) from several starts, with the
// covariance of its working parameters from the observed information.
#pragma once

#include <string>
#include <vector>

#include "stats/two_weibull_likelihood.h"

namespace velmora::stats {

struct TwoWeibullFit {
  TwoWeibullModel model = TwoWeibullModel::Mixture;
  // At the top, the mode of the smaller scale first: the working and the
  // natural parameters (scale1, shape1, scale2, shape2[, proportion1]).
  std::vector<double> working;
  std::vector<double> natural;
  double logLikelihood = 0;
  // The inverse of the negative Hessian at the top on the working scale,
  // k x k by rows.
  std::vector<double> covariance;
  int starts = 0;      // the starts tried
  int iterations = 0;  // Newton passes of the start kept
  // Why there is no fit; empty when the fields above are one.
  std::string problem;
};

// At least this many failures for a fit of two modes: the five parameters
// of the mixture need five.
inline constexpr int kMinTwoModeFailures = 5;

// Starts at the split of the failures (on ln t) at their largest gap and at
// their quartiles, each mode from the moments of its part; for the mixture
// a few EM steps from each; then Newton's method to the top. The best top
// is kept. A top where a mode's shape runs past kMaxModeShape, a scale past
// kMaxModeScale times the largest time, or a proportion to within
// kMinModeProportion of 0 or 1 is a mode shrunk onto a few points or lost,
// not a maximum, and is passed over.
// REQUIRES: likelihood.problem() is empty.
TwoWeibullFit fitTwoWeibull(const TwoWeibullLikelihood& likelihood);

inline constexpr double kMaxModeShape = 500;
inline constexpr double kMaxModeScale = 1e6;
inline constexpr double kMinModeProportion = 1e-4;

}  // namespace velmora::stats
