// Confidence bounds on a location-scale fit, by the Fisher matrix (Wald
// limits on the scale where the quantity is unbounded: mu, ln sigma, the
// y = ln(t - xo) of a percentile, the standardised z of a time) or by the
// likelihood ratio (where 2 (l_hat - l_profile) crosses the square of the
// normal quantile, which is the chi-square quantile with 1 degree of
// freedom, profiling over the other parameter).
#pragma once

#include <string>

#include "stats/location_scale_fit.h"
#include "stats/location_scale_likelihood.h"

namespace velmora::stats {

enum class BoundMethod { Fisher, LikelihoodRatio };
enum class BoundSides { Two, Lower, Upper };

// The names the records give them: fisher, lr; two, lower, upper.
const char* boundMethodName(BoundMethod method);
const char* boundSidesName(BoundSides sides);

struct BoundSettings {
  BoundMethod method = BoundMethod::Fisher;
  BoundSides sides = BoundSides::Two;
  // REQUIRES: 0 < confidence < 1.
  double confidence = 0.95;
};

// An estimate with its standard error and bounds. A one-sided bound leaves
// the other side at the end of the quantity's range (-inf or +inf, 0 or 1
// for a probability, xo for a time on a log scale). A likelihood-ratio side
// that the profile never reaches within the search stays at that end, and
// problem says so.
struct BoundedValue {
  double estimate = 0;
  double se = 0;
  double lower = 0;
  double upper = 0;
  std::string problem;
};

// The normal quantile w of the settings: z at (1 + C) / 2 two-sided, at C
// one-sided; the likelihood-ratio threshold is w^2.
double boundWidth(const BoundSettings& settings);

class LikelihoodBounds {
 public:
  // REQUIRES: fit is a fit of likelihood (an empty problem); both outlive
  // this object.
  LikelihoodBounds(const LocationScaleLikelihood& likelihood, const LocationScaleFit& fit,
                   BoundSettings settings);

  const BoundSettings& settings() const { return settings_; }
  const LocationScaleModel& model() const { return likelihood_.model(); }
  const LocationScaleFit& fit() const { return fit_; }

  // mu on the model's scale (ln of the scale above xo, or the Normal mean).
  BoundedValue mu() const;
  // sigma itself (bounded on ln sigma); se 0 and bounds at sigma when fixed.
  BoundedValue sigma() const;
  // 1 / sigma (a Weibull or Loglogistic shape), bounded on ln sigma. The map
  // is decreasing: its lower bound is 1 / sigma's upper one, so a lower
  // one-sided setting takes sigma's upper side and opens the shape's upper
  // one.
  BoundedValue sigmaReciprocal() const;
  // y_p = mu + z_p sigma, the model-scale p quantile. REQUIRES: 0 < p < 1.
  BoundedValue logQuantile(double p) const;
  // The time by which the fraction p fails, bounded through y_p.
  BoundedValue life(double p) const;
  // F(t), bounded through z = (y - mu) / sigma so the limits stay in [0, 1].
  // REQUIRES: t above the location of a log-time model.
  BoundedValue cdf(double t) const;
  // R(t) = 1 - F(t), bounded the same way, the sides being those of R.
  BoundedValue reliability(double t) const;

 private:
  enum class Quantity { Mu, LogSigma, LogQuantile, Standardised };
  BoundedValue natural(Quantity q, double argument) const;
  double estimateOf(Quantity q, double argument) const;
  double varianceOf(Quantity q, double argument) const;
  // max over the free parameter of l with the quantity held at c; s warm
  // starts the free parameter and returns its maximiser.
  double profile(Quantity q, double argument, double c, double& free) const;
  // The c where the signed root of 2 (l_hat - l_profile) reaches `target`
  // (-w or +w), searched from the estimate outwards in the direction of its
  // sign; infinite when never reached.
  double likelihoodRatioLimit(Quantity q, double argument, double target, double se,
                              std::string& problem) const;

  const LocationScaleLikelihood& likelihood_;
  const LocationScaleFit& fit_;
  BoundSettings settings_;
  double width_;
};

}  // namespace velmora::stats
