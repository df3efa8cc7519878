// Weibayes (Nelson, Applied Life Data Analysis, 1982, and Abernethy's
// handbook): at a fixed shape B, (t - xo)^B of a Weibull unit is exponential
// with mean eta^B, so sum (t - xo)^B over all units is a total time on test
// and 2 T / eta^B is chi-square with 2r degrees of freedom (2r + 2 for a
// test ended at a time rather than at the r-th failure, the conservative
// choice that also holds at r = 0).
#include "stats/weibayes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "stats/chi_square.h"

namespace velmora::stats {
namespace {

// A test-unit count this close above an integer is that integer: the
// quotient of two logs can land a few ulps above an exact count.
constexpr double kCountSlack = 1e-9;

}  // namespace

WeibayesEstimate weibayes(std::span<const Observation> observations, double shape, double location,
                          double confidence) {
  WeibayesEstimate e;
  if (!(shape > 0) || !std::isfinite(shape)) {
    e.problem = "a fixed shape must be above 0";
    return e;
  }
  long double total = 0;
  for (const Observation& o : observations) {
    const bool failed = o.lower == o.upper;
    if (!failed && o.upper != kUnbounded) {
      e.problem = "Weibayes takes exact failures and suspensions only";
      return e;
    }
    if (!(o.lower > location)) {
      if (failed) {
        e.problem = "a failure at or below the location";
        return e;
      }
      continue;
    }
    total += o.weight * std::pow(o.lower - location, shape);
    if (failed) e.failures += o.weight;
  }
  if (!(total > 0)) {
    e.problem = "no unit ran beyond the location";
    return e;
  }
  const double r = e.failures > 0 ? e.failures : 1;
  e.assumedOneFailure = !(e.failures > 0);
  const double t = static_cast<double>(total);
  e.scale = location + std::pow(t / r, 1 / shape);
  e.lowerScale = location + std::pow(2 * t / chiSquareQuantile(confidence, 2 * e.failures + 2), 1 / shape);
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
