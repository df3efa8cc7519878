#include "batch/survival_command.h"

#include "batch/group_input.h"
#include "batch/group_options.h"
#include "model/exit_status.h"
#include "report/survival_json.h"
#include "report/survival_text.h"

namespace velmora {

int runSurvivalCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  GroupOptions options;
  if (const Status parsed = parseGroupOptions(GroupCommand::Survival, args, options); !parsed.ok()) {
    err << "velmora survival: " << parsed.message() << "\nTry 'velmora survival --help'\n";
    return kExitUsage;
  }
  if (options.help) {
    out << survivalUsageText();
    return kExitDone;
  }
  bool allMade = true;
  bool first = true;
  for (const std::string& path : options.files) {
    Status status;
    const std::optional<std::vector<SampleGroup>> groups =
        readGroups(path, hostFileOpener(path), options.by, status);
    if (!groups) {
      err << "velmora survival: " << status.message() << "\n";
      allMade = false;
      continue;
    }
    for (const SampleGroup& g : *groups) {
      const SurvivalRecord record = survivalRecord(path, g.label, g.observations, options.survival);
      if (!record.status.ok()) {
        err << "velmora survival: " << record.status.message() << "\n";
        allMade = false;
        continue;
      }
      if (options.json) {
        out << survivalJson(record).text() << "\n";
      } else {
        if (!first) out << "\n";
        out << survivalText(record);
      }
      first = false;
    }
  }
  out.flush();
  return allMade && out ? kExitDone : kExitFailure;
}

}  // namespace velmora
