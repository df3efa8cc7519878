// The batch commands beside the interactive program: `velmora analyze`,
// `velmora import`, `velmora plan`, `velmora growth` and `velmora mcf`,
// chosen by the first argument.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Runs the command of the given name (one that isCommandName accepts) with
// the words after it, and returns its exit status.
int runBatchCommand(const std::string& name, const std::vector<std::string>& args);

}  // namespace velmora
