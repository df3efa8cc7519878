// Measures of fit for ranking the distributions: the information criteria
// and the Anderson-Darling statistic adjusted for censored data.
#pragma once

#include <span>
#include <vector>

#include "stats/life_data.h"
#include "stats/location_scale_fit.h"

namespace velmora::stats {

struct InformationCriteria {
  double logLikelihood = 0;
  // 2k - 2 l; AICc adds 2k(k + 1) / (n - k - 1) (+inf when n <= k + 1);
  // BIC = k ln n - 2 l.
  double aic = 0, aicc = 0, bic = 0;
};

// parameters: k, a searched location counting as one; units: n, the number
// of units (the sum of the weights).
InformationCriteria informationCriteria(double logLikelihood, int parameters, double units);

// The Anderson-Darling distance between the fitted F and the empirical
// distribution function that steps at each failure to Benard's position
// of its adjusted rank: n times the integral of (Fn - F)^2 / (F (1 - F)) dF,
// from 0 to F at the largest observed time. Exact failures and suspensions
// only: NaN for interval or left-censored data and when nothing failed.
double andersonDarlingAdjusted(const LocationScaleModel& model, const LocationScaleFit& fit,
                               std::span<const Observation> observations);

// The empirical function of a sample, the same for every distribution fitted
// to it: the failure times in order with Benard's position after each, the
// largest observed time and the number of units. usable is false for
// interval or left-censored data and when nothing failed.
struct BenardSteps {
  std::vector<double> times;
  std::vector<double> positions;
  double lastTime = 0;
  double units = 0;
  bool usable = false;
};
BenardSteps benardSteps(std::span<const Observation> observations);
// The same of exact failures and right-censored units of weight 1, without
// a copy of the units where each list already ascends.
BenardSteps benardSteps(std::span<const double> failures, std::span<const double> suspensions);
// The statistic of one fit from the steps (NaN when they are not usable).
double andersonDarlingAdjusted(const LocationScaleModel& model, const LocationScaleFit& fit,
                               const BenardSteps& steps);

// The same with ln F and ln(1 - F) from the family's tails where F rounds
// to 0 or 1: a fit that puts failures far out in a tail (a fixed shape far
// from the data's) has a large finite statistic there, not inf or a
// negative one from the rounded probabilities.
double andersonDarlingInTails(const LocationScaleModel& model, const LocationScaleFit& fit,
                              const BenardSteps& steps);

// The integral itself, for fitted probabilities `fitted` (ascending, inside
// (0, 1)) at which the empirical function steps up to `empirical`, ending at
// `end` (>= the last fitted), times n. The empirical function is 0 below the
// first step.
double andersonDarlingIntegral(std::span<const double> fitted, std::span<const double> empirical,
                               double end, double units);

}  // namespace velmora::stats
