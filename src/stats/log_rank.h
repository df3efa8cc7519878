// The log-rank test of equal hazard functions in two or more groups of exact
// and right-censored life data (Mantel 1966; Peto and Peto 1972), as R's
// survdiff with rho = 0.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stats/life_data.h"

namespace velmora::stats {

struct LogRankTest {
  double statistic = 0;          // (O - E)' V^-1 (O - E) over the first k - 1 groups
  int df = 0;                    // groups - 1
  double p = 1;                  // the chi-square upper tail
  std::vector<double> observed;  // failures per group
  std::vector<double> expected;  // their expectation under equal hazards
  // Why there is no test (fewer than two groups, a group without units, a
  // singular variance); empty when there is one.
  std::string problem;
};

// REQUIRES: every observation exact or right censored.
LogRankTest logRankTest(std::span<const std::vector<Observation>> groups);

}  // namespace velmora::stats
