// At each distinct failure time t_j with r_j units at risk (r_gj in group
// g) and d_j failures: E_g += d_j r_gj / r_j, and the hypergeometric
// covariance V_gh += d_j (r_j - d_j) / (r_j - 1) * r_gj / r_j
// (delta_gh - r_hj / r_j). V has rank k - 1, so the quadratic form drops
// the last group.
#include "stats/log_rank.h"

#include <algorithm>
#include <cmath>

#include "stats/chi_square.h"
#include "stats/parametric_fit.h"
#include "stats/time_sort.h"

namespace velmora::stats {

LogRankTest logRankTest(std::span<const std::vector<Observation>> groups) {
  LogRankTest test;
  const size_t k = groups.size();
  if (k < 2) {
    test.problem = "the log-rank test needs two groups or more";
    return test;
  }
  struct Unit {
    double t;
    double weight;
    bool failed;
    size_t group;
  };
  std::vector<Unit> units;
  std::vector<long double> atRisk(k, 0);
  for (size_t g = 0; g < k; ++g) {
    if (groups[g].empty()) {
      test.problem = "a group without units";
      return test;
    }
    for (const Observation& o : groups[g]) {
      units.push_back({o.lower, o.weight, o.lower == o.upper, g});
      atRisk[g] += o.weight;
    }
  }
  radixSort(units, [](const Unit& u) { return orderedBits(u.t); });
  std::vector<long double> observed(k, 0), expected(k, 0), variance(k * k, 0), failedAt(k, 0),
      leaving(k, 0);
  for (size_t i = 0; i < units.size();) {
    const double t = units[i].t;
    std::fill(failedAt.begin(), failedAt.end(), 0);
    std::fill(leaving.begin(), leaving.end(), 0);
    for (; i < units.size() && units[i].t == t; ++i) {
      if (units[i].failed) failedAt[units[i].group] += units[i].weight;
      leaving[units[i].group] += units[i].weight;
    }
    long double r = 0, d = 0;
    for (size_t g = 0; g < k; ++g) {
      r += atRisk[g];
      d += failedAt[g];
    }
    if (d > 0) {
      // Ties: the hypergeometric factor; a lone unit at risk adds nothing.
      const long double spread = r > 1 ? d * (r - d) / (r - 1) : 0;
      for (size_t g = 0; g < k; ++g) {
        observed[g] += failedAt[g];
        expected[g] += d * atRisk[g] / r;
        for (size_t h = 0; h < k; ++h)
          variance[g * k + h] += spread * atRisk[g] / r * ((g == h ? 1 : 0) - atRisk[h] / r);
      }
    }
    for (size_t g = 0; g < k; ++g) atRisk[g] -= leaving[g];
  }
  // The quadratic form in the first k - 1 groups: inverseInformation takes
  // a Hessian, the negative of the information V.
  const size_t m = k - 1;
  std::vector<double> negated(m * m);
  for (size_t g = 0; g < m; ++g)
    for (size_t h = 0; h < m; ++h) negated[g * m + h] = -static_cast<double>(variance[g * k + h]);
  const std::vector<double> inverse = inverseInformation(negated);
  for (size_t g = 0; g < k; ++g) {
    test.observed.push_back(static_cast<double>(observed[g]));
    test.expected.push_back(static_cast<double>(expected[g]));
  }
  if (inverse.empty()) {
    test.problem = "no failure to compare the groups by";
    return test;
  }
  long double statistic = 0;
  for (size_t g = 0; g < m; ++g)
    for (size_t h = 0; h < m; ++h)
      statistic += (observed[g] - expected[g]) * inverse[g * m + h] * (observed[h] - expected[h]);
  test.statistic = static_cast<double>(statistic);
  test.df = static_cast<int>(m);
  test.p = regularizedGammaQ(test.df / 2.0, test.statistic / 2);
  return test;
}

}  // namespace velmora::stats
