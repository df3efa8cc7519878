// Kaplan-Meier (1958, JASA 53), Greenwood's variance
// Var ln S = sum d / (r (r - d)); Nelson (1972, Technometrics 14) and Aalen
// (1978) for H = sum d / r with Var H = sum d / r^2. The three bound scales
// are those of R's survfit (conf.type "plain", "log", "log-log"); log-log is
// Kalbfleisch and Prentice's exponential Greenwood formula.
#include "stats/survival_table.h"

#include <algorithm>
#include <cmath>

#include "stats/standard_normal.h"
#include "stats/time_sort.h"

namespace velmora::stats {

const char* survivalDataProblem(std::span<const Observation> observations) {
  if (observations.empty()) return "no observations";
  for (const Observation& o : observations) {
    if (const char* problem = observationProblem(o)) return problem;
    const bool exact = o.lower == o.upper;
    const bool suspended = o.upper == kUnbounded;
    if (!(exact || suspended) || o.lower == -kUnbounded)
      return "an observation that is neither an exact failure nor a suspended unit";
  }
  return nullptr;
}

std::vector<TimeCounts> countsByTime(std::span<const Observation> observations) {
  std::vector<TimeCounts> rows;
  auto add = [&rows](double t, double failed, double censored) {
    if (!rows.empty() && rows.back().t == t) {
      rows.back().failed += failed;
      rows.back().censored += censored;
    } else {
      rows.push_back({t, failed, censored});
    }
  };
  // Units of weight 1 (the usual case) sort as bare 8-byte keys, failures
  // and suspensions apart, and are counted by time as they are merged.
  const bool unitWeights = std::all_of(observations.begin(), observations.end(),
                                       [](const Observation& o) { return o.weight == 1; });
  if (unitWeights) {
    const size_t exact = static_cast<size_t>(std::count_if(
        observations.begin(), observations.end(), [](const Observation& o) { return o.lower == o.upper; }));
    std::vector<uint64_t> failed, suspended;
    failed.reserve(exact);
    suspended.reserve(observations.size() - exact);
    for (const Observation& o : observations)
      (o.lower == o.upper ? failed : suspended).push_back(orderedBits(o.lower));
    const auto bits = [](uint64_t k) { return k; };
    radixSort(failed, bits);
    radixSort(suspended, bits);
    // Runs of equal keys are one time; failures before suspensions at it.
    size_t f = 0, s = 0;
    while (f < failed.size() || s < suspended.size()) {
      const uint64_t key = s == suspended.size() || (f < failed.size() && failed[f] <= suspended[s])
                               ? failed[f]
                               : suspended[s];
      size_t nf = 0, ns = 0;
      for (; f < failed.size() && failed[f] == key; ++f) ++nf;
      for (; s < suspended.size() && suspended[s] == key; ++s) ++ns;
      add(fromOrderedBits(key), static_cast<double>(nf), static_cast<double>(ns));
    }
    return rows;
  }
  struct Unit {
    double t;
    double weight;
    bool failed;
  };
  std::vector<Unit> units;
  units.reserve(observations.size());
  for (const Observation& o : observations) units.push_back({o.lower, o.weight, o.lower == o.upper});
  radixSort(units, [](const Unit& u) { return orderedBits(u.t); });
  for (const Unit& u : units) add(u.t == 0 ? 0 : u.t, u.failed ? u.weight : 0, u.failed ? 0 : u.weight);
  return rows;
}

SurvivalBand survivalBand(double R, double logSe, double z, SurvivalBounds bounds) {
  const double nan = std::nan("");
  if (!std::isfinite(logSe)) {
    // The last unit failed: R is 0 with no spread to show, on any scale
    // (survfit leaves these bounds out too).
    return {nan, nan};
  }
  switch (bounds) {
    case SurvivalBounds::Plain:
      return {std::clamp(R - z * R * logSe, 0.0, 1.0), std::clamp(R + z * R * logSe, 0.0, 1.0)};
    case SurvivalBounds::Log: return {R * std::exp(-z * logSe), std::min(1.0, R * std::exp(z * logSe))};
    case SurvivalBounds::LogLog: {
      if (!(R > 0 && R < 1)) return {nan, nan};
      const double lnR = std::log(R);
      const double spread = z * logSe / lnR;  // negative
      return {std::pow(R, std::exp(-spread)), std::pow(R, std::exp(spread))};
    }
  }
  return {nan, nan};
}

SurvivalTable survivalTable(std::span<const Observation> observations, SurvivalMethod method,
                            SurvivalBounds bounds, double confidence) {
  SurvivalTable table;
  if (const char* problem = survivalDataProblem(observations)) {
    table.problem = problem;
    return table;
  }
  const double z = normalQuantile(1 - (1 - confidence) / 2);
  const std::vector<TimeCounts> times = countsByTime(observations);
  long double atRisk = 0;
  for (const TimeCounts& c : times) atRisk += c.failed + c.censored;
  table.rows.reserve(times.size());
  // Sums in the extended format: a million small terms.
  long double R = 1, H = 0, greenwood = 0, nelsonVariance = 0;
  for (const TimeCounts& c : times) {
    SurvivalRow row;
    row.t = c.t;
    row.atRisk = static_cast<double>(atRisk);
    const long double failed = c.failed;
    if (failed > 0) {
      R *= 1 - failed / atRisk;
      H += failed / atRisk;
      nelsonVariance += failed / (atRisk * atRisk);
      // r == d: R falls to 0 and its log has no standard error.
      greenwood = failed < atRisk ? greenwood + failed / (atRisk * (atRisk - failed))
                                  : std::numeric_limits<long double>::infinity();
    }
    row.failed = c.failed;
    row.censored = c.censored;
    if (method == SurvivalMethod::KaplanMeier) {
      row.R = static_cast<double>(R);
      row.H = R > 0 ? static_cast<double>(-std::log(R)) : kUnbounded;
      row.logSe = static_cast<double>(std::sqrt(greenwood));
    } else {
      row.H = static_cast<double>(H);
      row.R = static_cast<double>(std::exp(-H));
      row.logSe = static_cast<double>(std::sqrt(nelsonVariance));
    }
    const SurvivalBand band = survivalBand(row.R, row.logSe, z, bounds);
    row.lower = band.lower;
    row.upper = band.upper;
    table.rows.push_back(row);
    atRisk -= c.failed + c.censored;
  }
  return table;
}

}  // namespace velmora::stats
