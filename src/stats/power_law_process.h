// Reliability growth of repairable systems: the power-law (Crow-AMSAA)
// process fitted by maximum likelihood to one system or to several at once,
// Duane's least-squares line of the cumulative MTBF, and the Laplace test of
// a trend in the times between failures.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "stats/likelihood_bounds.h"

namespace velmora::stats {

// The power-law process of one system, intensity lambda*beta*t^(beta-1),
// fitted to the cumulative failure times t_1 < ... < t_n of a test that
// ended at T: failure-terminated (T = t_n) or time-terminated at T >= t_n.
struct CrowAmsaaFit {
  size_t failures = 0;
  double end = 0;  // T
  bool timeTerminated = false;
  BoundedValue beta;               // chi-square bounds
  BoundedValue lambda;             // Wald bounds on ln lambda
  BoundedValue cumulativeMtbf;     // T^(1-beta)/lambda, Wald bounds on ln M
  BoundedValue instantaneousMtbf;  // 1/(lambda beta T^(beta-1)), the same
};

// The fit by Crow's closed forms, beta = n / sum ln(T/t_i), lambda =
// n / T^beta, with bounds at two-sided `confidence` (0.9 for 90 %): beta
// from 2 n beta / beta-hat ~ chi-square(2(n-1)) failure-terminated,
// chi-square(2n) time-terminated; the MTBFs from the observed information,
// whose inverse gives Var ln M = 1/n (cumulative) and 2/n (instantaneous).
// REQUIRES: times positive and in order, at least 2 of them, end >= the
// last, not all times at the end (end = the last for a failure-terminated test).
CrowAmsaaFit fitCrowAmsaa(const std::vector<double>& times, double end, bool timeTerminated,
                          double confidence);

// The cumulative and instantaneous MTBF of a power-law process,
// t^(1-beta)/lambda and that divided by beta.
double powerLawCumulativeMtbf(double lambda, double beta, double t);
double powerLawInstantaneousMtbf(double lambda, double beta, double t);

// Duane's model: least squares of ln(t_i / i) on ln t_i, so that the
// cumulative MTBF is t^alpha / A and the instantaneous one that divided by
// 1 - alpha.
struct DuaneFit {
  double alpha = 0;
  double A = 0;
  double cumulativeMtbf = 0;     // at the end of the test
  double instantaneousMtbf = 0;  // the same; infinite for alpha >= 1
};
// REQUIRES: times positive, in order, not all the same; end > 0.
DuaneFit fitDuane(const std::vector<double>& times, double end);

// The times at which a cumulative MTBF of t^a / c and an instantaneous one
// of t^a / (c (1 - a)) reach `target`; nothing when a <= 0 (no growth).
struct TargetTimes {
  std::optional<double> cumulative;
  std::optional<double> instantaneous;
};
// Power law: a = 1 - beta, c = lambda; Duane: a = alpha, c = A.
TargetTimes growthTargetTimes(double a, double c, double target);

// The Laplace test of a homogeneous Poisson process against a trend: U =
// (mean of the times - T/2) / (T sqrt(1 / (12 m))), standard normal under
// no trend, over the m = n - 1 times before the last failure of a
// failure-terminated test or all n of a time-terminated one. U below zero:
// the failures come further apart (reliability grows). p two-sided.
struct LaplaceTest {
  double statistic = 0;
  double p = 0;
};
LaplaceTest laplaceTrendTest(const std::vector<double>& times, double end, bool timeTerminated);

// The power-law process M(t) = (t / scale)^shape fitted by maximum
// likelihood to several systems at once, each observed from 0 to its own
// end: the profile of the scale, scale^shape = sum T_k^shape / N, leaves
// one equation in the shape, solved by safeguarded Newton steps. Bounds are
// Wald bounds on ln shape and ln scale from the observed information.
struct PowerLawFleetFit {
  bool converged = false;
  size_t failures = 0;  // N over all systems
  BoundedValue shape;
  BoundedValue scale;
  double logLikelihood = 0;
  // The covariance of (shape, ln scale), for bounds of M(t).
  double varShape = 0, covShapeLogScale = 0, varLogScale = 0;
};
// failureTimes[k] are system k's failures, ends[k] its end. REQUIRES: the
// same number of both, every time positive and no later than its system's
// end.
PowerLawFleetFit fitPowerLawFleet(const std::vector<std::vector<double>>& failureTimes,
                                  const std::vector<double>& ends, double confidence);

// M(t) of the fleet fit with Wald bounds on ln M at two-sided `confidence`.
BoundedValue powerLawMeanCumulative(const PowerLawFleetFit& fit, double t, double confidence);

}  // namespace velmora::stats
