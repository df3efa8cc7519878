// Fisher bounds: the delta method on the working covariance C, var Q =
// a' C a with a the gradient of the quantity (exact for a parameter, by
// central differences of the row's quantile or F for a life or a
// probability); limits Q -+ w se, carried to the reported scale by its
// monotone map.
//
// Likelihood-ratio bounds: as the location-scale ones, the signed root
// r(c) = sign(c - c_hat) sqrt(2 (l_hat - l_profile(c))) is followed outwards
// from the Wald limit by doubling steps, then closed in on by regula falsi
// (Illinois). The profile at c maximises l on the surface Q(w) = c by a
// feasible-path Newton method: each step is the Newton step projected onto
// the surface's tangent plane (d = M (g - lambda a), M = (-H)^-1, lambda
// = a'Mg / a'Ma, so a'd = 0), the point is moved back onto the surface along
// a by the secant method, and the step is halved until l does not fall.
// H there is the Lagrangian's, H - mu Q'' with Q'' by central differences of
// the gradient of Q: without it a curved surface would slow Newton to a
// crawl.
#include "stats/parametric_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::stats {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Doublings of the outward step: 2^60 Wald half-widths is beyond any bound
// the data can give.
constexpr int kMaxDoublings = 60;
// Regula falsi passes: Illinois converges superlinearly.
constexpr int kMaxRootPasses = 100;
// The signed root is met to this absolute accuracy (its scale is w ~ 2).
constexpr double kRootTolerance = 1e-8;
// Inner passes of a profile: from a warm start it takes a few.
constexpr int kMaxProfilePasses = 100;
constexpr int kMaxProfileHalvings = 50;
constexpr double kProfileTolerance = 1e-9;
// The largest change of a working parameter in one inner pass.
constexpr double kMaxProfileStep = 1;
// Secant passes that put a point back on Q = c: from a point a step away
// (linear Q is met by the first) it takes a few.
constexpr int kMaxProjectionPasses = 50;
constexpr double kProjectionTolerance = 1e-13;

double dot(std::span<const double> a, std::span<const double> b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// 1 / (1 + e^-u) without overflow.
double logistic(double u) {
  if (u >= 0) return 1 / (1 + std::exp(-u));
  const double e = std::exp(u);
  return e / (1 + e);
}

template <typename Map>
BoundedValue mapped(const BoundedValue& n, double seFactor, bool increasing, Map map, double rangeLow,
                    double rangeHigh, BoundSides sides) {
  BoundedValue v;
  v.problem = n.problem;
  v.estimate = map(n.estimate);
  v.se = n.se * seFactor;
  v.lower = map(increasing ? n.lower : n.upper);
  v.upper = map(increasing ? n.upper : n.lower);
  if (sides == BoundSides::Lower) v.upper = rangeHigh;
  if (sides == BoundSides::Upper) v.lower = rangeLow;
  return v;
}

}  // namespace

ParametricBounds::ParametricBounds(const ParametricLikelihood& likelihood, const ParametricFit& fit,
                                   BoundSettings settings)
    : likelihood_(likelihood), fit_(fit), settings_(settings), width_(boundWidth(settings)) {}

double ParametricBounds::quantityAt(const Quantity& q, std::span<const double> w) const {
  const DistributionEntry& row = likelihood_.row();
  if (q.kind == Kind::Parameter) return w[q.index];
  const std::vector<double> p = naturalParameters(row, w);
  if (q.kind == Kind::Life) {
    // The quantile above the location, at location 0.
    const double t = row.quantile(p, 0, q.argument);
    return row.positiveSupport ? std::log(t) : t;
  }
  const double xo = likelihood_.location();
  if (row.locationScaleModel) {
    const LocationScaleMap& map = row.locationScaleMap;
    const double s = map.sIndex >= 0 ? map.sSign * w[map.sIndex] : 0;
    const double y = modelScale(row.locationScaleModel(xo), q.argument);
    return (y - w[map.muIndex]) / std::exp(s);
  }
  return row.logCdf(p, xo, q.argument) - row.logSurvival(p, xo, q.argument);
}

