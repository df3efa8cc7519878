/*
 * Runs the analyze command: it parses the arguments, hands each data file as a job to
 * runOrderedJobs and prints what the jobs give back. A job goes through analyzeOneSafely to
 * analyzeOne, which picks the failure-mode, whole-file or grouped analysis; recordOutput turns the
 * records of the last two into text and draws their plots. Jobs return their text in a JobOutput
 * instead of writing to the streams, so the printing stays in one callback. The options, with
 * their rank cache, and the plot names are shared by the jobs and must be complete before the
 * first one starts.
 */
#include "batch/analyze_command.h"

#include <memory>
#include <thread>

#include "batch/analyze_options.h"
#include "batch/batch_plots.h"
#include "batch/failure_mode_command.h"
#include "batch/file_analysis.h"
#include "batch/gathered_output.h"
#include "batch/group_input.h"
#include "batch/group_plots.h"
#include "batch/grouped_analysis.h"
#include "batch/ordered_jobs.h"
#include "model/exit_status.h"
#include "platform/stop_signals.h"
#include "report/csv_record.h"
#include "report/failure_mode_report.h"
#include "report/json_record.h"
#include "report/text_record.h"

namespace velmora {
namespace {

JobOutput analyzeOne(const std::string& path, const AnalyzeOptions& options, bool named,
                     const std::string* plotStem);

JobOutput recordOutput(const std::string& path, SampleRecord file, const AnalyzeOptions& options, bool named,
                       const std::string* plotStem);

// A group's plots: the file's stem and the label, the label's characters
// that a file name should not hold as _.
std::string groupStem(const std::string& stem, const std::string& label) {
  std::string out = stem + "-";
  for (char c : label) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return out;
}

JobOutput analyzeOne(const std::string& path, const AnalyzeOptions& options, bool named,
                     const std::string* plotStem) {
  // A job that begins after a stop signal does no work; its empty output is never printed.
  if (pendingStopSignal() != 0) return JobOutput{"", "", false};
  // The failure modes come before the grouping test, but the order hides nothing: the option
  // parser refuses --model together with --by.
  if (options.failureModel) return analyzeFailureModesJob(path, options, named, plotStem);
  if (options.by.empty())
    return recordOutput(path, analyzeFile(path, options.request), options, named, plotStem);
  JobOutput all{"", "", true};
  std::vector<SampleRecord> records = analyzeGroups(path, hostFileOpener(path), options.by, options.request);
  for (size_t i = 0; i < records.size(); ++i) {
    // The stem is local to this pass of the loop, so the pointer to it is good only for the
    // recordOutput call below.
    const std::string stem = plotStem ? groupStem(*plotStem, records[i].group) : "";
    JobOutput one = recordOutput(path, records[i], options, false, plotStem ? &stem : nullptr);
    // The groups' text blocks stand apart by an empty line.
    if (i > 0 && options.format == OutputFormat::Text) all.out += "\n";
    all.out += one.out;
    all.err += one.err;
    all.ok = all.ok && one.ok;
  }
  // The plot of all groups together is drawn only when every group's record and own plots
  // succeeded. It uses the records as analysed, since recordOutput worked on copies.
  if (plotStem && all.ok) {
    const ExistingFile existing = options.force ? ExistingFile::kReplace : ExistingFile::kKeep;
    if (const Status drawn = writeGroupPlots(records, *plotStem, options.plotsDir, existing); !drawn.ok()) {
      all.err += "velmora analyze: " + path + ": " + drawn.message() + "\n";
      all.ok = false;
    }
  }
  return all;
}

// Takes the record by value because it sets plotStatus on the analyses before they are formatted.
// Standard error gets the read warnings first, then errors, notes and plot failures.
JobOutput recordOutput(const std::string& path, SampleRecord file, const AnalyzeOptions& options, bool named,
                       const std::string* plotStem) {
  JobOutput output;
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
      // One line for each distribution, so a file analysed with several gives several JSON lines.
      for (const DistributionRecord& a : file.analyses) {
        appendJsonRecordText(output.out, file, a);
        output.out += '\n';
      }
      break;
    case OutputFormat::Csv:
      for (const DistributionRecord& a : file.analyses) appendCsvRecordRow(output.out, file, a);
      break;
  }
  // Builds one message line, for example "velmora analyze: a.csv group B (NAME): WHAT"; the group
  // part is left out when the record has no group.
  auto say = [&](const DistributionRecord& a, const std::string& what) {
    output.err +=
        "velmora analyze: " + path + (file.group.empty() ? "" : " group " + file.group) + " (" +
        std::string(fittedName(a.fitted)) + "): " + what + "\n";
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
  // A note is printed but leaves ok as it is, so it does not change the exit status.
  for (const DistributionRecord& a : file.analyses)
    if (!a.note.empty()) say(a, a.note);
  for (const DistributionRecord& a : file.analyses) {
    // A failed plot makes the file count as not analysed, though its results are already in the
    // output and still get printed.
    if (a.plotStatus.ok()) continue;
    say(a, a.plotStatus.message());
    output.ok = false;
  }
  return output;
}

}  // namespace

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
  // Files of one size share the percentile bound's ranks.
  options.request.percentileRanks = std::make_shared<PercentileRankCache>();
  // Jobs receive pointers to these stems, so the object has to outlive runOrderedJobs. It is built
  // from the whole file list and asked by file index.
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
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  const int jobs =
      options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The header goes out once, before any job runs; the jobs add rows only.
  if (options.format == OutputFormat::Csv)
    out << (options.failureModel ? failureModeCsvHeader() : csvHeader(!options.by.empty()));
  const bool named = options.files.size() > 1;
  bool allAnalysed = true;
  GatheredOutput gathered(out, err, "velmora analyze");
  runOrderedJobs(
      options.files.size(), jobs,
      [&](size_t i) {
        return analyzeOneSafely(options.files[i], options, named && options.format == OutputFormat::Text,
                                plotNames ? &plotNames->stem(i) : nullptr);
      },
      [&](size_t i, const JobOutput& output) {
        // Once a signal is pending, finished output is dropped too. This return also skips
        // allAnalysed, which can therefore still be true after a stopped run.
        if (pendingStopSignal() != 0) return;
        // Text blocks of several files stand apart by an empty line.
        if (named && options.format == OutputFormat::Text && i > 0) gathered.add("\n", "");
        gathered.add(output.out, output.err);
        allAnalysed = allAnalysed && output.ok;
      },
      [&](bool willWait) { gathered.idle(willWait); });
  // The signal has to be tested first, because a stopped run may have left allAnalysed true and
  // would otherwise end as done.
  if (const int signal = pendingStopSignal()) return kExitSignalBase + signal;
  if (gathered.failed()) return kExitFailure;
  return allAnalysed ? kExitDone : kExitFailure;
}

}  // namespace velmora
