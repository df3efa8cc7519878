// Fisher bounds: the delta method on the covariance of (mu, ln sigma), with
// gradients d y_p = (1, z_p sigma) and d z = (-1/sigma, -z); limits
// estimate -+ w se on that scale, carried to the reported one by its
// monotone map.
//
// Likelihood-ratio bounds: the signed root r(c) = sign(c - c_hat)
// sqrt(2 (l_hat - l_profile(c))) is close to linear in c, so the search
// starts at the Wald limit, doubles its step outwards until r passes -+w,
// then closes in by regula falsi with the Illinois modification. The profile
// of mu, of y_p = mu + z_p sigma and of z at t holds mu = A - B e^s and
// maximises over s; the profile of ln sigma maximises over mu. Each inner
// maximum is a Newton search with step halving, warm started from the last.
#include "stats/likelihood_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/standard_normal.h"

namespace velmora::stats {

const char* boundMethodName(BoundMethod method) { return method == BoundMethod::Fisher ? "fisher" : "lr"; }

const char* boundSidesName(BoundSides sides) {
  switch (sides) {
    case BoundSides::Two: return "two";
    case BoundSides::Lower: return "lower";
    case BoundSides::Upper: return "upper";
  }
  return "two";
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Doublings of the outward step: 2^60 Wald half-widths is far beyond any
// bound the data can give, so a side not reached by then is open.
constexpr int kMaxDoublings = 60;
// Regula falsi passes: Illinois converges superlinearly, and each pass at
// worst halves the bracket's weight, so 100 passes end any solvable search.
constexpr int kMaxRootPasses = 100;
// The signed root is met to this absolute accuracy (its scale is w ~ 2).
constexpr double kRootTolerance = 1e-8;
// Inner Newton passes of a profile: from a warm start it takes 3 to 6.
constexpr int kMaxProfilePasses = 100;
constexpr int kMaxProfileHalvings = 50;
constexpr double kProfileTolerance = 1e-9;
// The largest step of the free parameter in one inner pass.
constexpr double kMaxProfileStep = 1;

struct Line {
  double value, d1, d2;
};

}  // namespace

double boundWidth(const BoundSettings& settings) {
  const double c = settings.confidence;
  return normalQuantile(settings.sides == BoundSides::Two ? (1 + c) / 2 : c);
}

LikelihoodBounds::LikelihoodBounds(const LocationScaleLikelihood& likelihood, const LocationScaleFit& fit,
                                   BoundSettings settings)
    : likelihood_(likelihood), fit_(fit), settings_(settings), width_(boundWidth(settings)) {}

double LikelihoodBounds::estimateOf(Quantity q, double argument) const {
  switch (q) {
    case Quantity::Mu: return fit_.mu;
    case Quantity::LogSigma: return std::log(fit_.sigma);
    case Quantity::LogQuantile: return fit_.mu + argument * fit_.sigma;
    case Quantity::Standardised: return (argument - fit_.mu) / fit_.sigma;
  }
  return 0;
}

double LikelihoodBounds::varianceOf(Quantity q, double argument) const {
  double a = 0, b = 0;  // the gradient in (mu, s)
  switch (q) {
    case Quantity::Mu: a = 1; break;
    case Quantity::LogSigma: b = 1; break;
    case Quantity::LogQuantile:
      a = 1;
      b = argument * fit_.sigma;
      break;
    case Quantity::Standardised:
      a = -1 / fit_.sigma;
      b = -estimateOf(q, argument);
      break;
  }
  return a * a * fit_.covMuMu + 2 * a * b * fit_.covMuS + b * b * fit_.covSS;
}

double LikelihoodBounds::profile(Quantity q, double argument, double c, double& free) const {
  const bool fixed = likelihood_.model().fixedSigma.has_value();
  if (q == Quantity::LogSigma) {
    if (fixed) return fit_.logLikelihood;
    // The log-likelihood is concave in mu at fixed sigma: plain Newton.
    double mu = free;
    LikelihoodPoint e = likelihood_.at(mu, c);
    for (int pass = 0; pass < kMaxProfilePasses && std::isfinite(e.value); ++pass) {
      double step = e.hMuMu < 0 ? -e.gMu / e.hMuMu : e.gMu;
      step = std::clamp(step, -kMaxProfileStep * std::exp(c), kMaxProfileStep * std::exp(c));
      bool moved = false;
      for (int h = 0; h < kMaxProfileHalvings; ++h, step /= 2) {
        const LikelihoodPoint next = likelihood_.at(mu + step, c);
        if (std::isfinite(next.value) && next.value >= e.value) {
          mu += step;
          e = next;
          moved = true;
          break;
        }
      }
      if (!moved || std::abs(step) <= kProfileTolerance * std::exp(c)) break;
    }
    free = mu;
    return e.value;
  }
  // mu = A - B e^s.
  double A = c, B = 0;
  if (q == Quantity::LogQuantile) B = argument;
  if (q == Quantity::Standardised) {
    A = argument;
    B = c;
  }
  auto along = [&](double s) {
    const double sigma = std::exp(s);
    const LikelihoodPoint e = likelihood_.at(A - B * sigma, s);
    const double dMu = -B * sigma;
    return Line{e.value, e.gMu * dMu + e.gS, e.hMuMu * dMu * dMu + 2 * e.hMuS * dMu + e.hSS + e.gMu * dMu};
  };
  if (fixed) return along(std::log(*likelihood_.model().fixedSigma)).value;
  double s = free;
  Line e = along(s);
  for (int pass = 0; pass < kMaxProfilePasses && std::isfinite(e.value); ++pass) {
    double step = e.d2 < 0 ? -e.d1 / e.d2 : (e.d1 > 0 ? kMaxProfileStep : -kMaxProfileStep);
    step = std::clamp(step, -kMaxProfileStep, kMaxProfileStep);
    bool moved = false;
    for (int h = 0; h < kMaxProfileHalvings; ++h, step /= 2) {
      const Line next = along(s + step);
      if (std::isfinite(next.value) && next.value >= e.value) {
        s += step;
        e = next;
        moved = true;
        break;
      }
    }
    if (!moved || std::abs(step) <= kProfileTolerance) break;
  }
  free = s;
  return e.value;
}

double LikelihoodBounds::likelihoodRatioLimit(Quantity q, double argument, double target, double se,
                                              std::string& problem) const {
  const double centre = estimateOf(q, argument);
  const double direction = target > 0 ? 1 : -1;
  const double startFree = q == Quantity::LogSigma ? fit_.mu : std::log(fit_.sigma);
  double free = startFree;
  // f(c) = r(c) - target; f < 0 on the estimate's side for an upper limit.
  auto f = [&](double c) {
    const double lp = profile(q, argument, c, free);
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
  // Regula falsi (Illinois) between c0 (not yet reached) and c1 (passed).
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

BoundedValue LikelihoodBounds::natural(Quantity q, double argument) const {
  BoundedValue v;
  v.estimate = estimateOf(q, argument);
  v.se = std::sqrt(std::max(0.0, varianceOf(q, argument)));
  if (settings_.method == BoundMethod::Fisher || v.se == 0) {
    v.lower = v.estimate - width_ * v.se;
    v.upper = v.estimate + width_ * v.se;
    return v;
  }
  v.lower = likelihoodRatioLimit(q, argument, -width_, v.se, v.problem);
  v.upper = likelihoodRatioLimit(q, argument, width_, v.se, v.problem);
  return v;
}

namespace {

// Carries natural bounds through an increasing (or decreasing) map and
// opens the side the settings do not ask for.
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

BoundedValue LikelihoodBounds::mu() const {
  return mapped(
      natural(Quantity::Mu, 0), 1, true, [](double x) { return x; }, -kInfinity, kInfinity,
      settings_.sides);
}

BoundedValue LikelihoodBounds::sigma() const {
  return mapped(
      natural(Quantity::LogSigma, 0), fit_.sigma, true, [](double x) { return std::exp(x); }, 0, kInfinity,
      settings_.sides);
}

BoundedValue LikelihoodBounds::sigmaReciprocal() const {
  const BoundedValue n = natural(Quantity::LogSigma, 0);
  BoundedValue v = mapped(
      n, 1, false, [](double x) { return 1 / std::exp(x); }, 0, kInfinity, settings_.sides);
  // |d(1 / sigma) / d ln sigma| = 1 / sigma: se(sigma) / sigma^2, through the
  // sigma that sigma() reports so that both give the same digits.
  const double sigma = std::exp(n.estimate);
  v.se = n.se * fit_.sigma / (sigma * sigma);
  return v;
}

BoundedValue LikelihoodBounds::logQuantile(double p) const {
  const double zp = standardQuantile(model().family, p);
  return mapped(
      natural(Quantity::LogQuantile, zp), 1, true, [](double x) { return x; }, -kInfinity, kInfinity,
      settings_.sides);
}

BoundedValue LikelihoodBounds::life(double p) const {
  const double zp = standardQuantile(model().family, p);
  const BoundedValue n = natural(Quantity::LogQuantile, zp);
  const auto& m = model();
  const double factor = m.logTime ? std::exp(n.estimate) : 1;
  return mapped(
      n, factor, true, [&m](double y) { return modelTime(m, y); }, m.logTime ? m.location : -kInfinity,
      kInfinity, settings_.sides);
}

BoundedValue LikelihoodBounds::cdf(double t) const {
  const auto& m = model();
  const BoundedValue n = natural(Quantity::Standardised, modelScale(m, t));
  const double density = std::exp(standardLogDensity(m.family, n.estimate));
  return mapped(
      n, density, true, [&m](double z) { return standardCdf(m.family, z); }, 0, 1, settings_.sides);
}

BoundedValue LikelihoodBounds::reliability(double t) const {
  const auto& m = model();
  const BoundedValue n = natural(Quantity::Standardised, modelScale(m, t));
  const double density = std::exp(standardLogDensity(m.family, n.estimate));
  return mapped(
      n, density, false, [&m](double z) { return standardSurvival(m.family, z); }, 0, 1, settings_.sides);
}

}  // namespace velmora::stats
