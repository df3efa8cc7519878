// The nonparametric mean cumulative function of a fleet of repairable
// systems (Nelson's estimator) with Nelson's variance, which sums each
// system's own deviations before squaring them and so counts the events of
// one system as correlated.
#pragma once

#include <cstddef>
#include <vector>

namespace velmora::stats {

// One system: its failure times in order and the end of its observation.
struct SystemHistory {
  std::vector<double> failures;
  double end = 0;
};

// The estimate at one failure time t.
struct McfStep {
  double t = 0;
  size_t atRisk = 0;  // systems observed at t (a system ending at t is)
  size_t events = 0;  // failures at t, all systems
  double mcf = 0;
  double variance = 0;
  double lower = 0, upper = 0;  // log-transformed bounds
};

// A step at every distinct failure time: MCF(t) = sum of d_j / r_j, and
// Var = sum over systems i of (sum_{t_j <= t} [i at risk at t_j]
// (d_ij - d_j/r_j) / r_j)^2, the robust variance of R's
// survfit(..., id = system, robust = TRUE); bounds MCF exp(-+ z se / MCF)
// at two-sided `confidence`. REQUIRES: each system's failures no later than
// its end.
std::vector<McfStep> meanCumulativeFunction(const std::vector<SystemHistory>& systems, double confidence);

}  // namespace velmora::stats
