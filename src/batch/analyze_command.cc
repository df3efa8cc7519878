#include "batch/analyze_command.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include "batch/analyze_options.h"
#include "batch/batch_plots.h"
#include "batch/file_analysis.h"
#include "batch/ordered_jobs.h"
#include "batch/result_records.h"
#include "platform/signal_hold.h"

namespace velmora {
namespace {

constexpr int kExitAllAnalysed = 0;
constexpr int kExitSomeNot = 1;
constexpr int kExitUsage = 2;

JobOutput analyzeOne(const std::string& path, const AnalyzeOptions& options, bool named,
                     const PlotNames* plotNames);

// A job never throws: what escapes the analysis is that file's error.
JobOutput analyzeOneSafely(const std::string& path, const AnalyzeOptions& options, bool named,
                           const PlotNames* plotNames) {
  try {
    return analyzeOne(path, options, named, plotNames);
  } catch (const std::exception& e) {
    return JobOutput{"", "velmora analyze: " + path + ": " + e.what() + "\n", false};
  }
}

JobOutput analyzeOne(const std::string& path, const AnalyzeOptions& options, bool named,
                     const PlotNames* plotNames) {
  JobOutput output;
  const FileAnalysis file = analyzeFile(path, options);
  switch (options.format) {
    case OutputFormat::Text: output.out = textBlock(file, named); break;
    case OutputFormat::Json:
      for (const auto& a : file.analyses) output.out += analysisRecord(file, a, options).text() + "\n";
      break;
    case OutputFormat::Csv:
      for (const auto& a : file.analyses) output.out += csvRow(analysisRecord(file, a, options));
      break;
  }
  if (!file.error.empty()) {
    output.err = "velmora analyze: " + file.error + "\n";
    output.ok = false;
  } else {
    for (const auto& a : file.analyses) {
      if (const auto error = analysisError(file, a)) {
        output.err +=
            "velmora analyze: " + path + " (" + std::string(distributionName(a.distribution)) + "): " + *error + "\n";
        output.ok = false;
      }
    }
  }
  if (plotNames) {
    for (const auto& a : file.analyses) {
      if (a.result.stopped() || !file.error.empty()) continue;
      if (auto problem = writePlots(file, a, *plotNames, options.plotsDir)) {
        output.err +=
            "velmora analyze: " + path + " (" + std::string(distributionName(a.distribution)) + "): " + *problem + "\n";
        output.ok = false;
      }
    }
  }
  return output;
}

}  // namespace

int runAnalyzeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AnalyzeOptions options;
  if (auto problem = parseAnalyzeOptions(args, options)) {
    err << "velmora analyze: " << *problem << "\n" << analyzeUsageText();
    return kExitUsage;
  }
  if (options.help) {
    out << analyzeUsageText();
    return kExitAllAnalysed;
  }
  std::optional<PlotNames> plotNames;
  if (!options.plotsDir.empty()) {
    if (auto problem = preparePlotFolder(options.plotsDir)) {
      err << "velmora analyze: " << *problem << "\n";
      return kExitUsage;
    }
    plotNames = PlotNames(options.files);
  }
  const int jobs =
      options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (options.format == OutputFormat::Csv) out << csvHeader();
  const bool named = options.files.size() > 1;
  bool allAnalysed = true;
  bool writeFailed = false;
  // A stop signal ends the command between whole records: held in every
  // thread of the run, it takes effect once the last record is out.
  const SignalHold hold;
  runOrderedJobs(
      options.files.size(), jobs,
      [&](size_t i) {
        if (SignalHold::pending() != 0) return JobOutput{};
        return analyzeOneSafely(options.files[i], options, named && options.format == OutputFormat::Text,
                                plotNames ? &*plotNames : nullptr);
      },
      [&](size_t i, const JobOutput& output) {
        // Text blocks of several files stand apart by an empty line.
        if (SignalHold::pending() != 0) return;  // stopping: no record after the last whole one
        if (!writeFailed) {
          errno = 0;
          if (named && options.format == OutputFormat::Text && i > 0) out << "\n";
          out << output.out;
          out.flush();
          if (!out) {
            // A full disk or a closed output: the rest would be lost as well.
            writeFailed = true;
            err << "velmora analyze: cannot write the results" << (errno ? ": " : "") << (errno ? std::strerror(errno) : "")
                << "\n";
          }
        }
        err << output.err;
        allAnalysed = allAnalysed && output.ok;
      });
  if (writeFailed) return kExitSomeNot;
  return allAnalysed ? kExitAllAnalysed : kExitSomeNot;
}

}  // namespace velmora
