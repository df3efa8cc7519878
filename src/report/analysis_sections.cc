// The HTML report's sections of the analyses other than one sample's fit
// (report/html_report.h), each from its record's JSON form and its charts.
#include <filesystem>

#include "report/alt_record.h"
#include "report/analysis_charts.h"
#include "report/failure_mode_report.h"
#include "report/growth_record.h"
#include "report/html_parts.h"
#include "report/html_report.h"
#include "report/markup_text.h"
#include "report/mcf_record.h"
#include "report/record_tables.h"
#include "report/survival_json.h"

namespace velmora {
namespace {

// Fields the heading or the page already gives, and the covariance matrix
// (in the JSON for whoever computes with it, not for reading).
const std::set<std::string> kLeftOut = {"file", "covariance", "version", "error"};

std::string opening(int number, const std::string& heading) {
  return "<section id=\"s" + std::to_string(number) + "\" class=\"sample\">\n<h2>" + std::to_string(number) +
         ". " + markupEscaped(heading) + "</h2>\n";
}

std::string chartId(int number, int k) { return "s" + std::to_string(number) + "-c" + std::to_string(k); }

std::string figures(const std::vector<std::pair<std::string, std::string>>& charts) {
  if (charts.empty()) return "";
  std::string out = "<h3>Plots</h3>\n<div class=\"figures\">\n";
  for (const auto& [svg, caption] : charts)
    out += htmlFigure(svg, caption);
  return out + "</div>\n";
}

std::string notice(const std::string& what, const std::string& why) {
  return "<p class=\"notice\" role=\"alert\"><strong>" + markupEscaped(what) + "</strong> " + markupEscaped(why) +
         "</p>\n";
}

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

std::string tablesOf(const JsonValue& tree, int record, std::set<std::string> leftOut = kLeftOut) {
  return recordTables(tree, {record, std::move(leftOut)});
}

std::string recordRow(int record) { return "<tr data-record=\"" + std::to_string(record) + "\">"; }

}  // namespace

std::string notAnalysedSection(const std::string& path, const std::string& why, int number) {
  return opening(number, path) + notice("Not analysed:", why) + "</section>\n";
}

std::string failureModeSection(const FailureModeRecord& record, const FailureModeData& data, int number) {
  const std::string model = failureModeModelName(record.model);
  std::string out = opening(number, record.path + ", failure modes (" + model + ")");
  if (!record.status.ok()) return out + notice("Not analysed:", record.status.message()) + "</section>\n";
  const std::vector<JsonValue> trees = failureModeJsonTrees(record);
  for (size_t i = 0; i < trees.size(); ++i) {
    const JsonValue& mode = trees[i]["mode"];
    const std::string name = mode.isNull() ? (record.modesKnown ? "the system" : "the " + model + " fit")
                                           : "mode " + mode.plainText();
    out += "<h3>" + markupEscaped(name) + "</h3>\n" + tablesOf(trees[i], static_cast<int>(i));
  }
  if (record.report && (record.fit || !record.modes.empty()))
    out += figures({{failureModePaperSvg(record, data, stem(record.path), chartId(number, 0)),
                     "The " + model + " model's F(t) and each mode's Weibull line on Weibull paper"}});
  else
    out += notice("No plot:", "there is no fit of the modes.");
  return out + "</section>\n";
}

std::string altSection(const AltRecord& record, std::span<const StressedObservation> units, int number) {
  std::string out = opening(number, record.path + ", accelerated life test");
  if (!record.status.ok()) return out + notice("Not analysed:", record.status.message()) + "</section>\n";
  std::vector<std::pair<std::string, std::string>> charts;
  std::vector<JsonValue> trees;
  for (const AltFitRecord& f : record.fits) trees.push_back(altRecordJson(record, f));
  // The fits by AICc, then each fit's record; the levels and counts, the
  // same in every record, with the first.
  std::string rows;
  for (size_t i = 0; i < trees.size(); ++i) {
    const JsonValue& t = trees[i];
    rows += recordRow(static_cast<int>(i)) + recordNumberCell(t["rank"], "rank") + "<th scope=\"row\">" +
            markupEscaped(t["distribution"].plainText() + " " + t["lifeStress"].plainText()) + "</th>" +
            recordNumberCell(t["mle"]["logLikelihood"], "mle.logLikelihood") +
            recordNumberCell(t["mle"]["fit"]["aicc"], "mle.fit.aicc") +
            recordNumberCell(t["mle"]["fit"]["bic"], "mle.fit.bic") + "<td>" +
            markupEscaped(record.fits[i].problem.empty() ? "" : "no fit: " + record.fits[i].problem) + "</td></tr>\n";
  }
  out += htmlTable("Life-stress fits by AICc (best first)", {"Rank", "Fit", "logLik", "AICc", "BIC", "Note"}, rows);
  for (size_t i = 0; i < record.fits.size(); ++i) {
    const AltFitRecord& f = record.fits[i];
    const std::string what = std::string(fittedName(f.distribution)) + " " + stats::lifeStressName(f.fit.relation);
    out += "<h3>" + std::to_string(i + 1) + ". " + markupEscaped(what) + "</h3>\n";
    if (!f.problem.empty()) out += notice("No fit:", f.problem);
    std::set<std::string> leftOut = kLeftOut;
    leftOut.insert({"distribution", "lifeStress", "rank"});
    if (i > 0) leftOut.insert({"levels", "counts", "stressUnit"});
    out += tablesOf(trees[i], static_cast<int>(i), leftOut);
    if (f.problem.empty())
      charts.push_back({altLifeStressSvg(record, f, units, stem(record.path), chartId(number, static_cast<int>(i))),
                        what + ": life against stress, rank " + std::to_string(i + 1) + " by AICc"});
  }
  return out + figures(charts) + "</section>\n";
}

std::string survivalSection(const std::string& path, const std::vector<SurvivalRecord>& tables,
                            const GroupComparisonRecord* comparison, int number) {
  std::string out = opening(number, path + (comparison ? ", the groups' survival tables and their comparison"
                                                       : ", survival table"));
  std::vector<SurvivalRecord> stepped;
  for (size_t i = 0; i < tables.size(); ++i) {
    const SurvivalRecord& t = tables[i];
    const std::string name = t.group.empty() ? "all units" : "group " + t.group;
    out += "<h3>" + markupEscaped(name) + "</h3>\n";
    if (!t.status.ok()) {
      out += notice("No table:", t.status.message());
      continue;
    }
    out += tablesOf(survivalJson(t), static_cast<int>(i));
    if (!t.turnbull) stepped.push_back(t);
  }
  if (comparison) {
    out += "<h3>Comparison of the groups</h3>\n";
    if (comparison->status.ok())
      out += tablesOf(comparisonJson(*comparison), static_cast<int>(tables.size()));
    else
      out += notice("No comparison:", comparison->status.message());
  }
  if (!stepped.empty())
    out += figures({{survivalStepsSvg(stepped, stem(path), chartId(number, 0)),
                     "Reliability steps with their bands" + std::string(stepped.size() > 1 ? ", a line per group" : "")}});
  return out + "</section>\n";
}

std::string growthSection(const GrowthRecord& record, size_t suspendedRows, int number) {
  std::string out = opening(number, record.name + ", reliability growth");
  if (!record.status.ok()) return out + notice("Not analysed:", record.status.message()) + "</section>\n";
  JsonValue tree = growthJsonTree(record);
  if (suspendedRows) tree.set("suspendedRowsLeftOut", static_cast<int>(suspendedRows));
  out += tablesOf(tree, 0);
  return out + figures({{growthMtbfSvg(record, stem(record.name), chartId(number, 0)),
                         "Cumulative MTBF against test time on log scales"}}) +
         "</section>\n";
}

std::string mcfSection(const McfRecord& record, int number) {
  std::string out = opening(number, record.name + ", mean cumulative function");
  if (!record.status.ok()) return out + notice("Not analysed:", record.status.message()) + "</section>\n";
  out += tablesOf(mcfJsonTree(record), 0);
  return out + figures({{mcfStepsSvg(record, stem(record.name), chartId(number, 0)),
                         "Mean cumulative failures per system with their bounds"}}) +
         "</section>\n";
}

}  // namespace velmora
