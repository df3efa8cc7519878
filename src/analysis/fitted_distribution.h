// The distributions `velmora analyze` fits: the options form's three, each
// with its screen analysis beside the exact fit, and Exponential, which has
// the exact fit only.
#pragma once

#include <optional>
#include <string_view>

#include "model/analysis_vocabulary.h"

namespace velmora {

enum class FittedDistribution { Weibull, Normal, Lognormal, Exponential };

// --dist=all, in output order.
inline constexpr FittedDistribution kAllFittedDistributions[] = {
    FittedDistribution::Weibull, FittedDistribution::Normal, FittedDistribution::Lognormal,
    FittedDistribution::Exponential};

constexpr std::string_view fittedName(FittedDistribution d) {
  switch (d) {
    case FittedDistribution::Weibull: return "Weibull";
    case FittedDistribution::Normal: return "Normal";
    case FittedDistribution::Lognormal: return "Lognormal";
    case FittedDistribution::Exponential: return "Exponential";
  }
  return "Weibull";
}

// The form's distribution of a fitted one; nothing for Exponential, which
// the screens do not know.
constexpr std::optional<Distribution> screenDistribution(FittedDistribution d) {
  switch (d) {
    case FittedDistribution::Weibull: return Distribution::Weibull;
    case FittedDistribution::Normal: return Distribution::Normal;
    case FittedDistribution::Lognormal: return Distribution::Lognormal;
    case FittedDistribution::Exponential: break;
  }
  return std::nullopt;
}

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
