// The probability plot of a failure-mode fit on Weibull paper (ln t across,
// ln(-ln(1 - F)) up), as one plotter page in HP-GL: the fitted mixture or
// system curve (pen 1), each mode's own Weibull line (pens 4, 2, 3, 5, 6),
// and the data's points coloured by their most likely mode (the mode named
// in the file for known modes). The points are Johnson's adjusted ranks at
// Benard's positions for exact failures and suspensions, Turnbull's F after
// each innermost interval (pen 1) for inspection data.
#pragma once

#include <string>
#include <string_view>

#include "analysis/failure_mode_analysis.h"

namespace velmora {

// The page's HP-GL; empty when the record has no fit to draw.
std::string failureModePlotHpgl(const FailureModeRecord& record, const FailureModeData& data,
                                std::string_view title);

}  // namespace velmora
