// The nonparametric maximum-likelihood estimate of a distribution function
// from interval-censored, weighted life data (Turnbull 1976, "The empirical
// distribution function with arbitrarily grouped, censored and truncated
// data", JRSS B 38: the self-consistency or EM algorithm on Peto's
// innermost intervals). With exact failures and right censoring alone it is
// the Kaplan-Meier estimate.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stats/life_data.h"

namespace velmora::stats {

// EM passes at most. Each pass raises the likelihood; on flat likelihoods
// (many overlapping intervals) convergence is linear and slow, and the
// estimate is used for plotting, where 1e-9 of probability does not show.
inline constexpr int kTurnbullPassCap = 20000;
// A converged estimate's last pass moves no mass by more than this.
inline constexpr double kTurnbullTolerance = 1e-10;

// An innermost interval, where the estimate puts mass: [left, right] when
// closed (an exact failure time: left == right), (left, right] otherwise.
struct TurnbullInterval {
  double left = 0;
  double right = 0;
  bool leftOpen = true;
  double mass = 0;
  // F just after right: the sum of the masses up to this interval.
  double cdf = 0;
};

struct TurnbullEstimate {
  std::vector<TurnbullInterval> intervals;  // in time order
  int passes = 0;
  bool converged = false;
  // Why there is no estimate (no rows, a row that is not an interval);
  // empty when there is one.
  std::string problem;
};

// The estimate of observations (lower, upper], lower == upper an exact
// failure, upper = +inf a right-censored unit, lower = -inf a left-censored
// one, each `weight` units. REQUIRES: weights positive and finite.
TurnbullEstimate turnbullEstimate(std::span<const Observation> observations);

}  // namespace velmora::stats
