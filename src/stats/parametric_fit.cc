// Newton's method on the working parameters with step halving (Armijo's
// sufficient increase) and, where the Hessian is not negative definite, a
// shift of it by a multiple of the identity (Levenberg), as the
// location-scale fit. The linear algebra is Cholesky's factorisation of
// -H + lambda I, which fails exactly when that matrix is not positive
// definite. Convergence is measured by the Newton decrement g' (-H)^-1 g,
// the squared length of the step in standard errors, so that it does not
// depend on the parameters' units.
#include "stats/parametric_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/location_scale_fit.h"

namespace velmora::stats {
namespace {

constexpr int kMaxHalvings = 60;
constexpr double kArmijo = 1e-4;
// A predicted gain this small, relative to the log-likelihood, is rounding.
constexpr double kRoundingGain = 1e-13;
// The largest change of a working parameter in one pass: e^2 per pass of a
// positive one keeps a wild start inside the range where the terms are
// finite.
constexpr double kMaxStep = 2;
// A step of at most 1e-8 standard errors ends the search (its square is the
// decrement); the step is then still taken.
constexpr double kConvergedDecrement = 1e-16;
// Where no step climbs, a decrement this small is a top to the rounding of
// a numerical gradient.
constexpr double kStalledDecrement = 1e-10;
// Units in the last place that each unit's term carries: the log-likelihood
// of n units is known to about this many times epsilon times n and its
// size, and a central difference divides that by its step.
constexpr double kTermUlps = 8;
// A log-likelihood per unit this close to 0 is a probability of 1.
constexpr double kCertainty = 1e-9;
// Levenberg shifts tried: from 1e-3 of the trace, tenfold each time; 30
// reach 1e27 times it, past any Hessian whose entries are finite.
constexpr int kMaxShifts = 30;
// Where the start's likelihood is not finite, sigma is widened fourfold at
// most this often.
constexpr int kStartWidenings = 10;

// Cholesky of a (k x k, by rows) in place; false when not positive definite.
bool cholesky(std::vector<double>& a, int k) {
  for (int j = 0; j < k; ++j) {
    double d = a[j * k + j];
    for (int m = 0; m < j; ++m) d -= a[j * k + m] * a[j * k + m];
    if (!(d > 0) || !std::isfinite(d)) return false;
    const double l = std::sqrt(d);
    a[j * k + j] = l;
    for (int i = j + 1; i < k; ++i) {
      double s = a[i * k + j];
      for (int m = 0; m < j; ++m) s -= a[i * k + m] * a[j * k + m];
      a[i * k + j] = s / l;
    }
  }
  return true;
}

std::vector<double> choleskySolve(const std::vector<double>& l, int k, std::span<const double> b) {
  std::vector<double> x(b.begin(), b.end());
  for (int i = 0; i < k; ++i) {
    for (int m = 0; m < i; ++m) x[i] -= l[i * k + m] * x[m];
    x[i] /= l[i * k + i];
  }
  for (int i = k - 1; i >= 0; --i) {
    for (int m = i + 1; m < k; ++m) x[i] -= l[m * k + i] * x[m];
    x[i] /= l[i * k + i];
  }
  return x;
}

int dimension(std::span<const double> h) { return static_cast<int>(std::lround(std::sqrt(h.size()))); }

double dot(std::span<const double> a, std::span<const double> b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

}  // namespace

std::vector<double> ascentStep(std::span<const double> h, std::span<const double> g) {
  const int k = dimension(h);
  double trace = 0;
  for (int i = 0; i < k; ++i) trace += std::abs(h[i * k + i]);
  double shift = 0;
  for (int attempt = 0; attempt <= kMaxShifts; ++attempt) {
    std::vector<double> a(k * k);
    for (int i = 0; i < k * k; ++i) a[i] = -h[i];
    for (int i = 0; i < k; ++i) a[i * k + i] += shift;
    if (cholesky(a, k)) return choleskySolve(a, k, g);
    shift = shift == 0 ? 1e-3 * std::max(1.0, trace) : 10 * shift;
  }
  return {};
}

void limitStep(std::vector<double>& d, double most) {
  double largest = 0;
  for (double x : d) largest = std::max(largest, std::abs(x));
  if (largest > most)
    for (double& x : d) x *= most / largest;
}

std::vector<double> inverseInformation(std::span<const double> h) {
  const int k = dimension(h);
  std::vector<double> a(k * k);
  for (int i = 0; i < k * k; ++i) a[i] = -h[i];
  if (!cholesky(a, k)) return {};
  std::vector<double> inverse(k * k);
  std::vector<double> e(k);
  for (int j = 0; j < k; ++j) {
    std::fill(e.begin(), e.end(), 0.0);
    e[j] = 1;
    const std::vector<double> column = choleskySolve(a, k, e);
    for (int i = 0; i < k; ++i) inverse[i * k + j] = column[i];
  }
  // Symmetric to rounding; made exactly so.
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < i; ++j)
      inverse[i * k + j] = inverse[j * k + i] = 0.5 * (inverse[i * k + j] + inverse[j * k + i]);
  return inverse;
}

ParametricFit fitParametric(const ParametricLikelihood& likelihood) {
  const DistributionEntry& row = likelihood.row();
  return fitParametric(likelihood, row.start(likelihood.observations(), likelihood.location()));
}

ParametricFit fitParametric(const ParametricLikelihood& likelihood, std::span<const double> start) {
  ParametricFit fit;
  const DistributionEntry& row = likelihood.row();
  const int k = likelihood.parameters();
  fit.parameters = k;
  if (!(likelihood.failures() > 0)) {
    fit.problem = "no failure to fit";
    return fit;
  }
  std::vector<double> w = workingParameters(row, start);
  ParametricPoint e = likelihood.at(w);
  const LocationScaleMap& map = row.locationScaleMap;
  if (row.locationScaleModel && map.sIndex >= 0) {
    for (int i = 0; i < kStartWidenings && !std::isfinite(e.value); ++i) {
      w[map.sIndex] += map.sSign * std::log(4.0);
      e = likelihood.at(w);
    }
  }
  if (!std::isfinite(e.value)) {
    fit.problem = "the likelihood is not finite at the start";
    return fit;
  }
  std::vector<double> next(k);
  bool belowRounding = false;  // the last pass's gain was below rounding
  for (int pass = 1; pass <= kFitPassCap; ++pass) {
    fit.iterations = pass;
    std::vector<double> d = ascentStep(e.hessian, e.gradient);
    if (d.empty()) break;
    // A numerical gradient cannot show a decrement below its own rounding:
    // (value's rounding / step)^2 over the standard errors squared. Many
    // units put that far above 1e-16, which the search would chase for the
    // whole cap.
    double converged = kConvergedDecrement;
    if (!likelihood.analytic()) {
      const std::vector<double> covariance = inverseInformation(e.hessian);
      double trace = 0;
      for (int i = 0; i < k && !covariance.empty(); ++i) trace += covariance[i * k + i];
      double largest = 1;
      for (double x : w) largest = std::max(largest, std::abs(x));
      const double noise = kTermUlps * std::numeric_limits<double>::epsilon() *
                           (std::abs(e.value) + likelihood.units()) / (kGradientStep * largest);
      if (std::isfinite(trace) && trace > 0) converged = std::max(converged, noise * noise * trace);
    }
    limitStep(d, kMaxStep);
    const double gain = dot(e.gradient, d);
    auto moveTo = [&](double step) {
      for (int i = 0; i < k; ++i) next[i] = w[i] + step * d[i];
      return likelihood.at(next);
    };
    if (gain <= converged) {
      const ParametricPoint last = moveTo(1);
      if (std::isfinite(last.value) && last.value >= e.value - kRoundingGain * (1 + std::abs(e.value))) {
        w = next;
        e = last;
      }
      fit.converged = true;
      break;
    }
    bool moved = false;
    if (gain < kRoundingGain * (1 + std::abs(e.value))) {
      const ParametricPoint p = moveTo(1);
      if (std::isfinite(p.value)) {
        w = next;
        e = p;
        moved = true;
      }
      // A second step in a row whose gain is below the value's rounding is
      // the numerical gradient's noise (which many units' terms make far
      // larger than its estimate above): the top to rounding.
      if (moved && belowRounding) {
        fit.converged = true;
        break;
      }
      belowRounding = true;
    } else {
      belowRounding = false;
    }
    double step = 1;
    for (int h = 0; !moved && h < kMaxHalvings; ++h, step /= 2) {
      const ParametricPoint p = moveTo(step);
      if (std::isfinite(p.value) && p.value >= e.value + kArmijo * step * gain) {
        w = next;
        e = p;
        moved = true;
      }
    }
    if (!moved) {
      // No step climbs: at the top to rounding, if the decrement says so.
      fit.converged = gain <= kStalledDecrement;
      break;
    }
  }
  std::vector<double> covariance = inverseInformation(e.hessian);
  bool finite = std::isfinite(e.value);
  for (double x : w) finite = finite && std::isfinite(x);
  const std::vector<double> natural = naturalParameters(row, w);
  for (size_t i = 0; i < natural.size(); ++i)
    if (row.parameters[i].logScale) finite = finite && natural[i] > 0 && std::isfinite(natural[i]);
  if (!fit.converged || !finite || covariance.empty()) {
    fit.converged = false;
    fit.problem = "the likelihood has no maximum";
    return fit;
  }
  // Without an exact failure every term is a probability, at most 1: a top
  // of 0 puts each unit in its interval with certainty, a spread shrunk to
  // nothing rather than a maximum.
  if (k > 1 && likelihood.exactFailures() == 0 && std::abs(e.value) <= kCertainty * likelihood.units()) {
    fit.converged = false;
    fit.problem = "the likelihood has no maximum";
    return fit;
  }
  fit.working = w;
  fit.natural = natural;
  fit.logLikelihood = e.value;
  fit.covariance = std::move(covariance);
  return fit;
}

NamedCovariance parametricCovariance(const ParametricLikelihood& likelihood, const ParametricFit& fit) {
  NamedCovariance c;
  const int k = likelihood.parameters();
  for (const DistributionParameter& p : likelihood.row().parameters)
    c.names.push_back(p.logScale ? "ln(" + std::string(p.name) + ")" : std::string(p.name));
  c.matrix.assign(k, std::vector<double>(k, 0));
  if (static_cast<int>(fit.covariance.size()) == k * k)
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) c.matrix[i][j] = fit.covariance[i * k + j];
  return c;
}

InformationCriteria parametricInformationCriteria(const ParametricLikelihood& likelihood,
                                                  const ParametricFit& fit) {
  return informationCriteria(fit.logLikelihood, fit.parameters, likelihood.units());
}

double parametricAndersonDarling(const ParametricLikelihood& likelihood, const ParametricFit& fit,
                                 const BenardSteps& steps) {
  if (!steps.usable || fit.natural.empty()) return std::numeric_limits<double>::quiet_NaN();
  const DistributionEntry& row = likelihood.row();
  auto cdf = [&](double t) { return row.cdf(fit.natural, likelihood.location(), t); };
  std::vector<double> fitted;
  fitted.reserve(steps.times.size());
  for (double t : steps.times) fitted.push_back(cdf(t));
  return andersonDarlingIntegral(fitted, steps.positions, cdf(steps.lastTime), steps.units);
}

}  // namespace velmora::stats
