// The exact maximum-likelihood fit of a censored sample at a fixed location,
// in double precision: failures contribute their densities, suspended units
// their survival probabilities. Normal fits x; Lognormal fits ln(x - xo);
// Weibull fits shape and scale of x - xo (the two-parameter Weibull of the
// values above the location).
//
// Unlike the screens' MAXLLHD, which follows the program's own stopping rule,
// this is iterated until the parameters stop moving, so it can serve as a
// check against other tools.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "stats/life_scale.h"

namespace velmora {

// Newton passes at most; the fit normally settles in well under 20.
inline constexpr int kExactMleIterationCap = 100;
// Largest relative change of a parameter in the last pass of a converged fit.
inline constexpr double kExactMleTolerance = 1e-10;

struct ExactMle {
  double xo = 0;
  // The location-scale parameters of the fitted scale: mean and standard
  // deviation of x (Normal) or of ln(x - xo) (Lognormal); for Weibull the
  // log of the characteristic life above xo and the reciprocal of the shape.
  double mu = 0;
  double sigma = 0;
  // Weibull only: the shape and the 63.2 % point, location included.
  double shape = 0;
  double scale = 0;
  // The log-likelihood of the values as given (densities in x).
  double logLikelihood = 0;
  int iterations = 0;
  bool converged = false;
  // Why there is no fit (no failure, a value at or below the location, no
  // maximum); empty when the parameters above are a fit.
  std::string problem;
};

// Fits the distribution of `scale` (Normal, Lognormal or Weibull) to the
// failure values and the suspension values (positive magnitudes) at the
// location xo (0 for Normal).
ExactMle exactMaxLikelihood(LifeScale scale, std::span<const double> failures,
                            std::span<const double> suspensions, double xo);

struct ExactMoments {
  double xmean = 0;
  double sigx = 0;
  double covx = 0;
};

// Mean, standard deviation and coefficient of variation of x under a fit;
// nothing when the fit has no finite moments.
std::optional<ExactMoments> exactMoments(LifeScale scale, const ExactMle& fit);

}  // namespace velmora