std::vector<double> ParametricBounds::quantityGradient(const Quantity& q, std::span<const double> w) const {
  std::vector<double> a(w.size(), 0);
  if (q.kind == Kind::Parameter) {
    a[q.index] = 1;
    return a;
  }
  std::vector<double> x(w.begin(), w.end());
  for (size_t i = 0; i < w.size(); ++i) {
    const double h = kGradientStep * std::max(1.0, std::abs(w[i]));
    x[i] = w[i] + h;
    const double up = quantityAt(q, x);
    x[i] = w[i] - h;
    const double down = quantityAt(q, x);
    x[i] = w[i];
    a[i] = (up - down) / (2 * h);
  }
  return a;
}

std::vector<double> ParametricBounds::quantityHessian(const Quantity& q, std::span<const double> w) const {
  const size_t k = w.size();
  std::vector<double> h(k * k, 0);
  std::vector<double> x(w.begin(), w.end());
  for (size_t i = 0; i < k; ++i) {
    const double step = kHessianStep * std::max(1.0, std::abs(w[i]));
    x[i] = w[i] + step;
    const std::vector<double> up = quantityGradient(q, x);
    x[i] = w[i] - step;
    const std::vector<double> down = quantityGradient(q, x);
    x[i] = w[i];
    for (size_t j = 0; j < k; ++j) h[i * k + j] = (up[j] - down[j]) / (2 * step);
  }
  // Symmetric to the rounding of the differences; made exactly so.
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < i; ++j) h[i * k + j] = h[j * k + i] = 0.5 * (h[i * k + j] + h[j * k + i]);
  return h;
}

bool ParametricBounds::project(const Quantity& q, double c, std::vector<double>& w) const {
  if (q.kind == Kind::Parameter) {
    w[q.index] = c;
    return true;
  }
  // Along C a, the direction in which the top moves as the quantity is
  // pushed (to first order), which keeps the parameters' units apart.
  const std::vector<double> a = quantityGradient(q, w);
  const size_t k = a.size();
  std::vector<double> m(k, 0);
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < k; ++j) m[i] += fit_.covariance[i * k + j] * a[j];
  const double aa = dot(a, m);
  if (!(aa > 0) || !std::isfinite(aa)) return false;
  const std::vector<double> base = w;
  auto residual = [&](double t) {
    for (size_t i = 0; i < k; ++i) w[i] = base[i] + t * m[i];
    return quantityAt(q, w) - c;
  };
  double t0 = 0, r0 = residual(0);
  if (!std::isfinite(r0)) return false;
  if (std::abs(r0) <= kProjectionTolerance * (1 + std::abs(c))) {
    w = base;
    return true;
  }
  double t1 = -r0 / aa, r1 = residual(t1);
  for (int pass = 0; pass < kMaxProjectionPasses && std::isfinite(r1); ++pass) {
    if (std::abs(r1) <= kProjectionTolerance * (1 + std::abs(c))) return true;
    if (r1 == r0) break;
    const double t2 = t1 - r1 * (t1 - t0) / (r1 - r0);
    t0 = t1;
    r0 = r1;
    t1 = t2;
    r1 = residual(t1);
  }
  return std::isfinite(r1) && std::abs(r1) <= kProjectionTolerance * (1 + std::abs(c));
}

