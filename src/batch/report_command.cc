#include "batch/report_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "batch/analyze_options.h"
#include "batch/file_analysis.h"
#include "batch/ordered_jobs.h"
#include "model/exit_status.h"
#include "platform/atomic_file_write.h"
#include "platform/cp437.h"
#include "report/html_report.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReportTitle = "Life data analysis";

struct ReportOptions {
  std::string output;
  bool force = false;
  AnalyzeOptions analysis;
};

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
    } else if (arg.starts_with("--format") || arg.starts_with("--plots")) {
      return Status::badOptions(arg.substr(0, arg.find('=')) + " is for velmora analyze; a report is HTML");
    } else {
      rest.push_back(arg);
    }
  }
  if (const Status parsed = parseAnalyzeOptions(rest, out.analysis); !parsed.ok()) return parsed;
  if (out.analysis.help) return {};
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
  const std::string document = htmlReportDocument(kReportTitle, sections);
  const int failed = writeFileAtomically(
      options.output, document, {options.force ? ExistingFile::kReplace : ExistingFile::kKeep, false});
  if (failed != 0) {
    err << "velmora report: cannot write " << options.output << ": "
        << (failed == EEXIST ? "it exists (--force replaces it)" : std::strerror(failed)) << "\n";
    return kExitFailure;
  }
  return allAnalysed ? kExitDone : kExitFailure;
}

std::string reportUsageText() {
  return "Usage: velmora report FILE... [OPTIONS] --output=REPORT.html\n"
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
         "\n"
         "A file that cannot be read or analysed has its section saying why; the\n"
         "others are reported all the same. Exit status: 0 every file analysed, 1 some\n"
         "were not or the report could not be written, 2 a bad command line.\n";
}

}  // namespace velmora
