// Weibayes (Nelson, Applied Life Data Analysis, 1982, and Abernethy's
// handbook): at a fixed shape B, (t - xo)^B of a Weibull unit is exponential
// with mean eta^B, so T = sum w (t - xo)^B over all units is a total time on
// test and 2 T / eta^B is chi-square with 2r degrees of freedom (2r + 2 for
// a test ended at a time rather than at the r-th failure, the conservative
// choice that also holds at r = 0).
//
// Everything is worked on y = ln(t - xo): with y* the largest y,
//   T / r = e^(B y*) (1 + X),  X = ((n' - r) + sum w expm1(B (y - y*))) / r,
// n' the units beyond xo, so mu = ln eta = y* + log1p(X) / B, which neither
// overflows where t^B would nor loses the geometric mean that a shape near
// 0 tends to. At the top the log-likelihood is
//   r ln B - sum_f w y + B sum_f w (y - y*) - r log1p(X) - r.
// In mu it is -r B mu - T e^(-B mu) + const, so the observed information is
// B^2 r and 2 (l_top - l(mu)) = 2 r (u + e^-u - 1), u = B (mu - mu_top).
#include "stats/weibayes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "stats/chi_square.h"

namespace velmora::stats {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A test-unit count this close above an integer is that integer: the
// quotient of two logs can land a few ulps above an exact count.
constexpr double kCountSlack = 1e-9;
// Newton passes on u + e^-u - 1 = q: from the far end of its bracket the
// iteration on this convex function falls monotonically onto the root,
// halving its distance at worst (near u = 0, where the function is u^2 / 2)
// and then converging quadratically; 200 passes take u from 1e3 to below
// 1e-40 and finish the root.
constexpr int kRootPasses = 200;

// The u of the side `direction` (+1 or -1) with u + e^-u - 1 = q, q >= 0.
double likelihoodRatioStep(double q, double direction) {
  if (!(q > 0)) return 0;
  // u + e^-u - 1 <= q at u = 0; above q at u = q + 1 and at
  // u = -(2 + ln(1 + q)), where e^-u >= e^2 (1 + q).
  double u = direction > 0 ? q + 1 : -(2 + std::log1p(q));
  for (int pass = 0; pass < kRootPasses; ++pass) {
    const double h = std::expm1(-u) + u - q;
    const double slope = -std::expm1(-u);
    if (!(h > 0) || slope == 0) break;
    const double next = u - h / slope;
    if (!(direction * next < direction * u)) break;
    u = next;
  }
  return u;
}

}  // namespace

WeibayesFit weibayesFit(std::span<const Observation> observations, double shape, double location) {
  WeibayesFit f;
  f.shape = shape;
  f.location = location;
  if (!(shape > 0) || !std::isfinite(shape)) {
    f.problem = "a fixed shape must be above 0";
    return f;
  }
  double top = -kInfinity, beyond = 0;
  for (const Observation& o : observations) {
    const bool failed = o.lower == o.upper;
    if (!failed && o.upper != kUnbounded) {
      f.problem = "Weibayes takes exact failures and suspensions only";
      return f;
    }
    f.units += o.weight;
    if (!(o.lower > location)) {
      if (failed) {
        f.problem = "a failure at or below the location";
        return f;
      }
      continue;
    }
    top = std::max(top, std::log(o.lower - location));
    beyond += o.weight;
    if (failed) f.failures += o.weight;
  }
  if (!(beyond > 0)) {
    f.problem = "no unit ran beyond the location";
    return f;
  }
  f.assumedOneFailure = !(f.failures > 0);
  const double r = f.assumedOneFailure ? 1 : f.failures;
  long double spread = 0, failedAbove = 0;
  for (const Observation& o : observations) {
    if (!(o.lower > location)) continue;
    const double below = std::log(o.lower - location) - top;
    spread += o.weight * std::expm1(shape * below);
    if (o.lower == o.upper) failedAbove += o.weight * below;
  }
  const double logRatio = std::log1p(static_cast<double>(((beyond - r) + spread) / r));
  f.mu = top + logRatio / shape;
  if (!std::isfinite(f.mu) || !std::isfinite(std::exp(f.mu)) || !(std::exp(f.mu) > 0)) {
    f.problem = "the scale at this shape lies beyond the range of a double";
    return f;
  }
  if (f.assumedOneFailure) {
    f.logLikelihood = std::numeric_limits<double>::quiet_NaN();
    return f;
  }
  // sum_f w y = r y* + sum_f w (y - y*).
  const double failedLogs = r * top + static_cast<double>(failedAbove);
  f.logLikelihood =
      r * std::log(shape) - failedLogs + shape * static_cast<double>(failedAbove) - r * logRatio - r;
  if (!std::isfinite(f.logLikelihood))
    f.problem = "the log-likelihood at this shape lies beyond the range of a double";
  return f;
}

