#include "batch/batch_command.h"

#include <iostream>

#include "batch/analyze_command.h"
#include "batch/import_command.h"

namespace velmora {

std::optional<int> runBatchCommand(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "analyze") return runAnalyzeCommand(rest, std::cout, std::cerr);
  if (args[0] == "import") return runImportCommand(rest, std::cout, std::cerr);
  return std::nullopt;
}

}  // namespace velmora
