// The command lines of `velmora growth` and `velmora mcf`: one data file,
// the output form, the confidence of the bounds, the plots, and the
// options of each command taken by name.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "batch/analyze_options.h"
#include "platform/status.h"

namespace velmora {

struct RepairOptions {
  std::string file;
  OutputFormat format = OutputFormat::Text;
  int confidencePct = 0;  // two-sided bounds
  std::string plotsDir;   // empty: no plots
  bool force = false;     // plots replace files already there
  bool help = false;
  // The command's own options by name (without "--"), as given.
  std::map<std::string, std::string> values;
};

// Parses the arguments after the command's name, taking "--name=value" and
// "--name value" for the common options and for `own`; ok, or the first bad
// argument's message.
Status parseRepairOptions(const std::vector<std::string>& args, const std::set<std::string>& own,
                          RepairOptions& out);

// Tells the failure on err as "velmora COMMAND: message" and returns its
// exit status: 2 for bad options (with the pointer to --help), else 1.
int repairCommandFailed(const std::string& command, std::ostream& err, const Status& status);

// A number above 0 in option `name`'s text; the message when it is not one.
Status positiveOption(const std::string& name, const std::string& text, double& out);

}  // namespace velmora
