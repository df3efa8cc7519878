#include "batch/mcf_command.h"

#include <filesystem>
#include <memory>

#include "analysis/mcf_analysis.h"
#include "batch/repair_options.h"
#include "batch/repair_plots.h"
#include "input/repair_data.h"
#include "model/exit_status.h"
#include "platform/file_system.h"
#include "plot/repair_graphs.h"
#include "report/mcf_record.h"

namespace velmora {
namespace {

constexpr int kDefaultConfidencePct = 95;

}  // namespace

std::string mcfUsageText() {
  return "Usage: velmora mcf FILE.csv [OPTIONS]\n"
         "The mean cumulative function of a fleet of repairable systems from a CSV\n"
         "file of columns system,time,event: event F a failure (repaired, the\n"
         "system runs on), E the end of that system's observation (one per\n"
         "system). A step at each failure time with the systems at risk, the\n"
         "events, the MCF, Nelson's variance (each system's deviations summed\n"
         "before squaring: the events of one system are correlated) and log\n"
         "bounds; then the power-law process M(t) = (t/scale)^shape fitted by\n"
         "maximum likelihood to all systems at once, each to its own end.\n"
         "\n"
         "  --confidence=50..99      two-sided bounds, default 95\n"
         "  --format=text|json|csv   text (default), one JSON line, or CSV: a row per\n"
         "                           step with the power-law curve beside it\n"
         "  --plots=DIR              write STEM-mcf.hpgl, .svg, .pdf and .png: the steps,\n"
         "                           their bounds and the power-law curve\n"
         "  --force                  let --plots replace files already in DIR\n"
         "  --help                   this text\n"
         "\n"
         "Exit status: 0 analysed, 1 the file could not be read or analysed or the\n"
         "plots not written, 2 a bad command line.\n";
}

Status mcfRecordOfFile(const RepairOptions& o, McfRecord& record) {
  std::string why;
  const std::unique_ptr<InputFile> file = openHostFile(o.file, 0, why);
  if (!file) return Status::fileError(o.file + ": " + why);
  McfRequest request;
  request.confidence = (o.confidencePct ? o.confidencePct : kDefaultConfidencePct) / 100.0;
  if (Status read = readSystemEvents(*file, o.file, request.events); !read.ok()) return read;
  record = analyzeMcf(o.file, request);
  return record.status;
}

int runMcfCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RepairOptions o;
  if (Status parsed = parseRepairOptions(args, {}, o); !parsed.ok())
    return repairCommandFailed("mcf", err, parsed);
  if (o.help) {
    out << mcfUsageText();
    return kExitDone;
  }
  McfRecord record;
  if (Status made = mcfRecordOfFile(o, record); !made.ok()) return repairCommandFailed("mcf", err, made);
  if (o.format == OutputFormat::Json) out << mcfJsonTree(record).text() << "\n";
  else if (o.format == OutputFormat::Csv) out << mcfCsv(record);
  else out << mcfText(record);
  if (!o.plotsDir.empty()) {
    const std::string stem = std::filesystem::path(o.file).stem().string();
    const std::string title = stem + " mean cumulative function";
    const Status written = writeRepairPage(mcfGraphHpgl(record, title), o.plotsDir, stem + "-mcf", title,
                                           o.force ? ExistingFile::kReplace : ExistingFile::kKeep);
    if (!written.ok()) return repairCommandFailed("mcf", err, written);
  }
  return kExitDone;
}

}  // namespace velmora
