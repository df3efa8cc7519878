// Weibayes: the Weibull scale at a known shape B from exact failures and
// suspensions, with its lower confidence bound, which holds with one
// failure and with none; and the zero-failure test plan.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "stats/life_data.h"

namespace velmora::stats {

struct WeibayesEstimate {
  // The scale (63.2 % point, location included) and its lower bound at the
  // confidence asked.
  double scale = 0;
  double lowerScale = 0;
  double failures = 0;
  // With no failure the estimate takes r = 1, as Weibayes conventionally
  // does (it is then itself a lower bound at about 63 %).
  bool assumedOneFailure = false;
  std::string problem;
};

// scale = xo + (sum w (t - xo)^B / r)^(1/B); lower bound
// xo + (2 sum w (t - xo)^B / chi2(C; 2r + 2))^(1/B).
// REQUIRES: 0 < confidence < 1. A shape <= 0, an interval or left-censored
// row, or a failure at or below xo give a problem instead.
WeibayesEstimate weibayes(std::span<const Observation> observations, double shape, double location,
                          double confidence);

// The units that must each run `lifetimes` lifetimes without a failure to
// show reliability R at confidence C, for Weibull shape B:
// ceil(ln(1 - C) / (lifetimes^B ln R)), and at least one, as a test needs a
// unit however little of one the formula asks for.
struct ZeroFailurePlan {
  // 0 when tooMany.
  int64_t units = 0;
  // log10 of the count before rounding, from logs so that it is finite
  // where lifetimes^B under- or overflows a double.
  double log10Units = 0;
  // The count does not fit an int64_t.
  bool tooMany = false;
  // The count before rounding is below one unit.
  bool belowOne = false;
};
// REQUIRES: 0 < R < 1, 0 < C < 1, B > 0, lifetimes > 0, all finite.
ZeroFailurePlan zeroFailureTestPlan(double reliability, double confidence, double shape, double lifetimes);

// The plan's units; 0 for arguments outside the plan's range and where the
// count does not fit.
int64_t zeroFailureTestUnits(double reliability, double confidence, double shape, double lifetimes = 1);

}  // namespace velmora::stats
