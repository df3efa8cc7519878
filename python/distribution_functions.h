// The fitted distribution of the Python module's Fit as functions of x and
// p, in double: its row of the distribution table at the reported
// parameters, with the ends the table's functions leave to their callers
// (NaN, infinite x, p of 0 and 1).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "stats/distribution_table.h"

namespace velmora::python {

// A fitted distribution: a row of the table, its natural parameters and the
// location its times lie above (0 for the rows on the whole line).
struct FittedDistribution {
  const stats::DistributionEntry* row = nullptr;
  double location = 0;
  std::array<double, stats::kMaxDistributionParameters> natural{};
};

// The distribution of a row (by its option name) at the parameters a record
// reports, in the row's order: those with addsLocation hold the location,
// which the natural parameters leave out. Nothing for an unknown row or the
// wrong number of parameters.
std::optional<FittedDistribution> fittedDistribution(std::string_view optionName, double xo,
                                                     std::span<const double> reported);

// P(X <= x); NaN for a NaN x.
double cdf(const FittedDistribution& d, double x);
// P(X > x), from the row's log survival (not as 1 - cdf) so that small
// tails keep their digits.
double survival(const FittedDistribution& d, double x);
// The x with cdf(x) = p, for 0 <= p <= 1 (p = 0 gives the lower end, p = 1
// infinity); NaN outside.
double quantile(const FittedDistribution& d, double p);

}  // namespace velmora::python
