// Whether groups of life data (suppliers, designs, lots) share one fitted
// distribution: likelihood-ratio tests of one fit for all groups and of one
// shape for all against a fit per group, and whether the groups' joint
// likelihood regions overlap. Every fit is the generic one of
// parametric_fit.h on a row of the distribution table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stats/distribution_table.h"
#include "stats/life_data.h"
#include "stats/parametric_fit.h"

namespace velmora::stats {

struct LikelihoodRatioTest {
  double statistic = 0;  // 2 (l of the larger model - l of the smaller)
  int df = 0;
  double p = 1;  // the chi-square upper tail
};

// The groups fitted with one shape and a scale each.
struct SharedShapeFit {
  double logLikelihood = 0;
  // Natural parameters of each group, in the row's order.
  std::vector<std::vector<double>> natural;
  int iterations = 0;
};

struct GroupFitComparison {
  std::vector<ParametricFit> groups;  // a fit per group, in group order
  ParametricFit pooled;               // one fit for all
  LikelihoodRatioTest equalParameters;
  // Rows with a shape (two parameters) only, and where the joint fit
  // converged.
  std::optional<SharedShapeFit> sharedShape;
  std::optional<LikelihoodRatioTest> equalShape;
  // min over theta of max over groups of 2 (l_g(top) - l_g(theta)), and the
  // natural parameters where it is reached.
  double minMaxDeviance = 0;
  std::vector<double> minMaxPoint;
  // Why there is no comparison (fewer than two groups, a group whose fit
  // failed: "group 2: no failure to fit"); empty when there is one.
  std::string problem;
  // The group the problem is in, from 0; the number of groups for the fit
  // of all together.
  size_t problemGroup = 0;
};

// Compares the groups under a row at location xo (0 for rows on the whole
// line). REQUIRES: every group's observations usable by the row.
GroupFitComparison compareGroupFits(const DistributionEntry& row, double location,
                                    std::span<const std::vector<Observation>> groups);

// Whether the groups' likelihood regions {2 (l_top - l(theta)) <= chi-square
// quantile at `confidence` on the row's parameters} have a point in common.
bool likelihoodRegionsOverlap(const DistributionEntry& row, double minMaxDeviance, double confidence);

// The chi-square upper tail of a statistic on df degrees of freedom.
double chiSquareUpperTail(double statistic, int df);

}  // namespace velmora::stats
