// The plots of `velmora alt --plots=DIR`: for each fit, STEM-DIST-MODEL-
// life-stress and STEM-DIST-MODEL-probability pages as HP-GL with their SVG
// and PDF renderings.
#pragma once

#include <span>
#include <string>

#include "analysis/alt_analysis.h"
#include "platform/status.h"

namespace velmora {

// Writes every fit's pages (fits without a maximum have none); the first
// failure's message. A name already taken is refused unless `force`.
Status writeAltPlots(const AltRecord& record, std::span<const StressedObservation> units,
                     const std::string& stem, const std::string& dir, bool force);

}  // namespace velmora
