#include "batch/report_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "batch/alt_command.h"
#include "batch/analyze_options.h"
#include "batch/failure_mode_command.h"
#include "batch/failure_mode_file.h"
#include "batch/group_input.h"
#include "batch/group_options.h"
#include "batch/grouped_analysis.h"
#include "batch/growth_command.h"
#include "batch/mcf_command.h"
#include "batch/repair_options.h"
#include "input/stressed_sample.h"
#include "batch/file_analysis.h"
#include "batch/ordered_jobs.h"
#include "model/exit_status.h"
#include "platform/atomic_file_write.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "report/html_report.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReportTitle = "Life data analysis";

// The analysis a report is of: velmora analyze's (with --model or --by as
// it takes them), or, with --analysis=NAME, that command's.
enum class ReportKind { Analyze, Survival, Alt, Growth, Mcf };

struct ReportOptions {
  std::string output;
  bool force = false;
  ReportKind kind = ReportKind::Analyze;
  AnalyzeOptions analysis;
  GroupOptions groups;  // --analysis=survival
  AltOptions alt;
  RepairOptions repair;  // growth and mcf
};

// The command line of the analysis asked, and whether it asks for --help.
Status parseKindOptions(const std::vector<std::string>& rest, ReportOptions& out, bool& help) {
  Status parsed;
  switch (out.kind) {
    case ReportKind::Analyze:
      parsed = parseAnalyzeOptions(rest, out.analysis);
      help = out.analysis.help;
      break;
    case ReportKind::Survival:
      parsed = parseGroupOptions(GroupCommand::Survival, rest, out.groups);
      help = out.groups.help;
      break;
    case ReportKind::Alt:
      parsed = parseAltOptions(rest, out.alt);
      help = out.alt.help;
      break;
    case ReportKind::Growth:
    case ReportKind::Mcf:
      parsed = out.kind == ReportKind::Growth ? parseGrowthOptions(rest, out.repair)
                                              : parseRepairOptions(rest, {}, out.repair);
      help = out.repair.help;
      break;
  }
  return parsed;
}

// The report's own options taken out; the rest are `velmora analyze`'s.
Status parseReportOptions(const std::vector<std::string>& args, ReportOptions& out) {
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    if (optionsEnded) {
      rest.push_back(arg);
      continue;
    }
    if (arg == "--") optionsEnded = true;
    if (arg == "--output") {
      if (at + 1 == args.size()) return Status::badOptions(arg + " needs a value");
      out.output = args[++at];
    } else if (arg.starts_with("--output=")) {
      out.output = arg.substr(9);
    } else if (arg == "--force") {
      out.force = true;
    } else if (arg.starts_with("--analysis=")) {
      const std::string name = arg.substr(11);
      if (name == "survival") out.kind = ReportKind::Survival;
      else if (name == "alt") out.kind = ReportKind::Alt;
      else if (name == "growth") out.kind = ReportKind::Growth;
      else if (name == "mcf") out.kind = ReportKind::Mcf;
      else return Status::badOptions("--analysis wants survival, alt, growth or mcf, not \"" + name + "\"");
    } else if (arg.starts_with("--format") || arg.starts_with("--plots")) {
      return Status::badOptions(arg.substr(0, arg.find('=')) + " is for velmora analyze; a report is HTML");
    } else {
      rest.push_back(arg);
    }
  }
  bool help = false;
  if (const Status parsed = parseKindOptions(rest, out, help); !parsed.ok()) return parsed;
  if (help) {
    out.analysis.help = true;
    return {};
  }
  if (out.output.empty()) return Status::badOptions("--output=REPORT.html is needed");
  const fs::path folder = fs::path(out.output).parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec))
    return Status::badOptions("the folder of " + out.output + " does not exist");
  if (!out.force && fs::symlink_status(out.output, ec).type() != fs::file_type::not_found)
    return Status::badOptions(out.output + " exists (--force replaces it)");
  return {};
}

// One file's section, and what standard error says of it.
JobOutput reportOne(const std::string& path, const AnalysisRequest& request, int number) {
  JobOutput output;
  try {
    const SampleRecord file = analyzeFile(path, request);
    output.out = lifeDataSection(file, number);
    if (!file.status.ok()) {
      output.err += "velmora report: " + cp437ToUtf8(file.status.message()) + "\n";
      output.ok = false;
    }
    for (const DistributionRecord& a : file.analyses)
      if (const Status s = analysisStatus(file, a); file.status.ok() && !s.ok()) {
        output.err += "velmora report: " + path + " (" + std::string(fittedName(a.fitted)) +
                      "): " + cp437ToUtf8(s.message()) + "\n";
        output.ok = false;
      }
  } catch (const std::exception& e) {
    SampleRecord failed;
    failed.path = path;
    failed.status = Status::badData(path + ": " + e.what());
    output.out = lifeDataSection(failed, number);
    output.err = "velmora report: " + path + ": " + e.what() + "\n";
    output.ok = false;
  }
  return output;
}

