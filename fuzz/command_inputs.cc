#include "command_inputs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/alt_analysis.h"
#include "analysis/group_comparison.h"
#include "analysis/growth_analysis.h"
#include "analysis/mcf_analysis.h"
#include "analysis/survival_record.h"
#include "analyze_inputs.h"
#include "batch/file_analysis.h"
#include "batch/group_input.h"
#include "batch/group_plots.h"
#include "batch/grouped_analysis.h"
#include "input/repair_data.h"
#include "input/stressed_sample.h"
#include "platform/file_system.h"
#include "plot/alt_plot.h"
#include "plot/group_chart.h"
#include "plot/repair_graphs.h"
#include "report/alt_record.h"
#include "report/growth_record.h"
#include "report/html_report.h"
#include "report/mcf_record.h"
#include "report/survival_json.h"
#include "report/survival_text.h"

namespace velmora::fuzz {
namespace {

constexpr size_t kOptionBytes = 2;

// The fits of alt (nine at most, each a likelihood search) and of the
// grouped analyses (every family for every group) take the longest: their
// files are cut to this many bytes, some fifty rows, so that a run tries
// many inputs rather than a few large ones. The other commands take the
// whole file.
constexpr size_t kFittedBytes = 1024;

// The column the grouping commands gather rows by.
constexpr const char* kGroupColumn = "group";

// A written record shows no number as nan or inf: a value the analysis
// could not give is left out or written as a dash. Stops the run (a
// finding) when it does. `aicc` lets inf stand, as the ranking tables write
// an AICc without its freedom (as many parameters as units less one). The
// file's own words (group labels) are taken out of the records checked.
void checkWritten(const std::string& written, bool aicc = false) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = 0; at < written.size();) {
    if (!word(written[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < written.size() && word(written[end])) ++end;
    std::string token = written.substr(at, end - at);
    for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (token == "nan" || (token == "inf" && !aicc)) {
      const size_t from = at > 60 ? at - 60 : 0;
      std::fprintf(stderr, "a number written as %s: ...%s...\n", token.c_str(),
                   written.substr(from, end + 20 - from).c_str());
      std::abort();
    }
    at = end;
  }
}

// A label of the harness's own for the i-th group.
std::string plainLabel(size_t i) { return "g" + std::to_string(i); }

FileOpener openerOf(const std::string& bytes) {
  return [&bytes](std::string&) { return std::make_unique<MemoryInputFile>(bytes); };
}

void growthBytes(uint8_t variant, uint8_t option, const std::string& bytes) {
  const bool csv = variant & 1;
  const std::string name = csv ? "growth.csv" : "GROWTH.DAT";
  MemoryInputFile file(bytes);
  GrowthData data;
  if (!readGrowthData(file, name, csv, data).ok()) return;
  GrowthRequest request;
  request.model = (option & 1) ? GrowthModel::Duane : GrowthModel::CrowAmsaa;
  static const double kConfidence[] = {0.90, 0.50, 0.99, 0.95};
  request.confidence = kConfidence[(option >> 1) & 3];
  static const double kEnd[] = {0, 1000, 1e-3, 1e300};
  if (const double end = kEnd[(option >> 3) & 3]; end > 0) request.end = end;
  static const double kTarget[] = {0, 100, 1e-6, 1e300};
  if (const double target = kTarget[(option >> 5) & 3]; target > 0) request.targetMtbf = target;
  // The file's end row rules over the option, as the command does when
  // they agree (and refuses the file when they do not).
  if (data.end) request.end = data.end;
  request.times = std::move(data.times);
  request.lines = std::move(data.lines);
  const GrowthRecord record = analyzeGrowth(name, std::move(request));
  if (!record.status.ok()) return;
  checkWritten(growthText(record) + growthCsvRow(record) + growthJsonTree(record).text());
  (void)growthGraphHpgl(record, "growth");
}

void mcfBytes(uint8_t option, const std::string& bytes) {
  MemoryInputFile file(bytes);
  McfRequest request;
  static const double kConfidence[] = {0.95, 0.50, 0.99, 0.90};
  request.confidence = kConfidence[option & 3];
  if (!readSystemEvents(file, "systems.csv", request.events).ok()) return;
  const McfRecord record = analyzeMcf("systems.csv", request);
  if (!record.status.ok()) return;
  checkWritten(mcfText(record) + mcfCsv(record) + mcfJsonTree(record).text());
  (void)mcfGraphHpgl(record, "systems");
}

// The groups of the file by the group column (variant bit 1) or the whole
// file as one (a data file by variant bit 2, else a CSV file).
std::optional<std::vector<SampleGroup>> groupsOf(uint8_t variant, const std::string& bytes,
                                                 std::string& name) {
  const bool byColumn = variant & 1;
  name = byColumn || !(variant & 2) ? "groups.csv" : "GROUPS.DAT";
  Status status;
  return readGroups(name, openerOf(bytes), byColumn ? kGroupColumn : "", status);
}

void survivalBytes(uint8_t variant, uint8_t option, const std::string& bytes) {
  std::string name;
  const std::optional<std::vector<SampleGroup>> groups = groupsOf(variant, bytes, name);
  if (!groups) return;
  SurvivalRequest request;
  request.method = (option & 1) ? stats::SurvivalMethod::NelsonAalen : stats::SurvivalMethod::KaplanMeier;
  static const stats::SurvivalBounds kBounds[] = {stats::SurvivalBounds::LogLog,
                                                  stats::SurvivalBounds::Plain, stats::SurvivalBounds::Log,
                                                  stats::SurvivalBounds::LogLog};
  request.bounds = kBounds[(option >> 1) & 3];
  static const int kConfidence[] = {95, 50, 99, 90};
  request.confidencePct = kConfidence[(option >> 3) & 3];
  for (size_t i = 0; i < groups->size(); ++i) {
    const SampleGroup& g = (*groups)[i];
    SurvivalRecord record = survivalRecord(name, g.label, g.observations, request);
    if (!record.status.ok()) continue;
    (void)(survivalText(record) + survivalJson(record).text());
    if (!record.group.empty()) record.group = plainLabel(i);
    checkWritten(survivalText(record) + survivalJson(record).text());
  }
}

void compareBytes(uint8_t variant, uint8_t option, const std::string& bytes) {
  std::string name;
  const std::optional<std::vector<SampleGroup>> groups = groupsOf(variant | 1, bytes, name);
  if (!groups) return;
  CompareRequest request;
  static const FittedDistribution kDistributions[] = {
      FittedDistribution::Weibull, FittedDistribution::Lognormal, FittedDistribution::Normal,
      FittedDistribution::Exponential};
  request.distribution = kDistributions[option & 3];
  static const int kConfidence[] = {90, 50, 99, 95};
  request.confidencePct = kConfidence[(option >> 2) & 3];
  GroupComparisonRecord record = compareGroups(name, *groups, request);
  if (!record.status.ok()) return;
  (void)(comparisonText(record) + comparisonJson(record).text());
  (void)chartSvg(contourChart(record, *groups));
  for (size_t i = 0; i < record.labels.size(); ++i) record.labels[i] = plainLabel(i);
  checkWritten(comparisonText(record) + comparisonJson(record).text());
}

void analyzeByBytes(uint8_t variant, uint8_t option, const std::string& bytes) {
  const AnalysisRequest request = requestOf(variant, option);
  const std::vector<SampleRecord> records =
      analyzeGroups("groups.csv", openerOf(bytes), kGroupColumn, request);
  for (const SampleRecord& record : records) (void)recordForms(record);
  if (records.empty() || !records.front().status.ok()) return;
  for (size_t i = 0; i < records.front().analyses.size(); ++i)
    (void)chartSvg(groupProbabilityChart(records, i));
}

void altBytes(uint8_t variant, uint8_t option, const std::string& bytes) {
  const StressedSample sample = readStressedCsv(bytes, "stress.csv");
  if (!sample.status.ok()) return;
  AltRequest request;
  // One distribution and relation, or all nine pairs.
  const size_t pick = variant % 5;
  if (pick < 3) request.distributions = {kAltDistributions[pick]};
  if (pick == 3) request.relations = {kAltRelations[(option >> 6) % 3]};
  request.celsius = option & 1;
  static const double kUse[] = {0, 300, 1e-9, -20};
  if (const double use = kUse[(option >> 1) & 3]; use != 0) {
    request.useStress = use;
    request.lives = {10, 50};
    request.times = {100};
  }
  request.bounds.sides = (option & 8) ? stats::BoundSides::Lower : stats::BoundSides::Two;
  if (!altRequestProblem(request).empty()) return;
  const AltRecord record = analyzeAlt(sample.units, request, "stress.csv");
  if (!record.status.ok()) return;
  checkWritten(altText(record) + altJsonLines(record), true);
  for (const AltFitRecord& fit : record.fits) {
    if (!fit.problem.empty()) continue;
    (void)altLifeStressHpgl(record, fit, sample.units);
    (void)altProbabilityHpgl(record, fit, sample.units);
  }
}

void reportBytes(uint8_t variant, uint8_t option, const std::string& bytes) {
  const std::string name = (variant & 1) ? "report.csv" : "REPORT.DAT";
  const SampleRecord record = analyzeInput(name, openerOf(bytes), requestOf(variant, option));
  (void)htmlReportDocument("Life data analysis", {lifeDataSection(record, 1)});
}

}  // namespace

void commandBytes(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return;
  const auto command = static_cast<FuzzedCommand>(data[0] % kCommandCount);
  const uint8_t variant = static_cast<uint8_t>(data[0] / kCommandCount);
  const uint8_t option = data[1];
  const bool fitted = command == FuzzedCommand::Alt || command == FuzzedCommand::AnalyzeBy ||
                      command == FuzzedCommand::Compare || command == FuzzedCommand::Report;
  const size_t length = fitted ? std::min(size - kOptionBytes, kFittedBytes) : size - kOptionBytes;
  const std::string bytes(reinterpret_cast<const char*>(data + kOptionBytes), length);
  switch (command) {
    case FuzzedCommand::Growth: growthBytes(variant, option, bytes); break;
    case FuzzedCommand::Mcf: mcfBytes(option, bytes); break;
    case FuzzedCommand::Survival: survivalBytes(variant, option, bytes); break;
    case FuzzedCommand::Compare: compareBytes(variant, option, bytes); break;
    case FuzzedCommand::AnalyzeBy: analyzeByBytes(variant, option, bytes); break;
    case FuzzedCommand::Alt: altBytes(variant, option, bytes); break;
    case FuzzedCommand::Report: reportBytes(variant, option, bytes); break;
  }
}

}  // namespace velmora::fuzz
