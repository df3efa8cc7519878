// The plots of an accelerated life test as plotter pages (HP-GL): the life
// against the stress on log scales, with the test units, the fitted line of
// a life and the use stress with its bounds; and a probability plot with
// each level's failures and the straight line the fit gives that level.
#pragma once

#include <span>
#include <string>

#include "analysis/alt_analysis.h"

namespace velmora {

// The life drawn: the first life asked at the use stress, else the median.
double altPlottedPercent(const AltRecord& record);

// REQUIRES: fit has no problem.
std::string altLifeStressHpgl(const AltRecord& record, const AltFitRecord& fit,
                              std::span<const StressedObservation> units);
std::string altProbabilityHpgl(const AltRecord& record, const AltFitRecord& fit,
                               std::span<const StressedObservation> units);

}  // namespace velmora
