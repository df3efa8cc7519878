/*
 * Gathers rows into labelled groups and compares the groups. Once gathered, the groups are checked
 * for failures, fitted, and put to a log-rank test and an overlap test of their likelihood
 * regions. A failed check or fit ends the comparison early, with its reason in the record's
 * status.
 */
#include "analysis/group_comparison.h"

namespace velmora {

SampleGroup& GroupGatherer::groupOf(const std::string& label) {
  // For a known label emplace keeps the stored position and ignores the new one: labels A, B, A
  // give 0, 1, 0. The reference returned holds only until another new label grows the vector.
  const auto [at, added] = index_.emplace(label, groups_.size());
  if (added) groups_.push_back({label, {}, {}});
  return groups_[at->second];
}

Status groupsStatus(const std::string& path, const std::vector<SampleGroup>& groups) {
  if (groups.empty()) return Status::badData(path + ": no row names a group");
  for (const SampleGroup& g : groups) {
    double failures = 0;
    for (const stats::Observation& o : g.observations)
      if (o.upper < stats::kUnbounded) failures += o.weight;
    if (!(failures > 0)) return Status::badData(path + ": group " + g.label + " has no failure");
  }
  return {};
}

GroupComparisonRecord compareGroups(const std::string& path, const std::vector<SampleGroup>& groups,
                                    const CompareRequest& request) {
  GroupComparisonRecord record;
  record.path = path;
  record.request = request;
  std::vector<std::vector<stats::Observation>> observations;
  bool exactOrSuspended = true;
  for (const SampleGroup& g : groups) {
    record.labels.push_back(g.label);
    observations.push_back(g.observations);
    double units = 0, failures = 0;
    for (const stats::Observation& o : g.observations) {
      units += o.weight;
      if (o.upper < stats::kUnbounded) failures += o.weight;
    }
    record.units.push_back(units);
    record.failures.push_back(failures);
    exactOrSuspended = exactOrSuspended && stats::survivalDataProblem(g.observations) == nullptr;
  }
  // Runs after the totals are filled, so a refused record still carries them; it also rules out an
  // empty list before groups[0] is read below.
  if (record.status = groupsStatus(path, groups); !record.status.ok()) return record;
  if (groups.size() < 2) {
    record.status = Status::badData(path + ": one group only (" + groups[0].label +
                                    "); a comparison needs two or more");
    return record;
  }
  const stats::DistributionEntry& row = stats::distributionEntry(request.distribution);
  record.fits = stats::compareGroupFits(row, 0, observations);
  if (!record.fits.problem.empty()) {
    // An index past the groups points at no single group, and the message then carries no label.
    const size_t g = record.fits.problemGroup;
    record.status = Status::noFit(
        path + ": " + (g < groups.size() ? "group " + groups[g].label + ": " : "") + record.fits.problem);
    return record;
  }
  if (exactOrSuspended) record.logRank = stats::logRankTest(observations);
  record.contoursOverlap =
      stats::likelihoodRegionsOverlap(row, record.fits.minMaxDeviance, request.confidencePct / 100.0);
  return record;
}

}  // namespace velmora
