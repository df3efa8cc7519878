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
#include <limits>
#include <vector>

namespace velmora::stats {
namespace {

constexpr double kBenardRankOffset = 0.3;
constexpr double kBenardCountOffset = 0.4;

double piece(double a, double b, double c) {
  if (!(b > a)) return 0;
  // Each log term only where its factor is not 0: the pieces that reach 0 or
  // 1 have c = 0 or c = 1 there.
  double value = -(b - a);
  if (c < 1) value -= (1 - c) * (1 - c) * (std::log1p(-b) - std::log1p(-a));
  if (c > 0) value += c * c * (std::log(b) - std::log(a));
  return value;
}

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

double andersonDarlingIntegral(std::span<const double> fitted, std::span<const double> empirical,
                               double end, double units) {
  long double sum = 0;
  double a = 0, c = 0;
  for (size_t i = 0; i < fitted.size(); ++i) {
    sum += piece(a, fitted[i], c);
    a = fitted[i];
    c = empirical[i];
  }
  sum += piece(a, end, c);
  return units * static_cast<double>(sum);
}

double andersonDarlingAdjusted(const LocationScaleModel& model, const LocationScaleFit& fit,
                               std::span<const Observation> observations) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Unit {
    double t, weight;
    bool failed;
  };
  std::vector<Unit> units;
  units.reserve(observations.size());
  double n = 0;
  for (const Observation& o : observations) {
    const bool failed = o.lower == o.upper;
    if (!failed && o.upper != kUnbounded) return nan;
    units.push_back({o.lower, o.weight, failed});
    n += o.weight;
  }
  // Failures before suspensions at the same time: a unit suspended at t was
  // still running when the failures at t happened.
  std::sort(units.begin(), units.end(), [](const Unit& x, const Unit& y) {
    return x.t < y.t || (x.t == y.t && x.failed && !y.failed);
  });
  std::vector<double> fitted, empirical;
  double rank = 0, passed = 0;
  for (const Unit& u : units) {
    if (u.failed) {
      rank += u.weight * (n + 1 - rank) / (1 + (n - passed));
      const double z = (modelScale(model, u.t) - fit.mu) / fit.sigma;
      fitted.push_back(standardCdf(model.family, z));
      empirical.push_back((rank - kBenardRankOffset) / (n + kBenardCountOffset));
    }
    passed += u.weight;
  }
  if (fitted.empty()) return nan;
  const double zEnd = (modelScale(model, units.back().t) - fit.mu) / fit.sigma;
  return andersonDarlingIntegral(fitted, empirical, standardCdf(model.family, zEnd), n);
}

}  // namespace velmora::stats
