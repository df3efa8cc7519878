#include "batch/batch_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "batch/alt_command.h"
#include "batch/analyze_command.h"
#include "batch/compare_command.h"
#include "batch/survival_command.h"
#include "batch/import_command.h"
#include "batch/plan_command.h"
#include "batch/report_command.h"
// Repairable systems: reliability growth and the mean cumulative function.
#include "batch/growth_command.h"
#include "batch/mcf_command.h"
#include "model/exit_status.h"

namespace velmora {
int runBatchCommand(const std::string& name, const std::vector<std::string>& args) {
  const int status = name == "import" ? runImportCommand(args, std::cout, std::cerr)
                     : name == "plan" ? runPlanCommand(args, std::cout, std::cerr)
                     : name == "report" ? runReportCommand(args, std::cout, std::cerr)
                     : name == "growth" ? runGrowthCommand(args, std::cout, std::cerr)
                     : name == "mcf"    ? runMcfCommand(args, std::cout, std::cerr)
                     : name == "alt"    ? runAltCommand(args, std::cout, std::cerr)
                     : name == "survival" ? runSurvivalCommand(args, std::cout, std::cerr)
                     : name == "compare"  ? runCompareCommand(args, std::cout, std::cerr)
                                      : runAnalyzeCommand(args, std::cout, std::cerr);
  // Results that did not reach their file (a full disk, a closed output) are
  // a failure, whatever the command made of them.
  std::cout.flush();
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  const int saved = errno;
  if (flushFailed || std::ferror(stdout) || !std::cout) {
    // Already told where the command saw it fail.
    if (status != kExitDone) return status;
    std::cerr << "velmora " << name << ": cannot write the results to standard output"
              << (saved != 0 ? std::string(": ") + std::strerror(saved) : std::string()) << "\n";
    return kExitFailure;
  }
  return status;
}

}  // namespace velmora
