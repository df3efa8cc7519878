#include "analyze_inputs.h"

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_request.h"
#include "analysis/sample_record.h"
#include "batch/batch_plots.h"
#include "batch/failure_mode_file.h"
#include "batch/file_analysis.h"
#include "platform/file_system.h"
#include "plot/failure_mode_plot.h"
#include "report/csv_record.h"
#include "report/failure_mode_report.h"
#include "report/json_record.h"
#include "report/text_record.h"

namespace velmora::fuzz {
namespace {

constexpr size_t kOptionBytes = 2;

}  // namespace

AnalysisRequest requestOf(uint8_t first, uint8_t second) {
  AnalysisRequest r;
  const std::vector<FittedDistribution> all = allFittedDistributions();
  const size_t pick = (first >> 1) % (all.size() + 1);
  r.distributions = pick == all.size() ? all : std::vector<FittedDistribution>{all[pick]};
  static const float kExtra[] = {0, 3, 20, 9999};
  static const float kCensor[] = {0, 40, 1e30f, 5};
  const int extra = second & 3;
  r.choices.extraCount = kExtra[extra];
  r.choices.censorValue = extra == 0 ? 0 : kCensor[(second >> 2) & 3];
  static const float kRight[] = {0, 25, 0.001f, 3e38f};
  r.choices.rightCensor = kRight[(second >> 4) & 1 ? (second >> 2) & 3 : 0];
  r.choices.rightCensorPct = (second >> 5) & 1 ? 50 : 0;
  switch ((second >> 6) & 3) {
    case 1: r.location = LocationChoice::Search; break;
    case 2:
      r.location = LocationChoice::Value;
      r.locationAnswer = "3";
      break;
    case 3:
      r.location = LocationChoice::Value;
      r.locationAnswer = "-5";
      break;
    default: break;
  }
  r.questions.lives = {10};
  r.questions.times = {50};
  if (requestProblem(r) != "") r = AnalysisRequest{};
  return r;
}

std::string recordForms(const SampleRecord& record) {
  std::string written = textBlock(record, true) + csvHeader();
  for (const DistributionRecord& a : record.analyses) {
    written += jsonRecordText(record, a);
    written += csvRecordRow(record, a);
    if (!record.status.ok() || a.result.stopped() || exactFitOnly(a.fitted)) continue;
    std::vector<PlotOutput> outputs;
    (void)plotFiles(record, a, "fuzz-", outputs);
  }
  return written;
}

void analyzeBytes(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return;
  const AnalysisRequest request = requestOf(data[0], data[1]);
  const std::string name = (data[0] & 1) ? "fuzz.csv" : "FUZZ.DAT";
  const std::string bytes(reinterpret_cast<const char*>(data + kOptionBytes), size - kOptionBytes);
  const SampleRecord record = analyzeInput(
      name, [&bytes](std::string&) { return std::make_unique<MemoryInputFile>(bytes); }, request);
  std::string written = recordForms(record);
  // The same bytes as failure modes: the model by the first byte, the
  // file's modes (a mode column) or none.
  FailureModeRequest modes;
  modes.model = (data[0] & 2) ? FailureModeModel::Competing : FailureModeModel::Mixture;
  modes.questions.lives = {10};
  modes.questions.times = {50};
  Status read;
  const FailureModeData observations = readFailureModeData(
      name, [&bytes](std::string&) { return std::make_unique<MemoryInputFile>(bytes); }, read);
  if (!read.ok()) return;
  const FailureModeRecord failureModes = analyzeFailureModes(name, observations, modes);
  written += failureModeText(failureModes, true) + failureModeJsonText(failureModes) +
             failureModeCsvRows(failureModes) + failureModePlotHpgl(failureModes, observations, name);
}

}  // namespace velmora::fuzz
