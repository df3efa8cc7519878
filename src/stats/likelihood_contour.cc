// Along each ray w(r) = w_top + r L u(angle), L the Cholesky factor of the
// covariance, the deviance grows from 0 (about as r^2 near the top), so the
// edge is bracketed by doubling r from sqrt(level) and found by bisection.
#include "stats/likelihood_contour.h"

#include <cmath>
#include <numbers>

namespace velmora::stats {
namespace {

// Doublings of the bracket: 2^40 standard errors reach past any edge a
// closed region has.
constexpr int kBracketDoublings = 40;
// Bisection passes: 60 halvings of the bracket put the edge at the
// resolution of a double.
constexpr int kBisectionPasses = 60;

}  // namespace

std::vector<std::array<double, 2>> likelihoodContour(const ParametricLikelihood& likelihood,
                                                     const ParametricFit& fit, double level, int points) {
  std::vector<std::array<double, 2>> out;
  if (likelihood.parameters() != 2 || fit.covariance.size() != 4 || points < 3) return out;
  const double a = fit.covariance[0], b = fit.covariance[1], d = fit.covariance[3];
  if (!(a > 0) || !(d - b * b / a > 0)) return out;
  const double l11 = std::sqrt(a), l21 = b / l11, l22 = std::sqrt(d - l21 * l21);
  auto deviance = [&](double r, double c, double s) {
    const double w[2] = {fit.working[0] + r * l11 * c, fit.working[1] + r * (l21 * c + l22 * s)};
    const double v = likelihood.value(w);
    return std::isfinite(v) ? 2 * (fit.logLikelihood - v) : std::numeric_limits<double>::infinity();
  };
  for (int i = 0; i <= points; ++i) {
    const double angle = 2 * std::numbers::pi * (i % points) / points;
    const double c = std::cos(angle), s = std::sin(angle);
    double low = 0, high = std::sqrt(level);
    int doublings = 0;
    for (; doublings < kBracketDoublings && deviance(high, c, s) < level; ++doublings) {
      low = high;
      high *= 2;
    }
    if (doublings == kBracketDoublings) continue;
    for (int pass = 0; pass < kBisectionPasses; ++pass) {
      const double mid = (low + high) / 2;
      (deviance(mid, c, s) < level ? low : high) = mid;
    }
    const double r = (low + high) / 2;
    const double w[2] = {fit.working[0] + r * l11 * c, fit.working[1] + r * (l21 * c + l22 * s)};
    const std::vector<double> natural = naturalParameters(likelihood.row(), w);
    out.push_back({natural[0], natural[1]});
  }
  return out;
}

}  // namespace velmora::stats
