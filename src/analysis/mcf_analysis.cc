/*
 * Turns a list of events into one history per system and estimates from these the mean cumulative
 * number of failures. A single pass checks each event against what was last read of its system,
 * and the first bad one ends the analysis with a message. Only complete histories reach the
 * estimate and the power-law fit, which is evaluated at the estimate's times if it converged.
 */
#include "analysis/mcf_analysis.h"

#include <cmath>
#include <map>

#include "platform/number_format.h"

namespace velmora {
namespace {

std::string lineOf(const SystemEvent& e, size_t i) {
  return "line " + std::to_string(e.line > 0 ? e.line : static_cast<int>(i + 1));
}

// What is read of one system so far.
struct SystemSoFar {
  // An index stays valid while the vector of histories grows; a pointer into it would not.
  size_t index = 0;  // in the record's systems
  double lastTime = 0;
  std::string lastLine;
  bool ended = false;
  std::string endLine;
};

Status buildHistories(const std::string& name, const McfRequest& request, McfRecord& record) {
  std::map<std::string, SystemSoFar> seen;
  size_t failures = 0;
  for (size_t i = 0; i < request.events.size(); ++i) {
    const SystemEvent& e = request.events[i];
    const std::string where = name + ": " + lineOf(e, i) + ": system " + e.system + ": ";
    // An end at time 0 is accepted, but a failure at 0 is not.
    if (!std::isfinite(e.time) || e.time < 0 || (!e.end && e.time == 0))
      return Status::badData(where + "the time " + sixDigits(e.time) +
                             (e.end ? " is below 0" : " of a failure is not above 0"));
    auto [at, isNew] = seen.try_emplace(e.system);
    SystemSoFar& s = at->second;
    if (isNew) {
      s.index = record.systems.size();
      record.systems.push_back(e.system);
      record.histories.emplace_back();
    } else if (s.ended) {
      if (e.end) return Status::badData(where + "a second end (the first is on " + s.endLine + ")");
      if (e.time > s.lastTime)
        return Status::badData(where + "a failure at " + sixDigits(e.time) +
                               ", after the system's end at " + sixDigits(s.lastTime) + " (" + s.endLine +
                               ")");
    }
    // Equal times pass. Together with the check above, this means that a failure read after its
    // system's end is accepted only at exactly the end's time: after an end at 100, a failure at
    // 100 counts, while 99 and 101 are refused.
    if (!isNew && e.time < s.lastTime)
      return Status::badData(where + "the time " + sixDigits(e.time) + " is before the one before it (" +
                             sixDigits(s.lastTime) + ", " + s.lastLine + "); a system's times increase");
    stats::SystemHistory& h = record.histories[s.index];
    if (e.end) {
      s.ended = true;
      s.endLine = lineOf(e, i);
      h.end = e.time;
    } else {
      h.failures.push_back(e.time);
      ++failures;
    }
    s.lastTime = e.time;
    s.lastLine = lineOf(e, i);
  }
  // The map is sorted by name, so of several systems without an end the first by name is reported,
  // not the first read.
  for (const auto& [system, s] : seen)
    if (!s.ended)
      return Status::badData(name + ": system " + system +
                             " has no end of observation (a row with event E)");
  if (failures == 0) return Status::badData(name + ": no failure (event F) to count");
  return {};
}

}  // namespace

McfRecord analyzeMcf(const std::string& name, const McfRequest& request) {
  McfRecord record;
  record.name = name;
  record.confidence = request.confidence;
  // Written as a negated range so that NaN is refused too.
  if (!(request.confidence > 0 && request.confidence < 1)) {
    record.status = Status::badOptions("the confidence must lie between 0 and 1");
    return record;
  }
  record.status = buildHistories(name, request, record);
  if (!record.status.ok()) return record;
  record.rows = stats::meanCumulativeFunction(record.histories, request.confidence);
  // Both lists follow the order of the histories, so failures[i] and ends[i] belong to one system.
  // A system that never failed adds an empty list and still contributes its end.
  std::vector<std::vector<double>> failures;
  std::vector<double> ends;
  for (const stats::SystemHistory& h : record.histories) {
    failures.push_back(h.failures);
    ends.push_back(h.end);
  }
  record.parametric = stats::fitPowerLawFleet(failures, ends, request.confidence);
  if (record.parametric.converged)
    for (const stats::McfStep& row : record.rows)
      record.parametricAtRows.push_back(
          stats::powerLawMeanCumulative(record.parametric, row.t, request.confidence));
  return record;
}

}  // namespace velmora
