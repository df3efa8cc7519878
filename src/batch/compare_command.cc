#include "batch/compare_command.h"

#include "batch/batch_plots.h"
#include "batch/group_input.h"
#include "batch/group_options.h"
#include "batch/group_plots.h"
#include "model/exit_status.h"
#include "report/survival_json.h"
#include "report/survival_text.h"

namespace velmora {

int runCompareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  GroupOptions options;
  if (const Status parsed = parseGroupOptions(GroupCommand::Compare, args, options); !parsed.ok()) {
    err << "velmora compare: " << parsed.message() << "\nTry 'velmora compare --help'\n";
    return kExitUsage;
  }
  if (options.help) {
    out << compareUsageText();
    return kExitDone;
  }
  std::optional<PlotNames> plotNames;
  if (!options.plotsDir.empty()) {
    if (const Status prepared = preparePlotFolder(options.plotsDir); !prepared.ok()) {
      err << "velmora compare: " << prepared.message() << "\n";
      return kExitUsage;
    }
    plotNames = PlotNames(options.files);
  }
  bool allCompared = true;
  for (size_t i = 0; i < options.files.size(); ++i) {
    const std::string& path = options.files[i];
    Status status;
    const std::optional<std::vector<SampleGroup>> groups =
        readGroups(path, hostFileOpener(path), options.by, status);
    if (!groups) {
      err << "velmora compare: " << status.message() << "\n";
      allCompared = false;
      continue;
    }
    const GroupComparisonRecord record = compareGroups(path, *groups, options.compare);
    if (!record.status.ok()) {
      err << "velmora compare: " << record.status.message() << "\n";
      allCompared = false;
      continue;
    }
    if (options.json) out << comparisonJson(record).text() << "\n";
    else out << (i > 0 ? "\n" : "") << comparisonText(record);
    if (plotNames) {
      const ExistingFile existing = options.force ? ExistingFile::kReplace : ExistingFile::kKeep;
      if (const Status drawn =
              writeContourPlot(record, *groups, plotNames->stem(i), options.plotsDir, existing);
          !drawn.ok()) {
        err << "velmora compare: " << path << ": " << drawn.message() << "\n";
        allCompared = false;
      }
    }
  }
  out.flush();
  return allCompared && out ? kExitDone : kExitFailure;
}

}  // namespace velmora
