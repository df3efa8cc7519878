// A location-scale fit in the parameters the program prints: Weibull shape
// and scale (the 63.2 % point, location included), Weibayes scale,
// Exponential mean (location included), Normal xmean and sigx, Lognormal
// lnMean and lnSigma, Loglogistic scale (location included) and shape,
// Logistic and Gumbel mu and sigma; the covariance on the fit's own scale; life and
// reliability questions with their bounds.
#pragma once

#include <string>
#include <vector>

#include "stats/likelihood_bounds.h"

namespace velmora::stats {

struct NamedEstimate {
  std::string name;
  BoundedValue value;
};

// The parameters by their program names, each bounded as the settings ask.
std::vector<NamedEstimate> reportedParameters(const LikelihoodBounds& bounds);

// The covariance of the fitted parameters on their log (or location) scale:
// ln(scale - xo) and ln shape for Weibull, xmean and ln sigx for Normal,
// lnMean and ln lnSigma for Lognormal, ln(mean - xo) for Exponential,
// ln(scale - xo) and ln shape for Loglogistic, mu and ln sigma for Logistic
// and Gumbel.
struct NamedCovariance {
  std::vector<std::string> names;
  std::vector<std::vector<double>> matrix;
};
NamedCovariance reportedCovariance(const LocationScaleModel& model, const LocationScaleFit& fit);

// The time by which `percent` % fail (B10 is 10), with its bounds.
struct LifeAnswer {
  double percent = 0;
  double estimate = 0, lower = 0, upper = 0;
  std::string problem;
};
// R(t) and F(t) at a time, lower and upper being the bounds of R.
struct ReliabilityAnswer {
  double t = 0;
  double reliability = 0, unreliability = 0, lower = 0, upper = 0;
  std::string problem;
};

// Why a life question or a time cannot be asked of a model; empty when it
// can. The batch command refuses these with exit status 2.
std::string lifeQuestionProblem(double percent);
std::string timeQuestionProblem(const LocationScaleModel& model, double t);

// REQUIRES: the question's problem above is empty.
LifeAnswer lifeAnswer(const LikelihoodBounds& bounds, double percent);
ReliabilityAnswer reliabilityAnswer(const LikelihoodBounds& bounds, double t);

}  // namespace velmora::stats
