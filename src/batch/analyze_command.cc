#include "batch/analyze_command.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include "batch/analyze_options.h"
#include "batch/batch_plots.h"
#include "batch/file_analysis.h"
#include "batch/ordered_jobs.h"
#include "batch/result_records.h"
#include "model/exit_status.h"
#include "platform/stop_signals.h"

namespace velmora {
namespace {

JobOutput analyzeOne(const std::string& path, const AnalyzeOptions& options, bool named,
                     const std::string* plotStem);

// A job never throws: what escapes the analysis is that file's error.
JobOutput analyzeOneSafely(const std::string& path, const AnalyzeOptions& options, bool named,
                           const std::string* plotStem) {
  try {
    return analyzeOne(path, options, named, plotStem);
  } catch (const StopRequested&) {
    // The run ends with the signal; this file's output is dropped.
    return JobOutput{"", "", false};
  } catch (const std::exception& e) {
    return JobOutput{"", "velmora analyze: " + path + ": " + e.what() + "\n", false};
  }
}

JobOutput analyzeOne(const std::string& path, const AnalyzeOptions& options, bool named,
                     const std::string* plotStem) {
  JobOutput output;
  if (pendingStopSignal() != 0) return JobOutput{"", "", false};
  const FileAnalysis file = analyzeFile(path, options);
  // The plots first: a plot that failed is its record's error too.
  std::vector<std::optional<std::string>> plotProblems(file.analyses.size());
  if (plotStem && file.error.empty()) {
    const ExistingFile existing = options.force ? ExistingFile::kReplace : ExistingFile::kKeep;
    for (size_t i = 0; i < file.analyses.size(); ++i) {
      const DistributionAnalysis& a = file.analyses[i];
      // Exponential has no screens, so no graphs.
      if (!a.result.stopped() && a.fitted != FittedDistribution::Exponential)
        plotProblems[i] = writePlots(file, a, *plotStem, options.plotsDir, existing);
    }
  }
  auto record = [&](size_t i) {
    JsonValue r = analysisRecord(file, file.analyses[i], options);
    if (plotProblems[i] && r["error"].isNull()) r.set("error", *plotProblems[i]);
    return r;
  };
  switch (options.format) {
    case OutputFormat::Text: output.out = textBlock(file, named); break;
    case OutputFormat::Json:
      for (size_t i = 0; i < file.analyses.size(); ++i) output.out += record(i).text() + "\n";
      break;
    case OutputFormat::Csv:
      for (size_t i = 0; i < file.analyses.size(); ++i) output.out += csvRow(record(i));
      break;
  }
  if (!file.error.empty()) {
    output.err = "velmora analyze: " + file.error + "\n";
    output.ok = false;
  } else {
    for (const auto& a : file.analyses) {
      if (const auto error = analysisError(file, a)) {
        output.err +=
            "velmora analyze: " + path + " (" + std::string(fittedName(a.fitted)) + "): " + *error + "\n";
        output.ok = false;
      }
    }
  }
  for (const auto& a : file.analyses) {
    if (!a.note.empty())
      output.err +=
          "velmora analyze: " + path + " (" + std::string(fittedName(a.fitted)) + "): " + a.note + "\n";
  }
  for (size_t i = 0; i < file.analyses.size(); ++i) {
    if (!plotProblems[i]) continue;
    output.err += "velmora analyze: " + path + " (" + std::string(fittedName(file.analyses[i].fitted)) +
                  "): " + *plotProblems[i] + "\n";
    output.ok = false;
  }
  return output;
}

}  // namespace

int runAnalyzeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AnalyzeOptions options;
  if (auto problem = parseAnalyzeOptions(args, options)) {
    err << "velmora analyze: " << *problem << "\nTry 'velmora analyze --help'\n";
    return kExitUsage;
  }
  if (options.help) {
    out << analyzeUsageText();
    return kExitDone;
  }
  std::optional<PlotNames> plotNames;
  if (!options.plotsDir.empty()) {
    if (auto problem = preparePlotFolder(options.plotsDir)) {
      err << "velmora analyze: " << *problem << "\n";
      return kExitUsage;
    }
    plotNames = PlotNames(options.files);
  }
  // A stop signal ends the run in order: no file half written, no temporary
  // left, only whole records printed.
  installStopSignalHandlers();
  const int jobs =
      options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (options.format == OutputFormat::Csv) out << csvHeader();
  const bool named = options.files.size() > 1;
  bool allAnalysed = true;
  bool writeFailed = false;
  runOrderedJobs(
      options.files.size(), jobs,
      [&](size_t i) {
        return analyzeOneSafely(options.files[i], options, named && options.format == OutputFormat::Text,
                                plotNames ? &plotNames->stem(i) : nullptr);
      },
      [&](size_t i, const JobOutput& output) {
        if (pendingStopSignal() != 0) return;
        if (!writeFailed) {
          errno = 0;
          // Text blocks of several files stand apart by an empty line.
          if (named && options.format == OutputFormat::Text && i > 0) out << "\n";
          out << output.out;
          out.flush();
          if (!out) {
            // A full disk or a closed output: the rest would be lost as well.
            writeFailed = true;
            err << "velmora analyze: cannot write the results" << (errno ? ": " : "")
                << (errno ? std::strerror(errno) : "") << "\n";
          }
        }
        err << output.err;
        allAnalysed = allAnalysed && output.ok;
      });
  if (const int signal = pendingStopSignal()) return kExitSignalBase + signal;
  if (writeFailed) return kExitFailure;
  return allAnalysed ? kExitDone : kExitFailure;
}

}  // namespace velmora
