#include "batch/analyze_command.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include "batch/analyze_options.h"
#include "batch/batch_plots.h"
#include "batch/file_analysis.h"
#include "batch/ordered_jobs.h"
#include "model/exit_status.h"
#include "platform/stop_signals.h"
#include "report/csv_record.h"
#include "report/json_record.h"
#include "report/text_record.h"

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
  SampleRecord file = analyzeFile(path, options.request);
  // The plots first: a plot that failed is its record's error too.
  if (plotStem && file.status.ok()) {
    const ExistingFile existing = options.force ? ExistingFile::kReplace : ExistingFile::kKeep;
    for (DistributionRecord& a : file.analyses) {
      // The families without screens have no graphs.
      if (!a.result.stopped() && !holdsExactFitOnly(a))
        a.plotStatus = writePlots(file, a, *plotStem, options.plotsDir, existing);
    }
  }
  switch (options.format) {
    case OutputFormat::Text: output.out = textBlock(file, named); break;
    case OutputFormat::Json:
      for (const DistributionRecord& a : file.analyses) output.out += jsonRecordText(file, a) + "\n";
      break;
    case OutputFormat::Csv:
      for (const DistributionRecord& a : file.analyses) output.out += csvRecordRow(file, a);
      break;
  }
  auto say = [&](const DistributionRecord& a, const std::string& what) {
    output.err +=
        "velmora analyze: " + path + " (" + std::string(fittedName(a.fitted)) + "): " + what + "\n";
  };
  // What the read noticed comes first; it stops nothing.
  for (const std::string& warning : file.readWarnings) output.err += "velmora analyze: " + warning + "\n";
  if (!file.status.ok()) {
    output.err += "velmora analyze: " + file.status.message() + "\n";
    output.ok = false;
  } else {
    for (const DistributionRecord& a : file.analyses) {
      // The plots' failures follow the notes.
      if (const Status status = analysisStatus(file, a); !status.ok()) {
        say(a, status.message());
        output.ok = false;
      }
    }
  }
  for (const DistributionRecord& a : file.analyses)
    if (!a.note.empty()) say(a, a.note);
  for (const DistributionRecord& a : file.analyses) {
    if (a.plotStatus.ok()) continue;
    say(a, a.plotStatus.message());
    output.ok = false;
  }
  return output;
}

}  // namespace

int runAnalyzeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AnalyzeOptions options;
  if (const Status parsed = parseAnalyzeOptions(args, options); !parsed.ok()) {
    err << "velmora analyze: " << parsed.message() << "\nTry 'velmora analyze --help'\n";
    return kExitUsage;
  }
  if (options.help) {
    out << analyzeUsageText();
    return kExitDone;
  }
  std::optional<PlotNames> plotNames;
  if (!options.plotsDir.empty()) {
    if (const Status prepared = preparePlotFolder(options.plotsDir); !prepared.ok()) {
      err << "velmora analyze: " << prepared.message() << "\n";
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
