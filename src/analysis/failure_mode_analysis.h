// The analysis of failure modes: a population of two Weibull modes as a
// mixture (each unit belongs to one mode), or units that fail by the first
// of competing modes, with the modes of the failures known (each mode
// fitted with the others' failures as suspensions, the system's S the
// product of the modes') or unknown (two Weibull hazards that add). A typed
// request in, a record out; nothing here prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/exact_fit_report.h"
#include "platform/status.h"
#include "stats/failure_mode_bounds.h"
#include "stats/goodness_of_fit.h"
#include "stats/life_data.h"
#include "stats/two_weibull_fit.h"

namespace velmora {

enum class FailureModeModel { Mixture, Competing };

// The names the command line and the records give them: mixture,
// competing.
const char* failureModeModelName(FailureModeModel model);

struct FailureModeRequest {
  FailureModeModel model = FailureModeModel::Mixture;
  // Bounds and questions as the exact fit takes them.
  MleQuestions questions;
  double confidence = 0.95;
};

// The data: observations and, when the file has a mode column, the mode of
// each (empty for a suspension).
struct FailureModeData {
  std::vector<stats::Observation> observations;
  bool modesKnown = false;
  std::vector<std::string> modes;  // beside observations, when modesKnown
};

// A failure and the probability that it belongs to (mixture) or failed by
// (competing risks) mode 1 of the fit; mode 2 takes the rest.
struct FailureMembership {
  stats::Observation observation;
  double modeOne = 0;
};

// One known mode's Weibull fit, the other modes' failures as suspensions.
struct ModeFitRecord {
  std::string mode;
  double failures = 0;
  std::optional<MleReport> report;
  std::string problem;  // why there is no fit
};

struct FailureModeRecord {
  std::string path;
  FailureModeModel model = FailureModeModel::Mixture;
  // Why the data cannot be analysed (kBadData); ok when they can.
  Status status;
  bool modesKnown = false;
  double units = 0, failures = 0;
  stats::BoundSettings settings;
  // Mixture and unknown modes: the fit of two modes.
  std::optional<stats::TwoWeibullFit> fit;
  // The fit's report: for two modes their parameters (scale1, shape1,
  // scale2, shape2[, proportion1]) and covariance (ln of each, logit of the
  // proportion); for known modes the system's, without parameters, its
  // log-likelihood the sum of the modes' (the likelihood factorises) and
  // two parameters counted per mode. Lives and reliabilities of the
  // mixture or the system, with bounds. No Anderson-Darling statistic.
  std::optional<MleReport> report;
  // The single Weibull of all the data, for the choice by AICc and BIC (the
  // likelihood-ratio test of two modes against one has its null on the
  // boundary and no chi-square p-value).
  std::optional<MleReport> singleWeibull;
  std::vector<FailureMembership> memberships;
  // Known modes: one fit per mode, in the order of their first rows.
  std::vector<ModeFitRecord> modes;
};

// The record of data named `path`.
FailureModeRecord analyzeFailureModes(const std::string& path, const FailureModeData& data,
                                      const FailureModeRequest& request);

// The time question's problem for failure modes (every model lives on
// t > 0); empty when it can be asked.
std::string failureModeTimeProblem(double t);

}  // namespace velmora
