// `velmora mcf FILE.csv [OPTIONS]`: the mean cumulative function of a fleet
// of repairable systems, with Nelson's variance, log bounds and the
// power-law process fitted to all systems.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Runs the command on the arguments after "mcf"; the exit status as
// runGrowthCommand gives it.
int runMcfCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string mcfUsageText();

}  // namespace velmora
