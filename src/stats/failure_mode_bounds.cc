#include "stats/failure_mode_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/parametric_likelihood.h"

namespace velmora::stats {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Newton passes of a series system's quantile on ln t: from the smallest
// mode's own quantile the sum of cumulative hazards is convex and
// increasing in ln t, so each pass comes down onto the root; 100 is far
// past what quadratic convergence needs.
constexpr int kSystemQuantilePasses = 100;

double toScale(BoundScale scale, double x) {
  return scale == BoundScale::Log ? std::log(x) : std::log(x / (1 - x));
}
double fromScale(BoundScale scale, double y) {
  return scale == BoundScale::Log ? std::exp(y) : 1 / (1 + std::exp(-y));
}
// d x / d y at y.
double slope(BoundScale scale, double x) { return scale == BoundScale::Log ? x : x * (1 - x); }

}  // namespace

BoundedValue deltaMethodBound(const std::function<double(std::span<const double>)>& quantity,
                              std::span<const double> working, std::span<const double> covariance,
                              const BoundSettings& settings, BoundScale scale) {
  BoundedValue v;
  v.estimate = quantity(working);
  const size_t k = working.size();
  std::vector<double> gradient(k), w(working.begin(), working.end());
  for (size_t i = 0; i < k; ++i) {
    const double h = kGradientStep * std::max(1.0, std::abs(working[i]));
    w[i] = working[i] + h;
    const double up = toScale(scale, quantity(w));
    w[i] = working[i] - h;
    const double down = toScale(scale, quantity(w));
    w[i] = working[i];
    gradient[i] = (up - down) / (2 * h);
  }
  double variance = 0;
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < k; ++j) variance += gradient[i] * covariance[i * k + j] * gradient[j];
  const double sd = std::sqrt(std::max(0.0, variance));
  const double width = boundWidth(settings);
  const double y = toScale(scale, v.estimate);
  v.se = sd * slope(scale, v.estimate);
  v.lower = fromScale(scale, y - width * sd);
  v.upper = fromScale(scale, y + width * sd);
  if (settings.sides == BoundSides::Lower) v.upper = scale == BoundScale::Log ? kInfinity : 1;
  if (settings.sides == BoundSides::Upper) v.lower = 0;
  if (!std::isfinite(sd)) v.problem = "the delta method gives no standard error here";
  return v;
}

LifeAnswer boundedLife(const BoundedLifeModel& model, const BoundSettings& settings, double percent) {
  const double q = percent / 100;
  const BoundedValue v = deltaMethodBound([&](std::span<const double> w) { return model.quantile(w, q); },
                                          model.working, model.covariance, settings, BoundScale::Log);
  return {percent, v.estimate, v.lower, v.upper, v.problem};
}

ReliabilityAnswer boundedReliability(const BoundedLifeModel& model, const BoundSettings& settings,
                                     double t) {
  // Through ln H(t) = ln(-ln R(t)), the standardised z of a single Weibull:
  // H rises as R falls, so R's lower side is H's upper one.
  BoundSettings sides = settings;
  if (settings.sides == BoundSides::Lower) sides.sides = BoundSides::Upper;
  if (settings.sides == BoundSides::Upper) sides.sides = BoundSides::Lower;
  const BoundedValue h =
      deltaMethodBound([&](std::span<const double> w) { return -std::log1p(-model.cdf(w, t)); },
                       model.working, model.covariance, sides, BoundScale::Log);
  const double r = std::exp(-h.estimate);
  return {t, r, model.cdf(model.working, t), std::exp(-h.upper), std::exp(-h.lower), h.problem};
}

BoundedLifeModel twoWeibullLifeModel(const TwoWeibullFit& fit) {
  const TwoWeibullModel m = fit.model;
  return {fit.working, fit.covariance,
          [m](std::span<const double> w, double t) { return twoWeibullCdf(m, twoWeibullNatural(m, w), t); },
          [m](std::span<const double> w, double q) {
            return twoWeibullQuantile(m, twoWeibullNatural(m, w), q);
          }};
}

std::vector<NamedEstimate> twoWeibullEstimates(const TwoWeibullFit& fit, const BoundSettings& settings) {
  static constexpr const char* kNames[] = {"scale1", "shape1", "scale2", "shape2", "proportion1"};
  std::vector<NamedEstimate> named;
  for (size_t i = 0; i < fit.working.size(); ++i) {
    const BoundScale scale = i == 4 ? BoundScale::Logit : BoundScale::Log;
    named.push_back(
        {kNames[i],
         deltaMethodBound([&](std::span<const double> w) { return twoWeibullNatural(fit.model, w)[i]; },
                          fit.working, fit.covariance, settings, scale)});
  }
  return named;
}

namespace {

// The cumulative hazard of the system at y = ln t: the sum of
// e^(shape (y - ln scale)) over its modes, w holding (ln shape, ln scale)
// of each.
double systemHazard(std::span<const double> w, double y, double* derivative) {
  double sum = 0, slope = 0;
  for (size_t m = 0; m + 1 < w.size(); m += 2) {
    const double beta = std::exp(w[m]);
    const double z = std::exp(beta * (y - w[m + 1]));
    sum += z;
    slope += beta * z;
  }
  if (derivative) *derivative = slope;
  return sum;
}

}  // namespace

BoundedLifeModel seriesSystemLifeModel(std::span<const WeibullMode> modes) {
  BoundedLifeModel model;
  const size_t k = 2 * modes.size();
  model.covariance.assign(k * k, 0);
  for (size_t m = 0; m < modes.size(); ++m) {
    model.working.insert(model.working.end(), modes[m].working.begin(), modes[m].working.end());
    for (size_t i = 0; i < 2; ++i)
      for (size_t j = 0; j < 2; ++j)
        model.covariance[(2 * m + i) * k + 2 * m + j] = modes[m].covariance[i * 2 + j];
  }
  model.cdf = [](std::span<const double> w, double t) {
    return -std::expm1(-systemHazard(w, std::log(t), nullptr));
  };
  model.quantile = [](std::span<const double> w, double q) {
    const double target = -std::log1p(-q);
    double y = kInfinity;
    for (size_t m = 0; m + 1 < w.size(); m += 2)
      y = std::min(y, w[m + 1] + std::log(target) / std::exp(w[m]));
    for (int pass = 0; pass < kSystemQuantilePasses; ++pass) {
      double slope = 0;
      const double excess = systemHazard(w, y, &slope) - target;
      const double step = excess / slope;
      if (!(std::abs(step) > 1e-15 * std::max(1.0, std::abs(y)))) break;
      y -= step;
    }
    return std::exp(y);
  };
  return model;
}

}  // namespace velmora::stats
