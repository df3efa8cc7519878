// `velmora growth FILE [OPTIONS]`: reliability growth of one repairable
// system from its cumulative failure times: the Laplace trend test and the
// Crow-AMSAA or Duane fit, with the time at which an MTBF target is met.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/growth_analysis.h"
#include "batch/repair_options.h"

namespace velmora {

// Runs the command on the arguments after "growth"; returns the exit
// status: 0 analysed, 1 a file that cannot be read or analysed (or plots not
// written), 2 a bad command line.
int runGrowthCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string growthUsageText();

// The command line after "growth" (the HTML report reads it too).
Status parseGrowthOptions(const std::vector<std::string>& args, RepairOptions& out);

// The record of the options' file: not ok, with why, for a bad request
// (kBadOptions), a file that cannot be read, or data that cannot be
// analysed. `suspendedRows` counts the rows of suspended units left out.
Status growthRecordOfFile(const RepairOptions& options, GrowthRecord& record, size_t& suspendedRows);

}  // namespace velmora
