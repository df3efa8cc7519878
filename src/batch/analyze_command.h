// `velmora analyze FILE... [OPTIONS]`: the analyses of the interactive
// program without a terminal, for many files at once.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "batch/analyze_options.h"
#include "batch/ordered_jobs.h"

namespace velmora {

// What the command prints for one file: its results in options.format on
// standard output, its errors and notes on standard error, and whether it
// was analysed; `named`: text blocks headed by the file's name, `plotStem`:
// the plots' file names (with options.plotsDir). Never throws: what escapes
// the analysis is the file's error.
JobOutput analyzeOneSafely(const std::string& path, const AnalyzeOptions& options, bool named,
                           const std::string* plotStem);

// Runs the command on the arguments after "analyze"; returns the exit
// status: 0 every file analysed, 1 some were not, 2 a bad command line.
int runAnalyzeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora
