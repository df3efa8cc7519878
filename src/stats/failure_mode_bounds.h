// Confidence bounds on fits of failure modes by the Fisher matrix: Wald
// limits on a scale where the quantity is unbounded (ln of a scale, shape,
// life or cumulative hazard, logit of a proportion), the delta method on all the
// working parameters at once. For the two-Weibull fits (mixture, competing
// risks with unknown modes) and for a series system of modes fitted apart
// (competing risks with known modes), whose covariance is block diagonal
// because the likelihood factorises by mode.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "stats/likelihood_bounds.h"
#include "stats/reported_parameters.h"
#include "stats/two_weibull_fit.h"

namespace velmora::stats {

enum class BoundScale { Log, Logit };

// A quantity of the working parameters, its estimate at `working` and its
// Wald limits on `scale`, the gradient by central differences.
// REQUIRES: covariance is k x k for the k working parameters.
BoundedValue deltaMethodBound(const std::function<double(std::span<const double>)>& quantity,
                              std::span<const double> working, std::span<const double> covariance,
                              const BoundSettings& settings, BoundScale scale);

// A life model for bounds: its working parameters and their covariance,
// and F(t) and the quantile at working parameters.
struct BoundedLifeModel {
  std::vector<double> working;
  std::vector<double> covariance;
  std::function<double(std::span<const double> w, double t)> cdf;
  std::function<double(std::span<const double> w, double q)> quantile;
};

// The time by which `percent` % fail (bounded through its ln) and R(t)
// with F(t) (through ln(-ln R), the standardised z of a single Weibull),
// bounded as the settings ask. REQUIRES: lifeQuestionProblem(percent) is empty; t > 0.
LifeAnswer boundedLife(const BoundedLifeModel& model, const BoundSettings& settings, double percent);
ReliabilityAnswer boundedReliability(const BoundedLifeModel& model, const BoundSettings& settings,
                                     double t);

// A two-Weibull fit as such a model. REQUIRES: fit.problem is empty.
BoundedLifeModel twoWeibullLifeModel(const TwoWeibullFit& fit);
// Its parameters, named scale1, shape1, scale2, shape2 (and proportion1).
std::vector<NamedEstimate> twoWeibullEstimates(const TwoWeibullFit& fit, const BoundSettings& settings);

// One mode of a series system: a Weibull fit's working parameters
// (ln shape, ln scale, the distribution table's order) and their 2 x 2
// covariance.
struct WeibullMode {
  std::vector<double> working;
  std::vector<double> covariance;
};
// The system whose S is the product of its modes' S.
BoundedLifeModel seriesSystemLifeModel(std::span<const WeibullMode> modes);

}  // namespace velmora::stats
