#include "report/survival_json.h"

#include <cmath>
#include <string>

#include "stats/chi_square.h"

namespace velmora {
namespace {

JsonValue numberOrNull(double v) { return std::isfinite(v) ? JsonValue::number(v) : JsonValue(); }

JsonValue testJson(double statistic, int df, double p) {
  return JsonValue::object()
      .set("statistic", numberOrNull(statistic))
      .set("df", df)
      .set("p", numberOrNull(p));
}

// The natural parameters by the row's names.
JsonValue parametersJson(const stats::DistributionEntry& row, const std::vector<double>& natural) {
  JsonValue out = JsonValue::object();
  for (size_t i = 0; i < natural.size() && i < row.parameters.size(); ++i)
    out.set(std::string(row.parameters[i].name), numberOrNull(natural[i]));
  return out;
}

JsonValue numbersJson(const std::vector<double>& values) {
  JsonValue out = JsonValue::array();
  for (double v : values) out.push(numberOrNull(v));
  return out;
}

}  // namespace

JsonValue survivalJson(const SurvivalRecord& record) {
  JsonValue out = JsonValue::object().set("file", record.path);
  if (!record.group.empty()) out.set("group", record.group);
  out.set("method", std::string(survivalMethodName(record)));
  out.set("bounds", record.turnbull ? JsonValue()
                                    : JsonValue(std::string(survivalBoundsName(record.request.bounds))));
  out.set("confidence", record.request.confidencePct);
  JsonValue rows = JsonValue::array();
  if (record.turnbull) {
    for (const stats::TurnbullInterval& c : record.turnbull->intervals)
      rows.push(JsonValue::object()
                    .set("start", numberOrNull(c.left))
                    .set("end", numberOrNull(c.right))
                    .set("mass", numberOrNull(c.mass))
                    .set("R", numberOrNull(1 - c.cdf)));
    out.set("rows", std::move(rows));
    out.set("converged", record.turnbull->converged);
    return out;
  }
  const bool nelson = record.request.method == stats::SurvivalMethod::NelsonAalen;
  for (const stats::SurvivalRow& r : record.table.rows) {
    JsonValue row = JsonValue::object()
                        .set("t", numberOrNull(r.t))
                        .set("atRisk", numberOrNull(r.atRisk))
                        .set("failed", numberOrNull(r.failed))
                        .set("censored", numberOrNull(r.censored))
                        .set("R", numberOrNull(r.R))
                        .set("lower", numberOrNull(r.lower))
                        .set("upper", numberOrNull(r.upper));
    if (nelson) row.set("H", numberOrNull(r.H));
    rows.push(std::move(row));
  }
  out.set("rows", std::move(rows));
  return out;
}

JsonValue comparisonJson(const GroupComparisonRecord& record) {
  const stats::DistributionEntry& row = stats::distributionEntry(record.request.distribution);
  const stats::GroupFitComparison& f = record.fits;
  JsonValue out = JsonValue::object()
                      .set("file", record.path)
                      .set("distribution", std::string(row.displayName))
                      .set("confidence", record.request.confidencePct);
  JsonValue groups = JsonValue::array();
  for (size_t g = 0; g < record.labels.size(); ++g) {
    JsonValue one = JsonValue::object()
                        .set("group", record.labels[g])
                        .set("units", numberOrNull(record.units[g]))
                        .set("failed", numberOrNull(record.failures[g]));
    if (g < f.groups.size() && f.groups[g].problem.empty()) {
      one.set("parameters", parametersJson(row, f.groups[g].natural));
      one.set("logLik", numberOrNull(f.groups[g].logLikelihood));
      if (f.sharedShape) one.set("sharedShapeParameters", parametersJson(row, f.sharedShape->natural[g]));
    }
    groups.push(std::move(one));
  }
  out.set("groups", std::move(groups));
  if (!record.status.ok()) return out;
  out.set("pooled", JsonValue::object()
                        .set("parameters", parametersJson(row, f.pooled.natural))
                        .set("logLik", numberOrNull(f.pooled.logLikelihood)));
  const stats::LikelihoodRatioTest& e = f.equalParameters;
  out.set("equalParameters", testJson(e.statistic, e.df, e.p));
  out.set("equalShape", f.equalShape ? testJson(f.equalShape->statistic, f.equalShape->df, f.equalShape->p)
                                     : JsonValue());
  if (record.logRank && record.logRank->problem.empty()) {
    const stats::LogRankTest& t = *record.logRank;
    out.set("logRank", testJson(t.statistic, t.df, t.p)
                           .set("observed", numbersJson(t.observed))
                           .set("expected", numbersJson(t.expected)));
  } else {
    out.set("logRank", JsonValue());
  }
  out.set("contoursOverlap", record.contoursOverlap);
  out.set("minMaxDeviance", numberOrNull(f.minMaxDeviance));
  out.set("chiSquare", numberOrNull(stats::chiSquareQuantile(record.request.confidencePct / 100.0,
                                                             static_cast<double>(row.parameters.size()))));
  return out;
}

}  // namespace velmora