double ParametricBounds::profile(const Quantity& q, double c, std::vector<double>& w) const {
  std::vector<double> x = w;
  if (!project(q, c, x)) return -kInfinity;
  ParametricPoint e = likelihood_.at(x);
  const size_t k = x.size();
  std::vector<double> trial(k);
  for (int pass = 0; pass < kMaxProfilePasses && std::isfinite(e.value); ++pass) {
    const std::vector<double> a = quantityGradient(q, x);
    // The Lagrangian's Hessian H - mu Q'' (mu the multiplier, g = mu a at the
    // top), so that the steps follow a curved surface at Newton's rate.
    std::vector<double> hessian = e.hessian;
    if (q.kind != Kind::Parameter) {
      const std::vector<double> u0 = ascentStep(e.hessian, e.gradient);
      const std::vector<double> v0 = ascentStep(e.hessian, a);
      const double av0 = v0.empty() ? 0 : dot(a, v0);
      const double mu = av0 > 0 && !u0.empty() ? dot(a, u0) / av0 : 0;
      const std::vector<double> curvature = quantityHessian(q, x);
      for (size_t i = 0; i < k * k; ++i) hessian[i] -= mu * curvature[i];
    }
    const std::vector<double> u = ascentStep(hessian, e.gradient);
    const std::vector<double> v = ascentStep(hessian, a);
    if (u.empty() || v.empty()) break;
    const double av = dot(a, v);
    const double lambda = av > 0 ? dot(a, u) / av : 0;
    std::vector<double> d(k);
    double largest = 0;
    for (size_t i = 0; i < k; ++i) {
      d[i] = u[i] - lambda * v[i];
      largest = std::max(largest, std::abs(d[i]) / std::max(1.0, std::abs(x[i])));
    }
    double step = largest > kMaxProfileStep ? kMaxProfileStep / largest : 1;
    if (largest * step <= kProfileTolerance) break;
    bool moved = false;
    for (int h = 0; h < kMaxProfileHalvings; ++h, step /= 2) {
      for (size_t i = 0; i < k; ++i) trial[i] = x[i] + step * d[i];
      if (!project(q, c, trial)) continue;
      const ParametricPoint next = likelihood_.at(trial);
      if (std::isfinite(next.value) && next.value >= e.value) {
        x = trial;
        e = next;
        moved = true;
        break;
      }
    }
    if (!moved || largest * step <= kProfileTolerance) break;
  }
  if (std::isfinite(e.value)) w = x;
  return e.value;
}

double ParametricBounds::likelihoodRatioLimit(const Quantity& q, double target, double se,
                                              std::string& problem) const {
  const double centre = quantityAt(q, fit_.working);
  const double direction = target > 0 ? 1 : -1;
  std::vector<double> warm = fit_.working;
  // f(c) = r(c) - target; f < 0 on the estimate's side for an upper limit.
  auto f = [&](double c) {
    const double lp = profile(q, c, warm);
    if (!std::isfinite(lp)) return direction * kInfinity - target;
    const double r = std::sqrt(std::max(0.0, 2 * (fit_.logLikelihood - lp)));
    return (c >= centre ? r : -r) - target;
  };
  double h = std::abs(target) * se;
  if (!(h > 0) || !std::isfinite(h)) h = 0.1 * (1 + std::abs(centre));
  double c0 = centre, f0 = -target;
  double c1 = centre + direction * h, f1 = f(c1);
  for (int k = 0; k < kMaxDoublings && direction * f1 < 0; ++k) {
    c0 = c1;
    f0 = f1;
    h *= 2;
    c1 = centre + direction * h;
    f1 = f(c1);
  }
  if (direction * f1 < 0) {
    problem = "the likelihood ratio bound is open on one side";
    return direction * kInfinity;
  }
  int lastSide = 0;
  double c = c1;
  for (int pass = 0; pass < kMaxRootPasses; ++pass) {
    if (std::isfinite(f0) && std::isfinite(f1)) c = c1 - f1 * (c1 - c0) / (f1 - f0);
    else c = 0.5 * (c0 + c1);
    if (!(c > std::min(c0, c1) && c < std::max(c0, c1))) c = 0.5 * (c0 + c1);
    const double fc = f(c);
    if (std::abs(fc) < kRootTolerance || std::abs(c1 - c0) <= 1e-13 * (1 + std::abs(c))) break;
    if (direction * fc < 0) {
      c0 = c;
      f0 = fc;
      if (lastSide == -1) f1 /= 2;
      lastSide = -1;
    } else {
      c1 = c;
      f1 = fc;
      if (lastSide == 1) f0 /= 2;
      lastSide = 1;
    }
  }
  return c;
}

