// The plotter pages of repairable systems as HP-GL streams, drawn in plotter
// units on the whole page: the growth graph (cumulative MTBF against time on
// log scales, the points t_i / i, the fitted cumulative and instantaneous
// MTBF and the target) and the mean cumulative function (its steps, their
// bounds and the power-law curve). The plot page renderers turn a stream
// into SVG and PDF.
#pragma once

#include <string>

#include "analysis/growth_analysis.h"
#include "analysis/mcf_analysis.h"

namespace velmora {

// REQUIRES: ok records.
std::string growthGraphHpgl(const GrowthRecord& record, const std::string& title);
std::string mcfGraphHpgl(const McfRecord& record, const std::string& title);

}  // namespace velmora
