// `velmora compare FILE... --by=COLUMN [OPTIONS]`: whether the groups of
// each file share one fitted distribution, one shape, one hazard.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Returns the exit status.
int runCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora
