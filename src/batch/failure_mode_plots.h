// The plot of `velmora analyze --model=... --plots=DIR`: the failure-mode
// fit's probability plot as a plotter page, STEM-MODEL-probability-page
// .hpgl with its .svg and .pdf renderings, all three or none, under the
// folder's lock as the other plot sets are written.
#pragma once

#include <string>

#include "analysis/failure_mode_analysis.h"
#include "platform/exclusive_file.h"
#include "platform/status.h"

namespace velmora {

// REQUIRES: a record with a fit (record.report).
Status writeFailureModePlots(const FailureModeRecord& record, const FailureModeData& data,
                             const std::string& stem, const std::string& dir, ExistingFile existing);

}  // namespace velmora
