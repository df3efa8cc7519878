// The maximum-likelihood fit of any row of the distribution table, with the
// covariance of its working parameters from the observed information, its
// information criteria and its Anderson-Darling statistic.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stats/goodness_of_fit.h"
#include "stats/parametric_likelihood.h"
#include "stats/reported_parameters.h"

namespace velmora::stats {

struct ParametricFit {
  // At the top: the working parameters (logs of the positive ones) and the
  // natural ones, in the row's order.
  std::vector<double> working;
  std::vector<double> natural;
  double logLikelihood = 0;
  // The inverse of the negative Hessian at the top on the working scale, k x
  // k by rows.
  std::vector<double> covariance;
  int parameters = 0;
  int iterations = 0;
  bool converged = false;
  // Why there is no fit; empty when the fields above are one.
  std::string problem;
};

// Maximises the likelihood from the row's start values, or from `start`
// (natural parameters) when given. REQUIRES: likelihood.problem() is empty.
ParametricFit fitParametric(const ParametricLikelihood& likelihood);
ParametricFit fitParametric(const ParametricLikelihood& likelihood, std::span<const double> start);

// The covariance by the row's names: ln(name) for a log-scale parameter
// (ln of the part above the location for one that adds it), the name itself
// otherwise.
NamedCovariance parametricCovariance(const ParametricLikelihood& likelihood, const ParametricFit& fit);

InformationCriteria parametricInformationCriteria(const ParametricLikelihood& likelihood,
                                                  const ParametricFit& fit);

// The adjusted Anderson-Darling statistic of the fit (NaN when the steps are
// not usable), as andersonDarlingAdjusted with the row's F.
double parametricAndersonDarling(const ParametricLikelihood& likelihood, const ParametricFit& fit,
                                 const BenardSteps& steps);

// A Newton step for a k x k Hessian h (by rows) and gradient g: solves
// (-h + lambda I) d = g with lambda 0 where -h is positive definite, else the
// first of an increasing sequence that makes it so. Empty when none does.
std::vector<double> ascentStep(std::span<const double> h, std::span<const double> g);
// The step scaled down, direction kept, so that no coordinate moves by more
// than `most`: a Newton step far from the top can leave the likelihood's
// range.
void limitStep(std::vector<double>& d, double most);
// (-h)^-1; empty when -h is not positive definite.
std::vector<double> inverseInformation(std::span<const double> h);

}  // namespace velmora::stats
