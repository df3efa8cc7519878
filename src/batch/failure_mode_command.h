// One file of `velmora analyze --model=mixture|competing`: its failure-mode
// record in the asked format, with its messages, as a job of the ordered
// run.
#pragma once

#include <string>

#include "batch/analyze_options.h"
#include "batch/ordered_jobs.h"

namespace velmora {

// The failure-mode request of the command line. REQUIRES: options.failureModel.
FailureModeRequest failureModeRequest(const AnalyzeOptions& options);

// The output of the file at `path` (a first line "==> PATH <==" in text
// when `named`); plots under plotStem when given.
JobOutput analyzeFailureModesJob(const std::string& path, const AnalyzeOptions& options, bool named,
                                 const std::string* plotStem);

}  // namespace velmora
