/*
 * Lists each analysis's fit, plus its fit at location 0 when there is one, and sorts them by AICc.
 * Rows point into the sample's records instead of copying the reports.
 */
#include "report/fit_ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

// Seven significant digits, as the screens print singles.
std::string significant(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", v);
  return buffer;
}

// Missing and non-finite values become infinity, which sorts them last; a NaN would break the
// ordering std::stable_sort requires.
double aiccOf(const FitRow& row) {
  return row.report && std::isfinite(row.report->criteria.aicc) ? row.report->criteria.aicc : INFINITY;
}

}  // namespace

std::vector<FitRow> fitsByAicc(const SampleRecord& file) {
  std::vector<FitRow> rows;
  for (const auto& a : file.analyses) {
    const std::string name(fittedName(a.fitted));
    const bool located = stats::distributionEntry(a.fitted).positiveSupport;
    // A searched location counts as a parameter, so the fit at 0 has one fewer: 3 becomes 2.
    const int base = mleParameterCount(a) - (a.locationSearched ? 1 : 0);
    if (a.mleAtZero) rows.push_back({name, "0", &*a.mleAtZero, base, "", &a});
    FitRow row{name,    located && a.mleReport ? significant(a.mleReport->xo) : "",
               nullptr, mleParameterCount(a),
               "",      &a};
    if (a.mleReport && std::isfinite(a.mleReport->criteria.logLikelihood)) {
      row.report = &*a.mleReport;
    } else {
      row.whyNoFit = !a.mleProblem.empty()                               ? a.mleProblem
                     : a.options.analysisMode == AnalysisMode::PreRanked ? "pre-ranked points"
                     : !exactFitOnly(a.fitted) && a.result.stopped()     ? "the analysis stopped"
                                                                         : "no exact fit";
    }
    rows.push_back(row);
  }
  // Ties, including all rows without an AICc, keep the order of the analyses.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const FitRow& l, const FitRow& r) { return aiccOf(l) < aiccOf(r); });
  return rows;
}

}  // namespace velmora
