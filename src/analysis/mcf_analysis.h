// The mean cumulative function of a fleet of repairable systems: the events
// of each system (its failures and the end of its observation) in, the
// record out: Nelson's estimate with its variance and bounds, and the
// power-law process fitted to all systems at once.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "stats/mean_cumulative_function.h"
#include "stats/power_law_process.h"

namespace velmora {

// One row of the data: a failure (repaired, the system runs on) or the end
// of the system's observation.
struct SystemEvent {
  std::string system;
  double time = 0;
  bool end = false;
  int line = 0;  // where it was read, for messages; 0: counted from 1
};

struct McfRequest {
  std::vector<SystemEvent> events;  // in the order read
  double confidence = 0.95;         // two-sided bounds
};

struct McfRecord {
  std::string name;
  Status status;  // bad data: nothing below is set
  double confidence = 0;
  std::vector<std::string> systems;  // in the order they first appear
  std::vector<stats::SystemHistory> histories;
  std::vector<stats::McfStep> rows;
  // The power-law process of all systems; not converged when every
  // failure is at the longest end.
  stats::PowerLawFleetFit parametric;
  std::vector<stats::BoundedValue> parametricAtRows;  // M(t) at each row's t
};

// The record of the request. Bad data, each with its line: a time not
// above 0 (a failure) or below 0 (an end), a time before the system's time
// before it, an event after the system's end, a second end, a system
// without an end, no failure at all.
McfRecord analyzeMcf(const std::string& name, const McfRequest& request);

}  // namespace velmora
