#include "batch/analyze_command.h"

#include "batch/analyze_options.h"

namespace velmora {

int runAnalyzeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AnalyzeOptions options;
  if (auto problem = parseAnalyzeOptions(args, options)) {
    err << "velmora analyze: " << *problem << "\n" << analyzeUsageText();
    return 2;
  }
  if (options.help) {
    out << analyzeUsageText();
    return 0;
  }
  return 1;
}

}  // namespace velmora
