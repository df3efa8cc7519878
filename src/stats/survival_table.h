// The nonparametric estimates of the reliability function from exact and
// right-censored life data: Kaplan-Meier's product limit with Greenwood's
// variance, and Nelson-Aalen's cumulative hazard H with S = exp(-H) and
// Var H = sum d / r^2; each with pointwise bounds on one of three scales.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stats/life_data.h"

namespace velmora::stats {

enum class SurvivalMethod { KaplanMeier, NelsonAalen };

// The scale a pointwise bound is taken on, from the standard error s of
// ln S (Greenwood's for Kaplan-Meier, sqrt(sum d / r^2) for Nelson-Aalen):
//   Plain   S (1 -+ z s), clipped to [0, 1]
//   Log     exp(ln S -+ z s), the upper clipped at 1 (R's default)
//   LogLog  S^exp(+- z s / ln S), the exponential Greenwood bounds
enum class SurvivalBounds { Plain, Log, LogLog };

// One time at which a unit failed or was suspended (ties gathered: failures
// at t count before units suspended at t, which are still at risk).
struct SurvivalRow {
  double t = 0;
  double atRisk = 0;    // units in service just before t
  double failed = 0;    // failures at t
  double censored = 0;  // units suspended at t
  double R = 1;         // the estimate just after t
  double H = 0;         // Nelson-Aalen's cumulative hazard (Kaplan-Meier: -ln R)
  // The standard error of ln R; +inf once a failure took the last unit.
  double logSe = 0;
  // The bounds of R at the confidence asked; NaN where the scale has none
  // (log-log where R is 1; every scale once the last unit failed).
  double lower = 1;
  double upper = 1;
};

struct SurvivalTable {
  std::vector<SurvivalRow> rows;  // in time order
  // Why there is no table (a row that is neither exact nor right censored,
  // no rows); empty when there is one.
  std::string problem;
};

// The table of observations (exact failures lower == upper, right-censored
// units upper = +inf, each `weight` units) with two-sided bounds at
// `confidence` (0.5 <= confidence < 1). REQUIRES: weights positive.
SurvivalTable survivalTable(std::span<const Observation> observations, SurvivalMethod method,
                            SurvivalBounds bounds, double confidence);

// The bounds of R on a scale, given R, the standard error of ln R and the
// normal quantile z: {lower, upper}.
struct SurvivalBand {
  double lower;
  double upper;
};
SurvivalBand survivalBand(double R, double logSe, double z, SurvivalBounds bounds);

// The distinct times of exact failures and right-censored units, in order,
// with the weight failed and suspended at each.
struct TimeCounts {
  double t;
  double failed;
  double censored;
};
// REQUIRES: every observation exact or right censored.
std::vector<TimeCounts> countsByTime(std::span<const Observation> observations);

// Why observations cannot go into a product-limit table; null when they can.
const char* survivalDataProblem(std::span<const Observation> observations);

}  // namespace velmora::stats