BoundedValue ParametricBounds::natural(const Quantity& q) const {
  BoundedValue v;
  v.estimate = quantityAt(q, fit_.working);
  const std::vector<double> a = quantityGradient(q, fit_.working);
  const size_t k = a.size();
  double variance = 0;
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < k; ++j) variance += a[i] * fit_.covariance[i * k + j] * a[j];
  v.se = std::sqrt(std::max(0.0, variance));
  if (settings_.method == BoundMethod::Fisher || v.se == 0) {
    v.lower = v.estimate - width_ * v.se;
    v.upper = v.estimate + width_ * v.se;
    return v;
  }
  v.lower = likelihoodRatioLimit(q, -width_, v.se, v.problem);
  v.upper = likelihoodRatioLimit(q, width_, v.se, v.problem);
  return v;
}

BoundedValue ParametricBounds::parameter(int i) const {
  const DistributionParameter& p = likelihood_.row().parameters[i];
  const BoundedValue n = natural({Kind::Parameter, i, 0});
  const double xo = p.addsLocation ? likelihood_.location() : 0;
  if (!p.logScale)
    return mapped(
        n, 1, true, [](double x) { return x; }, -kInfinity, kInfinity, settings_.sides);
  return mapped(
      n, std::exp(n.estimate), true, [xo](double x) { return xo + std::exp(x); }, xo, kInfinity,
      settings_.sides);
}

BoundedValue ParametricBounds::life(double p) const {
  const BoundedValue n = natural({Kind::Life, 0, p});
  if (!likelihood_.row().positiveSupport)
    return mapped(
        n, 1, true, [](double x) { return x; }, -kInfinity, kInfinity, settings_.sides);
  const double xo = likelihood_.location();
  return mapped(
      n, std::exp(n.estimate), true, [xo](double y) { return xo + std::exp(y); }, xo, kInfinity,
      settings_.sides);
}

double ParametricBounds::probabilityOf(double value, bool survival) const {
  const DistributionEntry& row = likelihood_.row();
  if (row.locationScaleModel) {
    const Family family = row.locationScaleModel(likelihood_.location()).family;
    return survival ? standardSurvival(family, value) : standardCdf(family, value);
  }
  return logistic(survival ? -value : value);
}

BoundedValue ParametricBounds::probabilityAt(double t, bool survival) const {
  const BoundedValue n = natural({Kind::Probability, 0, t});
  const DistributionEntry& row = likelihood_.row();
  const double factor = row.locationScaleModel
                            ? std::exp(standardLogDensity(row.locationScaleModel(0).family, n.estimate))
                            : probabilityOf(n.estimate, false) * probabilityOf(n.estimate, true);
  return mapped(
      n, factor, !survival, [this, survival](double z) { return probabilityOf(z, survival); }, 0, 1,
      settings_.sides);
}

BoundedValue ParametricBounds::cdf(double t) const { return probabilityAt(t, false); }

BoundedValue ParametricBounds::reliability(double t) const { return probabilityAt(t, true); }

std::vector<NamedEstimate> parametricParameters(const ParametricBounds& bounds) {
  std::vector<NamedEstimate> out;
  const auto& parameters = bounds.likelihood().row().parameters;
  for (size_t i = 0; i < parameters.size(); ++i)
    out.push_back({std::string(parameters[i].name), bounds.parameter(static_cast<int>(i))});
  return out;
}

std::string parametricTimeQuestionProblem(const ParametricLikelihood& likelihood, double t) {
  if (!std::isfinite(t)) return "a time must be a number";
  if (likelihood.row().positiveSupport && !(t > likelihood.location()))
    return "a time at or below the location";
  return "";
}

LifeAnswer parametricLifeAnswer(const ParametricBounds& bounds, double percent) {
  const BoundedValue v = bounds.life(percent / 100);
  return {percent, v.estimate, v.lower, v.upper, v.problem};
}

ReliabilityAnswer parametricReliabilityAnswer(const ParametricBounds& bounds, double t) {
  const BoundedValue r = bounds.reliability(t);
  const ParametricLikelihood& l = bounds.likelihood();
  // F from the row's own lower tail, so that a small F keeps its digits.
  const double f = l.row().cdf(bounds.fit().natural, l.location(), t);
  return {t, r.estimate, f, r.lower, r.upper, r.problem};
}

}  // namespace velmora::stats