// The document of the sections written to the report's file; the exit
// status.
int writeReport(const ReportOptions& options, const std::string& title, const std::vector<std::string>& sections,
                std::ostream& err, bool allAnalysed) {
  const std::string document = htmlReportDocument(title, sections);
  const int failed = writeFileAtomically(
      options.output, document, {options.force ? ExistingFile::kReplace : ExistingFile::kKeep, false});
  if (failed != 0) {
    err << "velmora report: cannot write " << options.output << ": "
        << (failed == EEXIST ? "it exists (--force replaces it)" : std::strerror(failed)) << "\n";
    return kExitFailure;
  }
  return allAnalysed ? kExitDone : kExitFailure;
}

std::string kindTitle(const ReportOptions& options) {
  switch (options.kind) {
    case ReportKind::Analyze: return options.analysis.failureModel ? "Failure modes" : "Life data analysis by group";
    case ReportKind::Survival: return "Nonparametric life data analysis";
    case ReportKind::Alt: return "Accelerated life test";
    case ReportKind::Growth: return "Reliability growth";
    case ReportKind::Mcf: return "Mean cumulative function";
  }
  return kReportTitle;
}

// The sections of a report of another analysis than one sample's fits,
// each input's in turn, numbered from 1. Standard error says why an input
// was not analysed; false then.
class OtherSections {
 public:
  OtherSections(const ReportOptions& options, std::ostream& err) : o_(options), err_(err) {}

  bool make() {
    switch (o_.kind) {
      case ReportKind::Analyze:
        for (const std::string& path : o_.analysis.files)
          if (o_.analysis.failureModel) failureModes(path);
          else groups(path);
        break;
      case ReportKind::Survival:
        for (const std::string& path : o_.groups.files) survival(path, o_.groups.survival, o_.groups.compare);
        break;
      case ReportKind::Alt:
        for (const std::string& path : o_.alt.files) alt(path);
        break;
      case ReportKind::Growth: {
        GrowthRecord record;
        size_t suspended = 0;
        const Status made = growthRecordOfFile(o_.repair, record, suspended);
        if (!made.ok() && record.name.empty()) return unread(o_.repair.file, made);
        if (!made.ok()) failed(made.message());
        sections.push_back(growthSection(record, suspended, next()));
        break;
      }
      case ReportKind::Mcf: {
        McfRecord record;
        const Status made = mcfRecordOfFile(o_.repair, record);
        if (!made.ok() && record.name.empty()) return unread(o_.repair.file, made);
        if (!made.ok()) failed(made.message());
        sections.push_back(mcfSection(record, next()));
        break;
      }
    }
    return ok_;
  }

  std::vector<std::string> sections;

 private:
  int next() { return static_cast<int>(sections.size()) + 1; }
  void failed(const std::string& why) {
    err_ << "velmora report: " << why << "\n";
    ok_ = false;
  }
  bool unread(const std::string& path, const Status& why) {
    failed(why.message());
    sections.push_back(notAnalysedSection(path, why.message(), next()));
    return ok_;
  }

  void failureModes(const std::string& path) {
    Status read;
    const FailureModeData data =
        readFailureModeData(path, [&path](std::string& why) { return openHostFile(path, 0, why); }, read);
    if (!read.ok()) {
      unread(path, read);
      return;
    }
    const FailureModeRecord record = analyzeFailureModes(path, data, failureModeRequest(o_.analysis));
    if (!record.status.ok()) failed(record.status.message());
    sections.push_back(failureModeSection(record, data, next()));
  }

  // --by: each group's fits as a sample of its own, then the groups'
  // tables and their comparison by the survival and compare commands'
  // defaults (Weibull, 95 %).
  void groups(const std::string& path) {
    for (const SampleRecord& group : analyzeGroups(path, hostFileOpener(path), o_.analysis.by, o_.analysis.request)) {
      if (!group.status.ok()) failed(cp437ToUtf8(group.status.message()));
      sections.push_back(lifeDataSection(group, next()));
    }
    survival(path, SurvivalRequest{}, CompareRequest{});
  }

