// The writers of a reliability-growth record: its JSON tree (one line, as
// JSON Lines), its text block and its CSV header and row.
#pragma once

#include <string>

#include "analysis/growth_analysis.h"
#include "report/json_value.h"

namespace velmora {

// The record as JSON: file, model, confidence, failures, end, terminated,
// trend, parameters, mtbf, growthRate and, with a target, targetMtbf and
// timeToTarget. REQUIRES: an ok record.
JsonValue growthJsonTree(const GrowthRecord& record);

// The text block a person reads, one line each, ending in a line end.
std::string growthText(const GrowthRecord& record);

// The CSV header and the record's row, each with its line end.
std::string growthCsvHeader();
std::string growthCsvRow(const GrowthRecord& record);

// {estimate, se, lower, upper}: the object of a value with bounds, shared by the
// repairable-systems writers.
JsonValue boundedJson(const stats::BoundedValue& value);

// "1 failure", "22 failures".
std::string countOf(size_t n, const std::string& noun);

// A two-sided confidence (0.9) as the records give it, a whole percentage.
int confidencePercent(double confidence);

}  // namespace velmora
