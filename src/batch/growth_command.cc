#include "batch/growth_command.h"

#include <filesystem>
#include <memory>
#include <set>

#include "analysis/growth_analysis.h"
#include "batch/repair_options.h"
#include "batch/repair_plots.h"
#include "input/csv_data.h"
#include "input/repair_data.h"
#include "model/exit_status.h"
#include "platform/file_system.h"
#include "platform/number_format.h"
#include "plot/repair_graphs.h"
#include "report/growth_record.h"

namespace velmora {
namespace {

constexpr int kDefaultConfidencePct = 90;
const std::set<std::string> kGrowthOptions = {"model", "end", "target-mtbf"};

// The request of the options; a bad option's status.
Status growthRequestOf(const RepairOptions& o, GrowthRequest& request) {
  request.confidence = (o.confidencePct ? o.confidencePct : kDefaultConfidencePct) / 100.0;
  if (auto model = o.values.find("model"); model != o.values.end()) {
    if (model->second == "crow-amsaa") request.model = GrowthModel::CrowAmsaa;
    else if (model->second == "duane") request.model = GrowthModel::Duane;
    else return Status::badOptions("--model wants crow-amsaa or duane, not \"" + model->second + "\"");
  }
  if (auto end = o.values.find("end"); end != o.values.end()) {
    double value = 0;
    if (Status s = positiveOption("end", end->second, value); !s.ok()) return s;
    request.end = value;
  }
  if (auto target = o.values.find("target-mtbf"); target != o.values.end()) {
    double value = 0;
    if (Status s = positiveOption("target-mtbf", target->second, value); !s.ok()) return s;
    request.targetMtbf = value;
  }
  return {};
}

}  // namespace

std::string growthUsageText() {
  return "Usage: velmora growth FILE [OPTIONS]\n"
         "Reliability growth of one repairable system from its cumulative failure\n"
         "times: a data file's list of times, or a CSV file with a column time (or\n"
         "value) and, optionally, event (or state): F a failure, E the end of the\n"
         "test, S a suspended unit (left out). The test ends at the last failure\n"
         "(failure-terminated) unless --end or an E row ends it later.\n"
         "\n"
         "  --model=crow-amsaa|duane  the power-law process by maximum likelihood\n"
         "                           (default; beta with chi-square bounds, the MTBFs\n"
         "                           with Fisher bounds on ln M) or Duane's least\n"
         "                           squares of ln cumulative MTBF on ln t\n"
         "  --end=T                  the test ran to T (time-terminated)\n"
         "  --target-mtbf=M          the times at which the cumulative and the\n"
         "                           instantaneous MTBF reach M\n"
         "  --confidence=50..99      two-sided bounds, default 90\n"
         "  --format=text|json|csv   text (default), one JSON line, or CSV with a\n"
         "                           header row\n"
         "  --plots=DIR              write STEM-growth.hpgl, .svg, .pdf and .png: the\n"
         "                           cumulative MTBF against time on log scales\n"
         "  --force                  let --plots replace files already in DIR\n"
         "  --help                   this text\n"
         "\n"
         "Every run has the Laplace trend test (U below 0: failures further apart).\n"
         "Exit status: 0 analysed, 1 the file could not be read or analysed or the\n"
         "plots not written, 2 a bad command line.\n";
}

Status parseGrowthOptions(const std::vector<std::string>& args, RepairOptions& out) {
  return parseRepairOptions(args, kGrowthOptions, out);
}

Status growthRecordOfFile(const RepairOptions& o, GrowthRecord& record, size_t& suspendedRows) {
  GrowthRequest request;
  if (Status s = growthRequestOf(o, request); !s.ok()) return s;
  std::string why;
  const std::unique_ptr<InputFile> file = openHostFile(o.file, 0, why);
  if (!file) return Status::fileError(o.file + ": " + why);
  GrowthData data;
  if (Status read = readGrowthData(*file, o.file, isCsvFileName(o.file), data); !read.ok()) return read;
  if (data.end && request.end && *data.end != *request.end)
    return Status::badData(o.file + ": line " + std::to_string(data.endLine) + ": the test ends at " +
                           sixDigits(*data.end) + ", not at --end=" + sixDigits(*request.end));
  if (data.end) request.end = data.end;
  request.times = std::move(data.times);
  request.lines = std::move(data.lines);
  suspendedRows = data.suspendedRows;
  record = analyzeGrowth(o.file, std::move(request));
  return record.status;
}

int runGrowthCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RepairOptions o;
  if (Status parsed = parseGrowthOptions(args, o); !parsed.ok())
    return repairCommandFailed("growth", err, parsed);
  if (o.help) {
    out << growthUsageText();
    return kExitDone;
  }
  GrowthRecord record;
  size_t suspendedRows = 0;
  if (Status made = growthRecordOfFile(o, record, suspendedRows); !made.ok())
    return repairCommandFailed("growth", err, made);
  if (o.format == OutputFormat::Json) {
    JsonValue tree = growthJsonTree(record);
    if (suspendedRows) tree.set("suspendedRowsLeftOut", static_cast<int>(suspendedRows));
    out << tree.text() << "\n";
  } else if (o.format == OutputFormat::Csv) {
    out << growthCsvHeader() << growthCsvRow(record);
  } else {
    out << growthText(record);
    if (suspendedRows)
      out << "  (" << countOf(suspendedRows, "row") << " of suspended units, state S, left out)\n";
  }
  if (!o.plotsDir.empty()) {
    const std::string stem = std::filesystem::path(o.file).stem().string();
    const Status written = writeRepairPage(growthGraphHpgl(record, stem + " reliability growth"),
                                           o.plotsDir, stem + "-growth", stem + " reliability growth",
                                           o.force ? ExistingFile::kReplace : ExistingFile::kKeep);
    if (!written.ok()) return repairCommandFailed("growth", err, written);
  }
  return kExitDone;
}

}  // namespace velmora
