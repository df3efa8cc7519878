// The batch commands beside the interactive program: `velmora analyze` and
// `velmora import`, chosen by the first argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Runs the command that the first argument names and returns its exit
// status; nothing when the first argument is no command name (the
// interactive program starts then).
std::optional<int> runBatchCommand(const std::vector<std::string>& args);

}  // namespace velmora
