#include "batch/batch_command.h"

#include <iostream>

#include "batch/analyze_command.h"
#include "batch/import_command.h"
#include "batch/plan_command.h"

namespace velmora {

int runBatchCommand(const std::string& name, const std::vector<std::string>& args) {
  if (name == "import") return runImportCommand(args, std::cout, std::cerr);
  if (name == "plan") return runPlanCommand(args, std::cout, std::cerr);
  return runAnalyzeCommand(args, std::cout, std::cerr);
}

}  // namespace velmora
