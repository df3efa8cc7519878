// `velmora analyze FILE --by=COLUMN`: each group of a CSV file's rows
// analysed as a sample of its own, with every option of one sample; a record
// per group, the group's label in its field `group`.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_request.h"
#include "analysis/sample_record.h"
#include "batch/file_analysis.h"

namespace velmora {

// The records of the groups of the file at `path` (opened by `open`) by
// `column`, in the order of their first rows; one record holding why when
// the file cannot be read or grouped (no such column, a data file, a row
// without a group, a group without a failure).
std::vector<SampleRecord> analyzeGroups(const std::string& path, const FileOpener& open,
                                        const std::string& column, const AnalysisRequest& request);

}  // namespace velmora
