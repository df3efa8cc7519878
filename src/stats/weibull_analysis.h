// The formulas of the three-parameter Weibull analysis, F(x) = 1 - exp(-((x -
// xo) / (scale - xo))^shape), with the scale taken as the 63.2 % point,
// location included: the least-squares fit on Weibull paper ("GRAPH"), the
// maximum-likelihood fit with suspended units ("MAXLLHD"), the mean and
// spread of x and the paper of the percentile line. The engine
// (analysis_engine.h) runs them in order.
#pragma once

#include <optional>
#include <span>

#include "stats/percentile_bound.h"
#include "stats/regression_sums.h"

namespace velmora {

struct WeibullFit {
  float shape = 0;
  float scale = 0;
};

// ln(x - xo) regressed on ln(-ln(1 - F)): the shape is the reciprocal of the
// slope, the scale the line's x at y = 0. REQUIRES: a line of positive slope.
WeibullFit weibullGraphFit(const RegressionSums& sums, float n, float xo);

struct WeibullMoments {
  float xmean = 0;
  float sigx = 0;
};

// Mean (scale - xo) G(1 + 1/shape) + xo and spread (scale - xo)
// sqrt(G(1 + 2/shape) - G(1 + 1/shape)^2); nullopt when they leave the single
// range (a small shape) or the spread drowns in rounding (a huge one).
std::optional<WeibullMoments> weibullMoments(float shape, float scale, float xo);

// Passes of the maximum-likelihood iteration before it gives up.
inline constexpr int kMaxLikelihoodPasses = 1000;

struct WeibullMaxLikelihood {
  float shape = 0;
  float scale = 0;
  int passes = 0;
  bool converged = false;
  bool valid = false;  // false: the iteration left the range of numbers
};

// Fixed-point iteration on the censored likelihood equation for the shape,
//   1/b = sum t^b ln t / sum t^b - (1/n) sum_failures ln t,  t = |x| - xo,
// over all observations (suspended ones included) and the n failures, each
// new b averaged with the previous one to damp the oscillation, until two
// iterates differ by less than 0.005. The scale (S0/n)^(1/b) + xo takes S0 of
// the last pass. REQUIRES: every magnitude above xo.
WeibullMaxLikelihood weibullMaxLikelihood(std::span<const float> dataValues,
                                          std::span<const float> failures, float xo, float startShape,
                                          int maxPasses = kMaxLikelihoodPasses);

// Weibull paper: ordinate ln(-ln(1 - F)), line ln(x(F) - xo), back by
// exp(u) + xo.
ProbabilityPaper weibullPaper(float scale, float shape, float xo);

}  // namespace velmora
