// The distributions the engine fits: each a row of the distribution table.
// The options form's three have the screens' analysis beside the exact fit;
// the others (Exponential, Loglogistic, Logistic, Gumbel, Gamma) have the
// exact fit only.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/analysis_vocabulary.h"
#include "stats/distribution_table.h"

namespace velmora {

using FittedDistribution = stats::FamilyId;

// --dist=all, in output order: every row of the table, in its order.
inline std::vector<FittedDistribution> allFittedDistributions() {
  std::vector<FittedDistribution> all;
  for (const stats::DistributionEntry& row : stats::distributionTable()) all.push_back(row.id);
  return all;
}

inline std::string_view fittedName(FittedDistribution d) { return stats::distributionEntry(d).displayName; }

// The form's distribution of a fitted one; nothing for the families the
// screens do not know.
constexpr std::optional<Distribution> screenDistribution(FittedDistribution d) {
  switch (d) {
    case FittedDistribution::Weibull: return Distribution::Weibull;
    case FittedDistribution::Normal: return Distribution::Normal;
    case FittedDistribution::Lognormal: return Distribution::Lognormal;
    default: break;
  }
  return std::nullopt;
}

// Whether a family has the exact fit alone, without the screens' analysis.
constexpr bool exactFitOnly(FittedDistribution d) { return !screenDistribution(d).has_value(); }

// The fitted distribution of one of the form's.
constexpr FittedDistribution fittedDistribution(Distribution d) {
  switch (d) {
    case Distribution::Normal: return FittedDistribution::Normal;
    case Distribution::Lognormal: return FittedDistribution::Lognormal;
    case Distribution::Weibull: return FittedDistribution::Weibull;
  }
  return FittedDistribution::Weibull;
}

}  // namespace velmora
