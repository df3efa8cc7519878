// Newton-Raphson on (mu, ln sigma) with step halving (Armijo's sufficient
// increase). Where the Hessian is not negative definite, as it can be far
// from the top, it is shifted by a multiple of the identity until it is
// (Levenberg), so that each step climbs. With sigma fixed the same runs in
// mu alone; there, for exact and right-censored data, the top is closed form
// (mu = sigma ln(sum w e^(y / sigma) / r), the Weibayes and Exponential
// estimate) and serves as the start.
//
// Start: the weighted mean and spread of the exact failures, the interval
// midpoints and the censoring points on the model's scale; for the smallest
// extreme value the spread is that of Z (pi / sqrt 6) and the mean sits
// Euler's gamma sigmas below mu (on log or linear time alike); for the
// logistic the spread of Z is pi / sqrt 3.
#include "stats/location_scale_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::stats {
namespace {

// Halvings of a step before the search gives up: 2^-60 of a step is below
// the rounding of any parameter.
constexpr int kMaxHalvings = 60;
constexpr double kArmijo = 1e-4;
// A predicted gain this small, relative to the log-likelihood, is rounding:
// the full Newton step is taken without the line search.
constexpr double kRoundingGain = 1e-13;
constexpr double kEulerGamma = 0.57721566490153286061;
// sqrt(6) / pi: the standard deviation of Z for the smallest extreme value
// is pi / sqrt 6.
constexpr double kExtremeSpread = 0.77969780123149200;
// sqrt(3) / pi: the logistic's Z has standard deviation pi / sqrt 3.
constexpr double kLogisticSpread = 0.55132889542179204;
// The largest ln sigma step: e^2 per pass keeps a wild start from leaving
// the range where the terms are finite.
constexpr double kMaxLogSigmaStep = 2;
// A log-likelihood per unit this close to 0 is a probability of 1 to
// rounding.
constexpr double kCertainty = 1e-9;
// A start spread below this fraction of the level is rounding of the
// values' doubles (which hold 16 digits): values that agree to 12 digits
// still have a spread to start from.
constexpr double kSmallestStartSpread = 1e-12;
// mu moves by less than this many of its own units in the last place when
// it has settled: a level far above its spread (1.2e8 with a spread of 1.4)
// cannot settle to a tenth of a billionth of sigma.
constexpr double kMuRoundingSteps = 4;
// Where the start's likelihood is not finite (a spread far too small for
// the widest interval), sigma is widened fourfold at most this often.
constexpr int kStartWidenings = 10;

struct Start {
  double mu, s;
};

double startPoint(const LocationScaleLikelihood::Row& r) {
  if (r.yLower == -kUnbounded) return r.yUpper;
  if (r.yUpper == kUnbounded) return r.yLower;
  return 0.5 * (r.yLower + r.yUpper);
}

Start startValues(const LocationScaleLikelihood& likelihood) {
  // Two passes, so that equal points give a spread of exactly 0.
  double sw = 0, sy = 0;
  for (const auto& r : likelihood.rows()) {
    sw += r.weight;
    sy += r.weight * startPoint(r);
  }
  const double mean = sw > 0 ? sy / sw : 0;
  double ss = 0;
  for (const auto& r : likelihood.rows()) ss += r.weight * (startPoint(r) - mean) * (startPoint(r) - mean);
  double sd = sw > 0 ? std::sqrt(ss / sw) : 0;
  // No spread to start from (one row, or equal values): a tenth of the
  // level's size.
  if (!(sd > kSmallestStartSpread * std::max(1.0, std::abs(mean))))
    sd = 0.1 * std::max(1.0, std::abs(mean));
  const auto& model = likelihood.model();
  if (model.family == Family::SmallestExtremeValue) {
    const double sigma = model.fixedSigma ? *model.fixedSigma : sd * kExtremeSpread;
    return {mean + kEulerGamma * sigma, std::log(sigma)};
  }
  if (model.family == Family::Logistic)
    return {mean, std::log(model.fixedSigma ? *model.fixedSigma : sd * kLogisticSpread)};
  return {mean, std::log(model.fixedSigma ? *model.fixedSigma : sd)};
}

// The closed-form top of a fixed-sigma extreme-value fit of exact and
// right-censored data: sum w e^(y/sigma) / r = e^(mu/sigma).
bool closedFormMu(const LocationScaleLikelihood& likelihood, double sigma, double& mu) {
  if (!likelihood.hasExactOrRightOnly() || !(likelihood.failures() > 0)) return false;
  const auto& rows = likelihood.rows();
  double top = -kUnbounded;
  for (const auto& r : rows) top = std::max(top, r.yLower / sigma);
  long double sum = 0;
  for (const auto& r : rows) sum += r.weight * std::exp(r.yLower / sigma - top);
  mu = sigma * (top + std::log(static_cast<double>(sum)) - std::log(likelihood.failures()));
  return std::isfinite(mu);
}

}  // namespace

