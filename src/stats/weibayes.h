// Weibayes: the Weibull fit at a known shape B from exact failures and
// suspensions, in closed form and on logs (so that t^B may lie far outside
// the range of a double), with the bounds of its scale, which hold with one
// failure and with none; and the zero-failure test plan.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "stats/life_data.h"
#include "stats/likelihood_bounds.h"

namespace velmora::stats {

// The fit: eta^B = sum w (t - xo)^B / r, eta the scale above xo.
struct WeibayesFit {
  double shape = 0;
  double location = 0;
  // r, the failures by weight, and n, the units by weight.
  double failures = 0;
  double units = 0;
  // With no failure the estimate takes r = 1, as Weibayes conventionally
  // does (it is then itself a lower bound at about 63 %); the likelihood
  // then has no top and logLikelihood is NaN.
  bool assumedOneFailure = false;
  // ln eta.
  double mu = 0;
  double logLikelihood = 0;
  // Why there is no fit; empty when the fields above are one.
  std::string problem;
};

// REQUIRES: every observation is an exact failure or a suspension (others
// give a problem). A shape that is not a positive number, a failure at or
// below xo, no unit beyond xo, or a scale or log-likelihood outside the
// range of a double give a problem instead of a fit.
WeibayesFit weibayesFit(std::span<const Observation> observations, double shape, double location);

// The bounds of mu = ln eta as `settings` asks: the lower one from the
// chi-square of the failures, ln(2 sum w (t - xo)^B / chi2(C'; 2r + 2)) / B
// (C' = C one-sided, (1 + C) / 2 two-sided); the upper one by the method,
// mu + w / (B sqrt r) (Fisher, se 1 / (B sqrt r)) or where
// 2 r (u + e^-u - 1) = w^2, u = B (mu' - mu) (likelihood ratio); +inf with
// no failure. The side not asked for is at -inf or +inf. se is NaN with no
// failure. REQUIRES: fit has no problem.
BoundedValue weibayesLogScale(const WeibayesFit& fit, const BoundSettings& settings);

struct WeibayesEstimate {
  // The scale (63.2 % point, location included) and its lower bound at the
  // confidence asked.
  double scale = 0;
  double lowerScale = 0;
  double failures = 0;
  bool assumedOneFailure = false;
  std::string problem;
};

// scale = xo + (sum w (t - xo)^B / r)^(1/B); lower bound
// xo + (2 sum w (t - xo)^B / chi2(C; 2r + 2))^(1/B).
// REQUIRES: 0 < confidence < 1. The problems of weibayesFit.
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
