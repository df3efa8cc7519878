// Data files for `velmora analyze --model=mixture|competing`: a CSV with a
// mode column (value,state[,count],mode or start,end[,count],mode) gives
// the mode of each failure; a CSV without one (either layout) or a data
// file of values gives the times alone.
#pragma once

#include <string>

#include "analysis/failure_mode_analysis.h"
#include "batch/file_analysis.h"

namespace velmora {

// The data of the bytes `open` gives, named `path`; not ok, with why, when
// they cannot be read.
FailureModeData readFailureModeData(const std::string& path, const FileOpener& open, Status& status);

// The record of the file at `path`, or of the bytes `open` gives.
FailureModeRecord analyzeFailureModeFile(const std::string& path, const FailureModeRequest& request);
FailureModeRecord analyzeFailureModeInput(const std::string& path, const FileOpener& open,
                                          const FailureModeRequest& request);

}  // namespace velmora
