// The groups of a labelled sample: its rows gathered by their label, in the
// order of each label's first row.
#pragma once

#include <string>
#include <vector>

#include "analysis/group_comparison.h"
#include "input/labelled_csv.h"
#include "platform/status.h"

namespace velmora {

// The groups of rows read from `fileName`; a row without a label is refused
// ("FILE row R: no COLUMN given"), so that no unit drops out unseen.
std::vector<SampleGroup> sampleGroups(const LabelledSample& sample, const std::string& fileName,
                                      std::string_view column, Status& status);

}  // namespace velmora
