// Kaplan-Meier (1958, JASA 53), Greenwood's variance
// Var ln S = sum d / (r (r - d)); Nelson (1972, Technometrics 14) and Aalen
// (1978) for H = sum d / r with Var H = sum d / r^2. The three bound scales
// are those of R's survfit (conf.type "plain", "log", "log-log"); log-log is
// Kalbfleisch and Prentice's exponential Greenwood formula.
#include "stats/survival_table.h"

#include <algorithm>
#include <cmath>

#include "stats/standard_normal.h"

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

std::vector<TimedUnits> sortedUnits(std::span<const Observation> observations) {
  std::vector<TimedUnits> units;
  units.reserve(observations.size());
  for (const Observation& o : observations) units.push_back({o.lower, o.weight, o.lower == o.upper});
  std::sort(units.begin(), units.end(), [](const TimedUnits& a, const TimedUnits& b) {
    return a.t < b.t || (a.t == b.t && a.failed > b.failed);
  });
  return units;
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
  const std::vector<TimedUnits> units = sortedUnits(observations);
  long double atRisk = 0;
  for (const TimedUnits& u : units) atRisk += u.weight;
  // Sums in the extended format: a million small terms.
  long double R = 1, H = 0, greenwood = 0, nelsonVariance = 0;
  for (size_t i = 0; i < units.size();) {
    SurvivalRow row;
    row.t = units[i].t;
    row.atRisk = static_cast<double>(atRisk);
    long double failed = 0, censored = 0;
    for (; i < units.size() && units[i].t == row.t; ++i) (units[i].failed ? failed : censored) += units[i].weight;
    if (failed > 0) {
      R *= 1 - failed / atRisk;
      H += failed / atRisk;
      nelsonVariance += failed / (atRisk * atRisk);
      // r == d: R falls to 0 and its log has no standard error.
      greenwood = failed < atRisk ? greenwood + failed / (atRisk * (atRisk - failed))
                                  : std::numeric_limits<long double>::infinity();
    }
    row.failed = static_cast<double>(failed);
    row.censored = static_cast<double>(censored);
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
    atRisk -= failed + censored;
  }
  return table;
}

}  // namespace velmora::stats
