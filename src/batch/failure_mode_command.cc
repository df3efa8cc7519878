#include "batch/failure_mode_command.h"

#include "batch/failure_mode_file.h"
#include "batch/failure_mode_plots.h"
#include "platform/file_system.h"
#include "report/failure_mode_report.h"

namespace velmora {

FailureModeRequest failureModeRequest(const AnalyzeOptions& options) {
  FailureModeRequest r;
  r.model = *options.failureModel;
  r.questions = options.request.questions;
  r.confidence = options.request.choices.confidencePct / 100.0;
  return r;
}

JobOutput analyzeFailureModesJob(const std::string& path, const AnalyzeOptions& options, bool named,
                                 const std::string* plotStem) {
  JobOutput output;
  Status read;
  const FailureModeData data = readFailureModeData(
      path, [&path](std::string& why) { return openHostFile(path, 0, why); }, read);
  FailureModeRecord record;
  if (read.ok()) {
    record = analyzeFailureModes(path, data, failureModeRequest(options));
  } else {
    record.path = path;
    record.model = *options.failureModel;
    record.status = read;
  }
  // The plot first: one that failed is the file's error too.
  Status plotted;
  if (plotStem && record.report)
    plotted = writeFailureModePlots(record, data, *plotStem, options.plotsDir,
                                    options.force ? ExistingFile::kReplace : ExistingFile::kKeep);
  switch (options.format) {
    case OutputFormat::Text: output.out = failureModeText(record, named); break;
    case OutputFormat::Json: output.out = failureModeJsonText(record); break;
    case OutputFormat::Csv: output.out = failureModeCsvRows(record); break;
  }
  const std::string who = "velmora analyze: ";
  if (!record.status.ok()) {
    const bool named = record.status.message().starts_with(path);
    output.err += who + (named ? "" : path + " (" + failureModeModelName(record.model) + "): ") +
                  record.status.message() + "\n";
    output.ok = false;
  }
  for (const ModeFitRecord& m : record.modes)
    if (!m.report && record.status.ok()) {
      output.err += who + path + " (mode " + m.mode + "): " + m.problem + "\n";
      output.ok = false;
    }
  if (record.report)
    for (const std::string& p : record.report->problems) output.err += who + path + ": " + p + "\n";
  if (!plotted.ok()) {
    output.err += who + path + " (" + failureModeModelName(record.model) + "): " + plotted.message() + "\n";
    output.ok = false;
  }
  return output;
}

}  // namespace velmora