  void survival(const std::string& path, const SurvivalRequest& request, const CompareRequest& compare) {
    const std::string& by = o_.kind == ReportKind::Survival ? o_.groups.by : o_.analysis.by;
    Status status;
    const std::optional<std::vector<SampleGroup>> groups = readGroups(path, hostFileOpener(path), by, status);
    if (!groups) {
      unread(path, status);
      return;
    }
    std::vector<SurvivalRecord> tables;
    for (const SampleGroup& g : *groups) {
      tables.push_back(survivalRecord(path, g.label, g.observations, request));
      if (!tables.back().status.ok()) failed(tables.back().status.message());
    }
    std::optional<GroupComparisonRecord> comparison;
    if (!by.empty()) {
      comparison = compareGroups(path, *groups, compare);
      if (!comparison->status.ok()) failed(comparison->status.message());
    }
    sections.push_back(survivalSection(path, tables, comparison ? &*comparison : nullptr, next()));
  }

  void alt(const std::string& path) {
    std::string why;
    const std::unique_ptr<InputFile> file = openHostFile(path, 0, why);
    if (!file) {
      unread(path, Status::fileError(path + ": " + why));
      return;
    }
    const StressedSample sample = readStressedCsv(*file, path);
    if (!sample.status.ok()) {
      unread(path, sample.status);
      return;
    }
    const AltRecord record = analyzeAlt(sample.units, o_.alt.request, path);
    if (!record.status.ok()) failed(path + ": " + record.status.message());
    for (const AltFitRecord& f : record.fits)
      if (!f.problem.empty())
        failed(path + " (" + std::string(fittedName(f.distribution)) + " " + stats::lifeStressName(f.fit.relation) +
               "): " + f.problem);
    sections.push_back(altSection(record, sample.units, next()));
  }

  const ReportOptions& o_;
  std::ostream& err_;
  bool ok_ = true;
};

}  // namespace

int runReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ReportOptions options;
  if (const Status parsed = parseReportOptions(args, options); !parsed.ok()) {
    err << "velmora report: " << parsed.message() << "\nTry 'velmora report --help'\n";
    return kExitUsage;
  }
  if (options.analysis.help) {
    out << reportUsageText();
    return kExitDone;
  }
  const AnalyzeOptions& a = options.analysis;
  if (options.kind != ReportKind::Analyze || a.failureModel || !a.by.empty()) {
    OtherSections other(options, err);
    const bool made = other.make();
    return writeReport(options, kindTitle(options), other.sections, err, made);
  }
  const int jobs =
      a.jobs > 0 ? a.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::string> sections(a.files.size());
  bool allAnalysed = true;
  runOrderedJobs(
      a.files.size(), jobs,
      [&](size_t i) { return reportOne(a.files[i], a.request, static_cast<int>(i) + 1); },
      [&](size_t i, const JobOutput& output) {
        sections[i] = output.out;
        err << output.err;
        allAnalysed = allAnalysed && output.ok;
      });
  return writeReport(options, kReportTitle, sections, err, allAnalysed);
}

std::string reportUsageText() {
  return "Usage: velmora report FILE... [OPTIONS] --output=REPORT.html\n"
         "       velmora report FILE... --analysis=NAME [OPTIONS] --output=REPORT.html\n"
         "Analyses each data file as velmora analyze does and writes one HTML report:\n"
         "for each file the data summary, the fits by AICc, the chosen fit (best AICc)\n"
         "with its bounds, lives and reliabilities, the goodness of fit, the notes, and\n"
         "the plots (probability paper with the fit's line, band and B-lives; R(t) and\n"
         "h(t) with bands). The file is self-contained (inline CSS and SVG, no script)\n"
         "and prints on A4 or Letter.\n"
         "\n"
         "  --output=REPORT.html     the report; its folder must exist\n"
         "  --force                  replace a report already there\n"
         "  the analysis options of velmora analyze (--dist, --confidence, --bounds,\n"
         "  --sides, --life, --at, --shape, --xo, ...), but not --format or --plots\n"
         "  --model=mixture|competing  a section per file of its failure modes: the fit,\n"
         "                           each failure's modes, Weibull paper with the\n"
         "                           mixture's or system's line and each mode's\n"
         "  --by=COLUMN              a section per group (its fits, as above), then the\n"
         "                           file's Kaplan-Meier tables with their steps and\n"
         "                           the comparison of the groups (Weibull, 95 %)\n"
         "  --analysis=survival|alt|growth|mcf\n"
         "                           a report of velmora survival, alt, growth or mcf\n"
         "                           instead, with that command's options: its tables\n"
         "                           and plots (Kaplan-Meier steps with their bands;\n"
         "                           life against stress on log scales with the use\n"
         "                           stress; cumulative MTBF on log scales; the MCF\n"
         "                           steps with their bounds)\n"
         "\n"
         "A file that cannot be read or analysed has its section saying why; the\n"
         "others are reported all the same. Exit status: 0 every file analysed, 1 some\n"
         "were not or the report could not be written, 2 a bad command line.\n";
}

}  // namespace velmora
