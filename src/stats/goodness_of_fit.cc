// The Anderson-Darling statistic adjusted for censored data: with the
// empirical function a step function, constant at c on [a, b] between two
// failures, the integrand splits as
//   (c - u)^2 / (u (1 - u)) = c^2 / u + (1 - c)^2 / (1 - u) - 1,
// so each piece is
//   -(b - a) + c^2 ln(b / a) - (1 - c)^2 ln((1 - b) / (1 - a)).
// The empirical function is Benard's (i - 0.3) / (n + 0.4) at Johnson's
// adjusted rank i: each failure adds (n + 1 - i_prev) / (1 + units not yet
// passed); w tied failures add w times that increment, which stays the same
// within the group. The integral ends at the fitted F of the largest
// observed time: beyond it the data tell nothing, and with Benard's
// positions (below 1 at the last failure) the piece up to 1 would diverge.
#include "stats/goodness_of_fit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "stats/sort_times.h"

namespace velmora::stats {
namespace {

constexpr double kBenardRankOffset = 0.3;
constexpr double kBenardCountOffset = 0.4;

}  // namespace

InformationCriteria informationCriteria(double logLikelihood, int parameters, double units) {
  InformationCriteria c;
  const double k = parameters;
  c.logLikelihood = logLikelihood;
  c.aic = 2 * k - 2 * logLikelihood;
  c.aicc = units - k - 1 > 0 ? c.aic + 2 * k * (k + 1) / (units - k - 1)
                             : std::numeric_limits<double>::infinity();
  c.bic = k * std::log(units) - 2 * logLikelihood;
  return c;
}

namespace {

// A fitted probability with the logs of itself and of its complement, which
// its family's tails give where the probability rounds to 0 or 1.
struct Fitted {
  double p, logP, logQ;
};

Fitted plainFitted(double p) { return {p, std::log(p), std::log1p(-p)}; }

// The integral over fitted points in order (empirical[i] the step at
// fittedAt(i), each point made as the integral reaches it, so that a large
// sample's points are never held), ending at `end`. A piece is taken where
// its logs move even if its probabilities do not: fitted probabilities that
// round to 0 (or to 1) still lie apart on the log scale, where the
// integrand's weight is.
template <class FittedAt>
double integralOf(FittedAt fittedAt, std::span<const double> empirical, const Fitted& end, double units) {
  // Each piece's logs at its lower end are those of the piece before at its
  // upper end; the first starts at 0 (where c = 0, so ln 0 is not used).
  double sum = 0, a = 0, c = 0, logA = -std::numeric_limits<double>::infinity(), log1mA = 0;
  auto piece = [&](const Fitted& b) {
    if (!(b.p > a) && !(b.logP > logA) && !(b.logQ < log1mA)) return;
    sum -= b.p - a;
    // Each log term only where its factor is not 0: the pieces that reach 0
    // or 1 have c = 0 or c = 1 there.
    if (c < 1) sum -= (1 - c) * (1 - c) * (b.logQ - log1mA);
    if (c > 0) sum += c * c * (b.logP - logA);
    a = b.p;
    logA = b.logP;
    log1mA = b.logQ;
  };
  for (size_t i = 0; i < empirical.size(); ++i) {
    piece(fittedAt(i));
    c = empirical[i];
  }
  piece(end);
  return units * sum;
}

}  // namespace

double andersonDarlingIntegral(std::span<const double> fitted, std::span<const double> empirical,
                               double end, double units) {
  return integralOf([&](size_t i) { return plainFitted(fitted[i]); }, empirical.first(fitted.size()),
                    plainFitted(end), units);
}

BenardSteps benardSteps(std::span<const Observation> observations) {
  BenardSteps steps;
  struct Unit {
    double t, weight;
    bool failed;
  };
  std::vector<Unit> failures, suspensions;
  double n = 0;
  for (const Observation& o : observations) {
    const bool failed = o.lower == o.upper;
    if (!failed && o.upper != kUnbounded) return steps;
    (failed ? failures : suspensions).push_back({o.lower, o.weight, failed});
    n += o.weight;
  }
  // Failures before suspensions at the same time: a unit suspended at t was
  // still running when the failures at t happened. Each kind is sorted on
  // its own (a ranked sample's failures come in order, its suspensions in
  // the file's order) and the two merged: the order of one sort of all.
  // Failures at one time keep their order (their weights step the rank in
  // turn); suspensions at one time only add up.
  auto byTime = [](const Unit& x, const Unit& y) { return x.t < y.t; };
  if (!std::is_sorted(failures.begin(), failures.end(), byTime))
    std::stable_sort(failures.begin(), failures.end(), byTime);
  if (!std::is_sorted(suspensions.begin(), suspensions.end(), byTime))
    std::sort(suspensions.begin(), suspensions.end(), byTime);
  std::vector<Unit> units;
  units.reserve(failures.size() + suspensions.size());
  std::merge(failures.begin(), failures.end(), suspensions.begin(), suspensions.end(),
             std::back_inserter(units), [](const Unit& s, const Unit& f) { return s.t < f.t; });
  double rank = 0, passed = 0;
  for (const Unit& u : units) {
    if (u.failed) {
      rank += u.weight * (n + 1 - rank) / (1 + (n - passed));
      steps.times.push_back(u.t);
      steps.positions.push_back((rank - kBenardRankOffset) / (n + kBenardCountOffset));
    }
    passed += u.weight;
  }
  steps.units = n;
  steps.usable = !steps.times.empty();
  if (steps.usable) steps.lastTime = units.back().t;
  return steps;
}

BenardSteps benardSteps(std::span<const double> failures, std::span<const double> suspensions) {
  // Each list in order (a copy only of one that is not), merged as above:
  // a failure before a suspension at the same time.
  std::vector<double> sortedFailures, sortedSuspensions;
  const auto ascending = [](std::span<const double> times, std::vector<double>& copy) {
    if (std::is_sorted(times.begin(), times.end())) return times;
    copy.assign(times.begin(), times.end());
    sortTimes(copy);
    return std::span<const double>(copy);
  };
  const std::span<const double> f = ascending(failures, sortedFailures);
  const std::span<const double> s = ascending(suspensions, sortedSuspensions);
  BenardSteps steps;
  const double weight = 1;
  double n = 0;
  for (size_t k = 0; k < f.size() + s.size(); ++k) n += weight;
  steps.times.reserve(f.size());
  steps.positions.reserve(f.size());
  double rank = 0, passed = 0;
  size_t i = 0, j = 0;
  while (i < f.size() || j < s.size()) {
    if (i < f.size() && !(j < s.size() && s[j] < f[i])) {
      rank += weight * (n + 1 - rank) / (1 + (n - passed));
      steps.times.push_back(f[i++]);
      steps.positions.push_back((rank - kBenardRankOffset) / (n + kBenardCountOffset));
    } else {
      ++j;
    }
    passed += weight;
  }
  steps.units = n;
  steps.usable = !steps.times.empty();
  if (steps.usable) steps.lastTime = s.empty() || f.back() >= s.back() ? f.back() : s.back();
  return steps;
}

namespace {

// The statistic of a fit, with the logs of F and 1 - F taken from the
// family's tails where F rounds to 0 or 1 when `tails` is set.
double adjustedStatistic(const LocationScaleModel& model, const LocationScaleFit& fit,
                         const BenardSteps& steps, bool tails) {
  if (!steps.usable) return std::numeric_limits<double>::quiet_NaN();
  auto cdf = [&](double t) {
    const double z = (modelScale(model, t) - fit.mu) / fit.sigma;
    const double p = standardCdf(model.family, z);
    if (!tails) return plainFitted(p);
    return Fitted{p, p > 0 ? std::log(p) : standardLogCdf(model.family, z),
                  p < 1 ? std::log1p(-p) : standardLogSurvival(model.family, z)};
  };
  return integralOf([&](size_t i) { return cdf(steps.times[i]); }, steps.positions, cdf(steps.lastTime),
                    steps.units);
}

}  // namespace

double andersonDarlingAdjusted(const LocationScaleModel& model, const LocationScaleFit& fit,
                               const BenardSteps& steps) {
  return adjustedStatistic(model, fit, steps, false);
}

double andersonDarlingInTails(const LocationScaleModel& model, const LocationScaleFit& fit,
                              const BenardSteps& steps) {
  return adjustedStatistic(model, fit, steps, true);
}

double andersonDarlingAdjusted(const LocationScaleModel& model, const LocationScaleFit& fit,
                               std::span<const Observation> observations) {
  return andersonDarlingAdjusted(model, fit, benardSteps(observations));
}

}  // namespace velmora::stats
