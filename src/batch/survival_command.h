// `velmora survival FILE... [OPTIONS]`: the Kaplan-Meier or Nelson-Aalen
// table of each file (or each group of it), or Turnbull's estimate of
// inspection data.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Returns the exit status.
int runSurvivalCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora
