// The forms of a failure-mode record: JSON Lines (known modes a record per
// mode and then the system's, otherwise one record), text blocks, and CSV
// rows of one quantity each.
#pragma once

#include <string>
#include <vector>

#include "analysis/failure_mode_analysis.h"
#include "report/json_value.h"

namespace velmora {

// The records as JSON values, in output order.
std::vector<JsonValue> failureModeJsonTrees(const FailureModeRecord& record);
// Their text, each line ending in a line end.
std::string failureModeJsonText(const FailureModeRecord& record);

// The text block. With `named`, a first line "==> PATH <==".
std::string failureModeText(const FailureModeRecord& record, bool named);

// CSV: the header, and a row per parameter, life, reliability and measure
// of fit: file,model,mode,quantity,estimate,se,lower,upper.
std::string failureModeCsvHeader();
std::string failureModeCsvRows(const FailureModeRecord& record);

}  // namespace velmora
