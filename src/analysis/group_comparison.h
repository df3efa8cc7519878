// Whether groups of one file (suppliers, designs, lots) differ: a record of
// likelihood-ratio tests of one fit and of one shape for all groups, the
// log-rank test, and whether the groups' likelihood regions overlap at the
// confidence asked. Nothing here prints.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fitted_distribution.h"
#include "analysis/survival_record.h"
#include "platform/status.h"
#include "stats/group_fits.h"
#include "stats/log_rank.h"

namespace velmora {

struct CompareRequest {
  FittedDistribution distribution = FittedDistribution::Weibull;
  int confidencePct = kDefaultSurvivalConfidencePct;
};

// One labelled group of a sample.
struct SampleGroup {
  std::string label;
  std::vector<stats::Observation> observations;
  // Rows of values (not intervals): each unit's value as the program's
  // single, negative when suspended, a row of count k k times.
  std::vector<float> values;
};

// Gathers a sample's rows into groups by their labels, in the order of each
// label's first row.
class GroupGatherer {
 public:
  // The group of `label`, begun when the label is new.
  SampleGroup& groupOf(const std::string& label);
  std::vector<SampleGroup> take() { return std::move(groups_); }

 private:
  std::vector<SampleGroup> groups_;
  std::map<std::string, size_t> index_;
};

struct GroupComparisonRecord {
  std::string path;
  CompareRequest request;
  std::vector<std::string> labels;  // in the file's order
  std::vector<double> units, failures;
  stats::GroupFitComparison fits;
  // Exact and right-censored data only: the test has no form for
  // inspection intervals.
  std::optional<stats::LogRankTest> logRank;
  bool contoursOverlap = false;
  // Why there is no comparison (one group, a group without a failure, a fit
  // that failed); ok when there is one.
  Status status;
};

// The comparison of a file's groups, fitted at location 0.
GroupComparisonRecord compareGroups(const std::string& path, const std::vector<SampleGroup>& groups,
                                    const CompareRequest& request);

// Why groups cannot be analysed one by one or compared: none at all, or a
// group without a failure (named); ok when they can.
Status groupsStatus(const std::string& path, const std::vector<SampleGroup>& groups);

}  // namespace velmora