LocationScaleFit fitLocationScale(const LocationScaleLikelihood& likelihood) {
  LocationScaleFit fit;
  const auto& model = likelihood.model();
  const bool free = !model.fixedSigma.has_value();
  fit.parameters = free ? 2 : 1;
  if (!(likelihood.failures() > 0)) {
    fit.problem = "no failure to fit";
    return fit;
  }
  Start start = startValues(likelihood);
  if (!free) {
    double mu;
    if (closedFormMu(likelihood, *model.fixedSigma, mu)) start.mu = mu;
  }
  double mu = start.mu, s = start.s;
  LikelihoodPoint e = likelihood.at(mu, s);
  for (int k = 0; free && k < kStartWidenings && !std::isfinite(e.value); ++k) {
    s += std::log(4.0);
    e = likelihood.at(mu, s);
  }
  if (!std::isfinite(e.value)) {
    fit.problem = "the likelihood is not finite at the start";
    return fit;
  }
  for (int pass = 1; pass <= kFitPassCap; ++pass) {
    fit.iterations = pass;
    double dMu, dS = 0;
    if (free) {
      // Solve (-H + lambda I) d = g with the smallest lambda >= 0 that makes
      // -H + lambda I positive definite.
      double a = -e.hMuMu, b = -e.hMuS, c = -e.hSS;
      const double trace = a + c, det = a * c - b * b;
      const double smallest = 0.5 * (trace - std::sqrt(std::max(0.0, trace * trace - 4 * det)));
      const double floor = 1e-8 * std::max(1.0, std::abs(trace));
      if (!(smallest > floor)) {
        const double shift = floor - smallest + 1e-3 * std::max(1.0, std::abs(trace));
        a += shift;
        c += shift;
      }
      const double d = a * c - b * b;
      dMu = (c * e.gMu - b * e.gS) / d;
      dS = (a * e.gS - b * e.gMu) / d;
    } else {
      const double a = -e.hMuMu;
      dMu = a > 0 ? e.gMu / a : e.gMu;
    }
    if (std::abs(dS) > kMaxLogSigmaStep) {
      const double cut = kMaxLogSigmaStep / std::abs(dS);
      dMu *= cut;
      dS *= cut;
    }
    const double sigma = std::exp(s);
    const double muSettled = std::max(
        kFitTolerance * sigma, kMuRoundingSteps * std::numeric_limits<double>::epsilon() * std::abs(mu));
    if (std::abs(dMu) <= muSettled && std::abs(dS) <= kFitTolerance) {
      const LikelihoodPoint next = likelihood.at(mu + dMu, s + dS);
      if (std::isfinite(next.value)) {
        mu += dMu;
        s += dS;
        e = next;
      }
      fit.converged = true;
      break;
    }
    const double gain = e.gMu * dMu + e.gS * dS;
    bool moved = false;
    if (gain < kRoundingGain * (1 + std::abs(e.value))) {
      const LikelihoodPoint next = likelihood.at(mu + dMu, s + dS);
      if (std::isfinite(next.value)) {
        mu += dMu;
        s += dS;
        e = next;
        moved = true;
      }
    }
    double step = 1;
    for (int h = 0; !moved && h < kMaxHalvings; ++h, step /= 2) {
      const LikelihoodPoint next = likelihood.at(mu + step * dMu, s + step * dS);
      if (std::isfinite(next.value) && next.value >= e.value + kArmijo * step * gain) {
        mu += step * dMu;
        s += step * dS;
        e = next;
        moved = true;
      }
    }
    if (!moved) {
      // No step climbs: at the top to rounding, if the gradient says so.
      fit.converged = std::abs(e.gMu) * sigma + std::abs(e.gS) <= 1e-6 * (1 + std::abs(e.value));
      break;
    }
  }
  const double sigma = std::exp(s);
  // -H must be positive definite at a maximum; its inverse is the covariance.
  const double a = -e.hMuMu, b = -e.hMuS, c = -e.hSS;
  const double det = free ? a * c - b * b : a;
  if (!fit.converged || !std::isfinite(mu) || !(sigma > 0) || !std::isfinite(sigma) || !(a > 0) ||
      !(det > 0)) {
    fit.converged = false;
    fit.problem = "the likelihood has no maximum";
    return fit;
  }
  // Without an exact failure every term is a probability, at most 1: a top
  // of 0 is a fit that puts each unit in its interval with certainty, a
  // sigma shrunk to nothing rather than a maximum.
  if (free && likelihood.exactFailures() == 0 && std::abs(e.value) <= kCertainty * likelihood.units()) {
    fit.converged = false;
    fit.problem = "the likelihood has no maximum";
    return fit;
  }
  fit.mu = mu;
  fit.sigma = sigma;
  fit.logLikelihood = e.value;
  if (free) {
    fit.covMuMu = c / det;
    fit.covMuS = -b / det;
    fit.covSS = a / det;
  } else {
    fit.covMuMu = 1 / a;
  }
  return fit;
}

}  // namespace velmora::stats
