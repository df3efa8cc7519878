// W. Nelson, "Confidence limits for recurrence data, applied to cost or
// number of product repairs", Technometrics 30 (1988) 279-289; Nelson,
// Recurrent Events Data Analysis for Product Repairs (2003), chapter 4.
#include "stats/mean_cumulative_function.h"

#include <algorithm>
#include <cmath>

#include "stats/standard_normal.h"

namespace velmora::stats {

std::vector<McfStep> meanCumulativeFunction(const std::vector<SystemHistory>& systems, double confidence) {
  std::vector<double> times;
  for (const SystemHistory& s : systems) times.insert(times.end(), s.failures.begin(), s.failures.end());
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  const double z = normalQuantile(0.5 + confidence / 2);
  // Each system's accumulated deviation from the mean, (d_ij - d_j/r_j)/r_j
  // summed over the steps so far.
  std::vector<long double> deviation(systems.size(), 0);
  // The next failure of each system not yet counted.
  std::vector<size_t> next(systems.size(), 0);
  std::vector<McfStep> steps;
  long double mcf = 0;
  for (double t : times) {
    McfStep step;
    step.t = t;
    std::vector<size_t> own(systems.size(), 0);
    for (size_t i = 0; i < systems.size(); ++i) {
      if (systems[i].end < t) continue;
      ++step.atRisk;
      const std::vector<double>& f = systems[i].failures;
      while (next[i] < f.size() && f[next[i]] == t) {
        ++own[i];
        ++next[i];
      }
      step.events += own[i];
    }
    const long double r = static_cast<long double>(step.atRisk);
    const long double mean = step.events / r;
    mcf += mean;
    long double variance = 0;
    for (size_t i = 0; i < systems.size(); ++i) {
      if (systems[i].end >= t) deviation[i] += (own[i] - mean) / r;
      variance += deviation[i] * deviation[i];
    }
    step.mcf = static_cast<double>(mcf);
    step.variance = static_cast<double>(variance);
    const double ratio = std::exp(z * std::sqrt(step.variance) / step.mcf);
    step.lower = step.mcf / ratio;
    step.upper = step.mcf * ratio;
    steps.push_back(step);
  }
  return steps;
}

}  // namespace velmora::stats
