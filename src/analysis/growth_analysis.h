// Reliability growth of one repairable system: the cumulative failure times
// of a test-fix-test programme in, the growth record out (the trend test,
// the Crow-AMSAA or Duane fit, when an MTBF target is met).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "stats/power_law_process.h"

namespace velmora {

enum class GrowthModel { CrowAmsaa, Duane };

// The model's name in records and on the command line: "crow-amsaa", "duane".
const char* growthModelName(GrowthModel model);

// Fewest failures a growth fit takes: two leave the failure-terminated
// chi-square bounds of beta with 2 degrees of freedom and the Duane line
// through two points with no freedom at all.
inline constexpr size_t kMinGrowthFailures = 3;

struct GrowthRequest {
  std::vector<double> times;  // cumulative failure times, in order
  // Where each time was read (its line in the file), for messages; empty:
  // the times are counted from 1.
  std::vector<int> lines;
  // The end of a time-terminated test; none: failure-terminated at the
  // last failure.
  std::optional<double> end;
  GrowthModel model = GrowthModel::CrowAmsaa;
  double confidence = 0.90;  // two-sided bounds
  std::optional<double> targetMtbf;
};

struct GrowthRecord {
  std::string name;  // the data's name (its file)
  Status status;     // bad data: nothing below is set
  GrowthRequest request;
  double end = 0;  // T
  bool timeTerminated = false;
  stats::LaplaceTest trend;
  // One of the two, as the request's model says.
  std::optional<stats::CrowAmsaaFit> crowAmsaa;
  std::optional<stats::DuaneFit> duane;
  double cumulativeMtbf = 0, instantaneousMtbf = 0;
  double growthRate = 0;            // 1 - beta, or Duane's alpha
  stats::TargetTimes timeToTarget;  // with a target MTBF
};

// The record of the request's times. Bad data (a time not above 0, one
// before the time before it, fewer than kMinGrowthFailures, an end before
// the last failure, every failure at the end) is told in status with the
// line; a bad target or confidence as bad options.
GrowthRecord analyzeGrowth(const std::string& name, GrowthRequest request);

// "line 7" for the i-th time (from 0) of a request.
std::string growthLineName(const GrowthRequest& request, size_t i);

}  // namespace velmora
