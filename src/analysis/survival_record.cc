/*
 * Places one sample's observations under one of two estimates. Exact and right-censored data fill
 * the table by the requested method and bounds; observations the table does not take go to
 * Turnbull's estimate, which uses neither. The status tells whether the chosen estimate came out,
 * and the method's name follows the estimate made before it looks at the request.
 */
#include "analysis/survival_record.h"

namespace velmora {

SurvivalRecord survivalRecord(const std::string& path, const std::string& group,
                              const std::vector<stats::Observation>& observations,
                              const SurvivalRequest& request) {
  SurvivalRecord record;
  record.path = path;
  record.group = group;
  record.request = request;
  const std::string where = group.empty() ? path : path + " (group " + group + ")";
  if (observations.empty()) {
    record.status = Status::badData(where + ": no observations");
    return record;
  }
  // A problem found here only chooses the other estimate: the status stays ok unless Turnbull's
  // fit reports a problem of its own.
  if (stats::survivalDataProblem(observations) != nullptr) {
    record.turnbull = stats::turnbullEstimate(observations);
    if (!record.turnbull->problem.empty())
      record.status = Status::noFit(where + ": " + record.turnbull->problem);
    return record;
  }
  // The divisor is a double so that 95 becomes 0.95; integer division would give 0.
  record.table =
      stats::survivalTable(observations, request.method, request.bounds, request.confidencePct / 100.0);
  if (!record.table.problem.empty()) record.status = Status::badData(where + ": " + record.table.problem);
  return record;
}

std::string_view survivalMethodName(const SurvivalRecord& record) {
  if (record.turnbull) return "turnbull";
  return record.request.method == stats::SurvivalMethod::KaplanMeier ? "kaplan-meier" : "nelson-aalen";
}

std::string_view survivalBoundsName(stats::SurvivalBounds bounds) {
  switch (bounds) {
    case stats::SurvivalBounds::Plain: return "plain";
    case stats::SurvivalBounds::Log: return "log";
    case stats::SurvivalBounds::LogLog: return "loglog";
  }
  return "";
}

}  // namespace velmora
