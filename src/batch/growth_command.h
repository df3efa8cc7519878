// `velmora growth FILE [OPTIONS]`: reliability growth of one repairable
// system from its cumulative failure times: the Laplace trend test and the
// Crow-AMSAA or Duane fit, with the time at which an MTBF target is met.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Runs the command on the arguments after "growth"; returns the exit
// status: 0 analysed, 1 a file that cannot be read or analysed (or plots not
// written), 2 a bad command line.
int runGrowthCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string growthUsageText();

}  // namespace velmora
