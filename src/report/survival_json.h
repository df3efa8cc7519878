// The JSON form of the nonparametric tables and of the comparisons of
// groups: one object per record, keys in the order the records are read.
#pragma once

#include "analysis/group_comparison.h"
#include "analysis/survival_record.h"
#include "report/json_value.h"

namespace velmora {

// {file, [group,] method, bounds, confidence, rows: [{t, atRisk, failed,
// censored, R, lower, upper[, H]}]}; Turnbull's rows {start, end, mass, R}
// with bounds null. Numbers that are not finite are null.
JsonValue survivalJson(const SurvivalRecord& record);

// {file, distribution, confidence, groups: [...], pooled, equalParameters,
// equalShape, logRank, contoursOverlap, minMaxDeviance, chiSquare}.
JsonValue comparisonJson(const GroupComparisonRecord& record);

}  // namespace velmora
