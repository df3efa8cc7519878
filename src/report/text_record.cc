#include "report/text_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/interval_analysis.h"
#include "platform/number_format.h"
#include "report/fit_ranking.h"
#include "report/result_lines.h"

namespace velmora {
namespace {

std::string count(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", v);
  return buffer;
}

// Inspection data's heading in the manner of the result screen's, and why
// it has no screen fits.
std::vector<std::string> intervalLines(const DistributionRecord& a) {
  const IntervalCounts& c = a.interval->counts;
  std::vector<std::string> lines = {" " + count(c.units) + "  units,  " + count(c.exact) + "  exact,  " +
                                        count(c.leftCensored) + "  left censored,  " + count(c.intervals) +
                                        "  in intervals,  " + count(c.rightCensored) +
                                        "  still running - " + std::string(fittedName(a.fitted)),
                                    std::string(kIntervalDataNote)};
  if (!a.interval->problem.empty()) lines.push_back("no exact fit: " + a.interval->problem);
  return lines;
}

// The result screen's rows up to its last printed one, UTF-8, without
// trailing blanks.
std::vector<std::string> screenLines(const DistributionRecord& a) {
  if (a.interval) return intervalLines(a);
  return resultTexts(resultLines(a.result, a.options, a.locationAnswer));
}

std::string fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Seven significant digits, as the screens print singles.
std::string significant(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", v);
  return buffer;
}

// The table of the exact fits by AICc, best first, fits without one last;
// a searched location is a row of its own beside the fit at 0.
std::vector<std::string> aiccTable(const SampleRecord& file) {
  const std::vector<FitRow> rows = fitsByAicc(file);
  std::vector<std::string> lines = {
      "Exact maximum-likelihood fits by AICc:",
      "  Distribution           xo  k  logLikelihood           AIC          AICc           BIC      AD*"};
  for (const FitRow& row : rows) {
    char line[256];
    if (row.report) {
      const stats::InformationCriteria& c = row.report->criteria;
      std::snprintf(
          line, sizeof line, "  %-12s %12s %2d %14s %13s %13s %13s %8s%s", row.name.c_str(), row.xo.c_str(),
          row.parameters, fixed(c.logLikelihood, 4).c_str(), fixed(c.aic, 4).c_str(),
          std::isfinite(c.aicc) ? fixed(c.aicc, 4).c_str() : "inf", fixed(c.bic, 4).c_str(),
          std::isnan(row.report->andersonDarling) ? "-" : fixed(row.report->andersonDarling, 4).c_str(),
          row.report->converged ? "" : "  (not converged)");
    } else {
      std::snprintf(line, sizeof line, "  %-12s no fit: %s", row.name.c_str(), row.whyNoFit.c_str());
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> exactFitLines(const MleReport& r) {
  // A value the fit does not have (the se of a scale with no failure, the
  // criteria of a fit without a likelihood) shows as "-".
  auto shown = [](double v) { return std::isnan(v) ? std::string("-") : sixDigits(v); };
  std::vector<std::string> lines;
  const std::string sides = r.settings.sides == stats::BoundSides::Two
                                ? "two-sided"
                                : std::string(stats::boundSidesName(r.settings.sides)) + " bound";
  lines.push_back(
      "Exact maximum-likelihood fit (" + sixDigits(100 * r.settings.confidence) + " % " + sides + ", " +
      (r.settings.method == stats::BoundMethod::Fisher ? "Fisher matrix" : "likelihood ratio") + ")");
  for (const auto& p : r.parameters)
    lines.push_back("  " + p.name + " = " + sixDigits(p.value.estimate) + "  se " + shown(p.value.se) +
                    "  [" + sixDigits(p.value.lower) + ", " + sixDigits(p.value.upper) + "]");
  for (const auto& l : r.lives)
    lines.push_back("  B" + sixDigits(l.percent) + " life = " + sixDigits(l.estimate) + "  [" +
                    sixDigits(l.lower) + ", " + sixDigits(l.upper) + "]");
  for (const auto& a : r.reliabilities)
    lines.push_back("  R(" + sixDigits(a.t) + ") = " + sixDigits(a.reliability) + "  [" +
                    sixDigits(a.lower) + ", " + sixDigits(a.upper) +
                    "]  F = " + sixDigits(a.unreliability));
  for (const auto& p : r.problems) lines.push_back("  " + p);
  lines.push_back("  logLik " + shown(r.criteria.logLikelihood) + "  AICc " + shown(r.criteria.aicc) +
                  "  BIC " + shown(r.criteria.bic) + "  AD* " + shown(r.andersonDarling));
  return lines;
}

std::string textBlock(const SampleRecord& file, bool named) {
  std::string out;
  if (named || !file.group.empty())
    out += "==> " + file.path + (file.group.empty() ? "" : "  group " + file.group) + " <==\n";
  // A lone file's error goes to standard error only; among several, its
  // block says it too, so that the blocks follow the arguments.
  if (!file.status.ok()) return named || !file.group.empty() ? out + file.status.message() + "\n" : "";
  for (size_t i = 0; i < file.analyses.size(); ++i) {
    const DistributionRecord& a = file.analyses[i];
    if (i > 0) out += "\n";
    if (holdsExactFitOnly(a)) {
      const std::string name(fittedName(a.fitted));
      out += exactFitOnlyNote(a) + ".\n";
      if (!a.mleReport) out += name + ": no exact fit: " + a.mleProblem + "\n";
      else if (stats::distributionEntry(a.fitted).positiveSupport)
        out += name + ", xo = " + significant(a.mleReport->xo) + "\n";
      else out += name + "\n";
    } else {
      for (const std::string& line : screenLines(a)) out += line + "\n";
    }
    if (a.mleReport) {
      if (!holdsExactFitOnly(a)) out += "\n";
      for (const std::string& line : exactFitLines(*a.mleReport)) out += line + "\n";
    }
  }
  if (file.analyses.size() > 1) {
    out += "\n";
    for (const std::string& line : aiccTable(file)) out += line + "\n";
  }
  return out;
}

}  // namespace velmora
