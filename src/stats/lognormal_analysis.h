// The formulas of the Lognormal analysis, ln(x - xo) normally distributed,
// beyond the Normal fits that it uses on the log scale: the mean and spread
// of x and the paper of the percentile line.
#pragma once

#include <optional>

#include "stats/percentile_bound.h"

namespace velmora {

struct LognormalMoments {
  float M = 0;  // mean of x - xo
  float S = 0;  // standard deviation of x
};

// From (mu, sigma) of ln(x - xo): c = sqrt(exp(sigma^2) - 1),
// M = exp(mu) sqrt(c^2 + 1), S = c M; nullopt when they leave the single
// range.
std::optional<LognormalMoments> lognormalMoments(float mu, float sigma);

// The cumulative fraction at the mean, Phi((ln M - mu) / sigma).
float lognormalMeanFraction(float M, float mu, float sigma);

// Lognormal paper: ordinate screenNormalQuantile(F), line mu + sigma
// screenNormalQuantile(F) on the log scale, back by exp(u) + xo.
ProbabilityPaper lognormalPaper(float mu, float sigma, float xo);

}  // namespace velmora