BoundedValue weibayesLogScale(const WeibayesFit& fit, const BoundSettings& settings) {
  BoundedValue v;
  const double b = fit.shape;
  const double r = fit.assumedOneFailure ? 0 : fit.failures;
  v.estimate = fit.mu;
  v.se = r > 0 ? 1 / (b * std::sqrt(r)) : std::numeric_limits<double>::quiet_NaN();
  v.lower = -kInfinity;
  v.upper = kInfinity;
  const double c = settings.confidence;
  if (settings.sides != BoundSides::Upper) {
    // 2 T / chi2 = (T / r') (2 r' / chi2), r' the r the estimate takes.
    const double level = settings.sides == BoundSides::Two ? (1 + c) / 2 : c;
    const double chi = chiSquareQuantile(level, 2 * r + 2);
    v.lower = fit.mu + (std::log(2 * (r > 0 ? r : 1)) - std::log(chi)) / b;
  }
  if (settings.sides != BoundSides::Lower && r > 0) {
    const double w = boundWidth(settings);
    v.upper = settings.method == BoundMethod::Fisher ? fit.mu + w * v.se
                                                     : fit.mu + likelihoodRatioStep(w * w / (2 * r), 1) / b;
  }
  return v;
}

WeibayesEstimate weibayes(std::span<const Observation> observations, double shape, double location,
                          double confidence) {
  WeibayesEstimate e;
  const WeibayesFit fit = weibayesFit(observations, shape, location);
  if (!fit.problem.empty()) {
    e.problem = fit.problem;
    return e;
  }
  e.failures = fit.failures;
  e.assumedOneFailure = fit.assumedOneFailure;
  const BoundedValue mu = weibayesLogScale(fit, {BoundMethod::Fisher, BoundSides::Lower, confidence});
  e.scale = location + std::exp(fit.mu);
  e.lowerScale = location + std::exp(mu.lower);
  return e;
}

ZeroFailurePlan zeroFailureTestPlan(double reliability, double confidence, double shape, double lifetimes) {
  ZeroFailurePlan plan;
  // ln(-ln(1 - C)) - B ln M - ln(-ln R): both logs of logs are of positive
  // numbers inside the range.
  plan.log10Units = (std::log(-std::log1p(-confidence)) - shape * std::log(lifetimes) -
                     std::log(-std::log(reliability))) /
                    std::numbers::ln10;
  const double units = std::log1p(-confidence) / (std::pow(lifetimes, shape) * std::log(reliability));
  // 2^63 is the first double an int64_t does not hold; inf where M^B
  // underflows to 0.
  if (!(units < 0x1p63)) {
    plan.tooMany = true;
    return plan;
  }
  // 0 where M^B overflows: a fraction of a unit all the same. A count that
  // rounding left a few ulps below 1 is one unit, not a fraction of one.
  plan.belowOne = units < 1 - kCountSlack;
  plan.units = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(units - kCountSlack * units)));
  return plan;
}

int64_t zeroFailureTestUnits(double reliability, double confidence, double shape, double lifetimes) {
  if (!(reliability > 0 && reliability < 1) || !(confidence > 0 && confidence < 1) || !(shape > 0) ||
      !(lifetimes > 0) || !std::isfinite(shape) || !std::isfinite(lifetimes))
    return 0;
  return zeroFailureTestPlan(reliability, confidence, shape, lifetimes).units;
}

}  // namespace velmora::stats
