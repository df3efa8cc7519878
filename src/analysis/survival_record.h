// The nonparametric view of a sample as a record: the Kaplan-Meier or
// Nelson-Aalen table with its bounds for exact and right-censored data, or
// Turnbull's estimate for inspection intervals; each record names the method
// and the bound scale it used. Nothing here prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "stats/life_data.h"
#include "stats/survival_table.h"
#include "stats/turnbull.h"

namespace velmora {

// The confidence of the tables' and comparisons' bounds, in per cent,
// unless asked otherwise.
inline constexpr int kDefaultSurvivalConfidencePct = 95;

struct SurvivalRequest {
  stats::SurvivalMethod method = stats::SurvivalMethod::KaplanMeier;
  stats::SurvivalBounds bounds = stats::SurvivalBounds::LogLog;
  int confidencePct = kDefaultSurvivalConfidencePct;
};

struct SurvivalRecord {
  std::string path;   // the sample's file as given
  std::string group;  // the group's label; empty for a whole file
  SurvivalRequest request;
  // Inspection data: Turnbull's estimate in place of the table (no bounds).
  std::optional<stats::TurnbullEstimate> turnbull;
  stats::SurvivalTable table;
  // Why there is no table; ok when there is one.
  Status status;
};

// The record of the observations of `path` (one group of it when `group`
// is not empty). Exact failures and right-censored units give the table
// the request asks for; any other observation (an interval, a unit found
// failed at its first inspection) Turnbull's estimate of the whole sample.
SurvivalRecord survivalRecord(const std::string& path, const std::string& group,
                              const std::vector<stats::Observation>& observations,
                              const SurvivalRequest& request);

// The words of the record: "kaplan-meier", "nelson-aalen", "turnbull";
// "plain", "log", "loglog".
std::string_view survivalMethodName(const SurvivalRecord& record);
std::string_view survivalBoundsName(stats::SurvivalBounds bounds);

}  // namespace velmora
