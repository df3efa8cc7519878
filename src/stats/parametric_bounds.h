// Confidence bounds on a fit of any row of the distribution table, by the
// Fisher matrix (Wald limits on the working scale, the delta method for
// lives and probabilities) or by the likelihood ratio (profiling over the
// other parameters), in the types of the location-scale bounds.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stats/likelihood_bounds.h"
#include "stats/parametric_fit.h"
#include "stats/parametric_likelihood.h"
#include "stats/reported_parameters.h"

namespace velmora::stats {

class ParametricBounds {
 public:
  // REQUIRES: fit is a fit of likelihood (an empty problem); both outlive
  // this object.
  ParametricBounds(const ParametricLikelihood& likelihood, const ParametricFit& fit,
                   BoundSettings settings);

  const BoundSettings& settings() const { return settings_; }
  const ParametricLikelihood& likelihood() const { return likelihood_; }
  const ParametricFit& fit() const { return fit_; }

  // The i-th parameter as reported (the location added where the row says
  // so), bounded on its working scale. REQUIRES: 0 <= i < parameters.
  BoundedValue parameter(int i) const;
  // The time by which the fraction p fails, bounded through ln(t_p - xo)
  // (positive support) or t_p. REQUIRES: 0 < p < 1.
  BoundedValue life(double p) const;
  // F(t), bounded through the standardised z of a location-scale row or
  // ln(F / (1 - F)) otherwise, so that the limits stay in [0, 1].
  // REQUIRES: t above the location of a positive-support row.
  BoundedValue cdf(double t) const;
  // R(t) = 1 - F(t), the sides being those of R.
  BoundedValue reliability(double t) const;

 private:
  enum class Kind { Parameter, Life, Probability };
  struct Quantity {
    Kind kind;
    int index;
    double argument;
  };
  // The quantity at working parameters w, and its gradient there.
  double quantityAt(const Quantity& q, std::span<const double> w) const;
  std::vector<double> quantityGradient(const Quantity& q, std::span<const double> w) const;
  std::vector<double> quantityHessian(const Quantity& q, std::span<const double> w) const;
  BoundedValue natural(const Quantity& q) const;
  // Moves w onto the surface where the quantity is c; false when it cannot.
  bool project(const Quantity& q, double c, std::vector<double>& w) const;
  // max of l over the surface where the quantity is c; w warm starts the
  // search and returns its maximiser.
  double profile(const Quantity& q, double c, std::vector<double>& w) const;
  // The c where the signed root of 2 (l_hat - l_profile) reaches `target`.
  double likelihoodRatioLimit(const Quantity& q, double target, double se, std::string& problem) const;
  // F (or R) of the quantity's value at a probability.
  double probabilityOf(double value, bool survival) const;
  // F(t), or R(t) with `survival`, bounded through the quantity at t.
  BoundedValue probabilityAt(double t, bool survival) const;

  const ParametricLikelihood& likelihood_;
  const ParametricFit& fit_;
  BoundSettings settings_;
  double width_;
};

// The parameters by the row's names, each bounded as the settings ask.
std::vector<NamedEstimate> parametricParameters(const ParametricBounds& bounds);

// Why a time cannot be asked of a row at a location; empty when it can.
std::string parametricTimeQuestionProblem(const ParametricLikelihood& likelihood, double t);

// REQUIRES: lifeQuestionProblem(percent) and parametricTimeQuestionProblem
// are empty.
LifeAnswer parametricLifeAnswer(const ParametricBounds& bounds, double percent);
ReliabilityAnswer parametricReliabilityAnswer(const ParametricBounds& bounds, double t);

}  // namespace velmora::stats
