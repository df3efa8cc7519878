/*
 * Evaluates a fitted distribution through the functions of its table row. fittedDistribution takes
 * the location out of the reported parameters once; cdf, survival and quantile then hand it to the
 * row's functions beside the natural parameters, after settling the arguments those functions are
 * spared.
 */
#include "distribution_functions.h"

#include <cmath>
#include <limits>

namespace velmora::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Views only the row's own entries; the array's unused tail stays zero.
stats::NaturalParameters naturalOf(const FittedDistribution& d) {
  return stats::NaturalParameters(d.natural.data(), d.row->parameters.size());
}

}  // namespace

std::optional<FittedDistribution> fittedDistribution(std::string_view optionName, double xo,
                                                     std::span<const double> reported) {
  const stats::DistributionEntry* row = stats::findDistribution(optionName);
  if (!row || reported.size() != row->parameters.size()) return std::nullopt;
  FittedDistribution d;
  d.row = row;
  d.location = row->positiveSupport ? xo : 0;
  // With a location of 100, a reported 350 flagged addsLocation is stored as 250; an unflagged
  // parameter is stored as reported.
  for (size_t i = 0; i < reported.size(); ++i)
    d.natural[i] = reported[i] - (row->parameters[i].addsLocation ? d.location : 0);
  return d;
}

double cdf(const FittedDistribution& d, double x) {
  if (std::isnan(x)) return kNaN;
  // The ends exactly, whatever a row's functions make of an infinite time.
  if (std::isinf(x)) return x > 0 ? 1.0 : 0.0;
  return d.row->cdf(naturalOf(d), d.location, x);
}

double survival(const FittedDistribution& d, double x) {
  if (std::isnan(x)) return kNaN;
  if (std::isinf(x)) return x > 0 ? 0.0 : 1.0;
  return std::exp(d.row->logSurvival(naturalOf(d), d.location, x));
}

double quantile(const FittedDistribution& d, double p) {
  if (std::isnan(p) || p < 0 || p > 1) return kNaN;
  if (p == 0) return d.row->positiveSupport ? d.location : -kInfinity;
  if (p == 1) return kInfinity;
  return d.row->quantile(naturalOf(d), d.location, p);
}

}  // namespace velmora::python
