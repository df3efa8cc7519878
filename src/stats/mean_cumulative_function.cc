// W. Nelson, "Confidence limits for recurrence data, applied to cost or
// number of product repairs", Technometrics 30 (1988) 279-289; Nelson,
// Recurrent Events Data Analysis for Product Repairs (2003), chapter 4.
#include "stats/mean_cumulative_function.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "stats/standard_normal.h"

namespace velmora::stats {

std::vector<McfStep> meanCumulativeFunction(const std::vector<SystemHistory>& systems, double confidence) {
  // Every failure as (time, system), in time order.
  std::vector<std::pair<double, size_t>> failures;
  for (size_t i = 0; i < systems.size(); ++i)
    for (double t : systems[i].failures) failures.emplace_back(t, i);
  std::sort(failures.begin(), failures.end());
  // The systems by their ends: each leaves the risk set once a failure time
  // passes its end.
  std::vector<size_t> byEnd(systems.size());
  for (size_t i = 0; i < byEnd.size(); ++i) byEnd[i] = i;
  std::sort(byEnd.begin(), byEnd.end(),
            [&](size_t a, size_t b) { return systems[a].end < systems[b].end; });
  const double z = normalQuantile(0.5 + confidence / 2);
  // System i's deviation at a step is A_i - C: A_i sums d_ij / r_j over its
  // own events, C sums d_j / r_j^2 over the steps it was at risk. C is the
  // same for every system still at risk, so the sum of their squares is
  // S2 - 2 C S1 + r C^2 from S1 = sum A_i and S2 = sum A_i^2, and a system
  // that left keeps the square it had (`left`). Each step costs its own
  // events and the systems leaving, not the whole fleet.
  std::vector<long double> own(systems.size(), 0);
  long double s1 = 0, s2 = 0, common = 0, left = 0, mcf = 0;
  size_t atRisk = systems.size(), nextToLeave = 0;
  std::vector<McfStep> steps;
  for (size_t first = 0; first < failures.size();) {
    const double t = failures[first].first;
    size_t last = first;
    while (last < failures.size() && failures[last].first == t) ++last;
    for (; nextToLeave < byEnd.size() && systems[byEnd[nextToLeave]].end < t; ++nextToLeave) {
      const size_t i = byEnd[nextToLeave];
      left += (own[i] - common) * (own[i] - common);
      s1 -= own[i];
      s2 -= own[i] * own[i];
      --atRisk;
    }
    McfStep step;
    step.t = t;
    step.atRisk = atRisk;
    step.events = last - first;
    const long double r = static_cast<long double>(atRisk);
    for (size_t k = first; k < last; ++k) {
      const size_t i = failures[k].second;
      s1 -= own[i];
      s2 -= own[i] * own[i];
      own[i] += 1 / r;
      s1 += own[i];
      s2 += own[i] * own[i];
    }
    mcf += step.events / r;
    common += step.events / (r * r);
    const long double atRiskSquares = std::max<long double>(0, s2 - 2 * common * s1 + r * common * common);
    step.mcf = static_cast<double>(mcf);
    step.variance = static_cast<double>(left + atRiskSquares);
    const double ratio = std::exp(z * std::sqrt(step.variance) / step.mcf);
    step.lower = step.mcf / ratio;
    step.upper = step.mcf * ratio;
    steps.push_back(step);
    first = last;
  }
  return steps;
}

}  // namespace velmora::stats
