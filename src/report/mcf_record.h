// The writers of a mean-cumulative-function record: its JSON tree, its text
// table and its CSV table of rows.
#pragma once

#include <string>

#include "analysis/mcf_analysis.h"
#include "report/json_value.h"

namespace velmora {

// The record as JSON: file, variance ("nelson"), bounds ("log"),
// confidence, systems, failures, rows and parametric. REQUIRES: an ok
// record.
JsonValue mcfJsonTree(const McfRecord& record);

// The table a person reads, ending in a line end.
std::string mcfText(const McfRecord& record);

// A header row and a row per step, with the parametric curve beside each.
std::string mcfCsv(const McfRecord& record);

}  // namespace velmora
