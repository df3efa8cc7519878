// `velmora alt FILE... [OPTIONS]`: accelerated life tests. Each CSV file
// holds units with the stress they ran at (value,state[,count],stress or
// start,end[,count],stress); the life-stress models are fitted and ranked by
// AICc, with the answers at a use stress.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/alt_analysis.h"
#include "platform/status.h"

namespace velmora {

enum class AltFormat { Text, Json };

struct AltOptions {
  std::vector<std::string> files;
  AltRequest request;
  AltFormat format = AltFormat::Text;
  std::string plotsDir;  // empty: no plots
  bool force = false;
  bool help = false;
};

// Parses the arguments after "alt"; ok, or the first bad one's message.
Status parseAltOptions(const std::vector<std::string>& args, AltOptions& out);

std::string altUsageText();

// Runs the command; the exit status: 0 every file analysed, 1 some were
// not, 2 a bad command line.
int runAltCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora
