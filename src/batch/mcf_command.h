// `velmora mcf FILE.csv [OPTIONS]`: the mean cumulative function of a fleet
// of repairable systems, with Nelson's variance, log bounds and the
// power-law process fitted to all systems.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/mcf_analysis.h"
#include "batch/repair_options.h"

namespace velmora {

// Runs the command on the arguments after "mcf"; the exit status as
// runGrowthCommand gives it.
int runMcfCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string mcfUsageText();

// The record of the options' file: not ok, with why, for a file that
// cannot be read or data that cannot be analysed.
Status mcfRecordOfFile(const RepairOptions& options, McfRecord& record);

}  // namespace velmora
