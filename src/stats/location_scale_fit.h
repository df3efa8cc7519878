// The maximum-likelihood fit of a location-scale model, with the covariance
// of (mu, ln sigma) from the observed information.
#pragma once

#include <string>

#include "stats/location_scale_likelihood.h"

namespace velmora::stats {

// Newton passes at most; a fit normally settles in well under 20.
inline constexpr int kFitPassCap = 200;
// A converged fit's last step moves mu by at most this many sigmas and
// ln sigma by at most this much.
inline constexpr double kFitTolerance = 1e-10;

struct LocationScaleFit {
  double mu = 0;
  double sigma = 0;
  double logLikelihood = 0;
  // The inverse of the negative Hessian at the fit, on (mu, ln sigma); the
  // ln sigma row and column are 0 when sigma is fixed.
  double covMuMu = 0, covMuS = 0, covSS = 0;
  // Fitted parameters: 2, or 1 with sigma fixed.
  int parameters = 0;
  int iterations = 0;
  bool converged = false;
  // Why there is no fit; empty when the fields above are one.
  std::string problem;
};

// Maximises the likelihood. REQUIRES: likelihood.problem() is empty.
LocationScaleFit fitLocationScale(const LocationScaleLikelihood& likelihood);

}  // namespace velmora::stats
