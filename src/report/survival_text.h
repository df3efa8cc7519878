// The nonparametric tables and the comparisons of groups as text: a title
// line that names the method, the bound scale and the confidence, then the
// table as an engineer prints it.
#pragma once

#include <string>

#include "analysis/group_comparison.h"
#include "analysis/survival_record.h"

namespace velmora {

// The table, ending in a line end; an empty line before it when it follows
// another.
std::string survivalText(const SurvivalRecord& record);

std::string comparisonText(const GroupComparisonRecord& record);

}  // namespace velmora
