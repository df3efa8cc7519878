// The observations of a data file for the nonparametric tables and the
// comparisons of groups: the whole file as one sample, or its rows gathered
// by a named column of a CSV file (value,state[,count],COLUMN or
// start,end[,count],COLUMN).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/group_comparison.h"
#include "batch/file_analysis.h"
#include "platform/status.h"

namespace velmora {

// The groups of the file at `path` by `column`, in the order of their first
// rows; without a column, one group with an empty label holding every
// observation (a data file, a value or an interval CSV). Nothing, with why
// in `status`, when the file cannot be read or has no such column. A CSV
// file whose header names a group column is read whole without one.
std::optional<std::vector<SampleGroup>> readGroups(const std::string& path, const FileOpener& open,
                                                   const std::string& column, Status& status);

// The opener of a file on disk.
FileOpener hostFileOpener(const std::string& path);

}  // namespace velmora
