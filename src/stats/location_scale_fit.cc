// Newton-Raphson on (mu, ln sigma) with step halving (Armijo's sufficient
// increase). Where the Hessian is not negative definite, as it can be far
// from the top, it is shifted by a multiple of the identity in (mu / sigma,
// ln sigma) until it is (Levenberg), so that each step climbs at any scale
// of the data. Where that climb stalls short of the top, a second one runs
// from the start in (1 / sigma, mu / sigma), where the log-likelihood is
// concave. With sigma fixed the first runs in mu alone; there, for exact
// and right-censored data, the top is closed form (mu = sigma ln(sum w
// e^(y / sigma) / r), the Weibayes and Exponential estimate) and serves as
// the start.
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
// Eight units in the last place of 1: the rounding of one unit's term.
constexpr double kUnitRounding = 8 * std::numeric_limits<double>::epsilon();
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

// The gain below which a step's change of the log-likelihood is lost in its
// rounding: kRoundingGain relative to the value, or kUnitRounding for each
// unit, whichever is more. Every unit's term carries an absolute error of a
// few units in the last place of 1 whatever its size (ln S of a unit
// suspended far below the mean is the logarithm of a number within 1e-4 of
// 1), so thousands of units whose terms are small leave the sum noisier than
// its own size says; a line search there compares noise.
double roundingGain(const LocationScaleLikelihood& likelihood, double value) {
  return std::max(kRoundingGain * (1 + std::abs(value)), kUnitRounding * likelihood.units());
}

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
  likelihood.forEachRow([&](const LocationScaleLikelihood::Row& r) {
    sw += r.weight;
    sy += r.weight * startPoint(r);
  });
  const double mean = sw > 0 ? sy / sw : 0;
  double ss = 0;
  likelihood.forEachRow([&](const LocationScaleLikelihood::Row& r) {
    ss += r.weight * (startPoint(r) - mean) * (startPoint(r) - mean);
  });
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
  double top = -kUnbounded;
  likelihood.forEachRow(
      [&](const LocationScaleLikelihood::Row& r) { top = std::max(top, r.yLower / sigma); });
  long double sum = 0;
  likelihood.forEachRow([&](const LocationScaleLikelihood::Row& r) {
    sum += r.weight * std::exp(r.yLower / sigma - top);
  });
  mu = sigma * (top + std::log(static_cast<double>(sum)) - std::log(likelihood.failures()));
  return std::isfinite(mu);
}

// Whether a step of `step` times (dMu, dS) moves the point at all: one that
// rounds away climbs nowhere, however the sufficient-increase test reads.
bool changes(double mu, double s, double dMu, double dS, double step) {
  return mu + step * dMu != mu || s + step * dS != s;
}

// The second climb, for where Newton on (mu, ln sigma) stalls, as it can
// from a start whose sigma is far too small (a spread taken from many units
// suspended at one time): Newton in (a, b) = (1 / sigma, (mu - mu_now) /
// sigma), where z = a (y - mu_now) - b is linear. The families' densities
// are log-concave, so every term (ln f(z) + ln a of an exact failure, the
// probability of z lying between two limits linear in (a, b), by Prekopa's
// theorem) is concave in (a, b): the climb cannot stall on a saddle, and
// Newton's step is the same for any origin of b, which is taken at the
// point itself for its digits. a is stepped relative to itself, so that
// both coordinates are in units of sigma and the Levenberg shift of a
// singular Hessian is scale-free. Moves mu, s and e; true at the top.
bool climbReciprocal(const LocationScaleLikelihood& likelihood, double& mu, double& s, LikelihoodPoint& e,
                     int& iterations) {
  for (int pass = 1; pass <= kFitPassCap; ++pass) {
    ++iterations;
    // With a' = a (1 + r): at r = b = 0, dmu/dr = 0, ds/dr = -1,
    // dmu/db = sigma, d2s/dr2 = 1, d2mu/dr db = -sigma, d2mu/dr2 = 0.
    const double sigma = std::exp(s);
    const double gR = -e.gS, gB = e.gMu * sigma;
    const double hRR = e.hSS + e.gS;
    const double hRB = -(e.hMuS + e.gMu) * sigma;
    const double hBB = e.hMuMu * sigma * sigma;
    double p = -hRR, q = -hRB, r = -hBB;
    const double trace = p + r, det = p * r - q * q;
    const double smallest = 0.5 * (trace - std::sqrt(std::max(0.0, trace * trace - 4 * det)));
    const double floor = 1e-8 * std::max(1.0, std::abs(trace));
    if (!(smallest > floor)) {
      const double shift = floor - smallest + 1e-3 * std::max(1.0, std::abs(trace));
      p += shift;
      r += shift;
    }
    const double d = p * r - q * q;
    double dR = (r * gR - q * gB) / d, dB = (p * gB - q * gR) / d;
    // a moves by at most the factor e^2 of the first climb's ln sigma step,
    // and stays positive.
    const double dRLow = std::expm1(-kMaxLogSigmaStep), dRHigh = std::expm1(kMaxLogSigmaStep);
    if (dR < dRLow || dR > dRHigh) {
      const double cut = (dR < dRLow ? dRLow : dRHigh) / dR;
      dR *= cut;
      dB *= cut;
    }
    // The point t of the way along the step, on (mu, ln sigma).
    auto at = [&](double t, double& muT, double& sT) {
      const double grow = 1 + t * dR;
      muT = mu + t * dB * sigma / grow;
      sT = s - std::log1p(t * dR);
    };
    double muNext, sNext;
    at(1, muNext, sNext);
    const double muSettled = std::max(
        kFitTolerance * sigma, kMuRoundingSteps * std::numeric_limits<double>::epsilon() * std::abs(mu));
    if (std::abs(muNext - mu) <= muSettled && std::abs(sNext - s) <= kFitTolerance) {
      const LikelihoodPoint next = likelihood.at(muNext, sNext);
      if (std::isfinite(next.value)) {
        mu = muNext;
        s = sNext;
        e = next;
      }
      return true;
    }
    const double gain = gR * dR + gB * dB;
    bool moved = false;
    double step = 1;
    for (int h = 0; !moved && h < kMaxHalvings; ++h, step /= 2) {
      at(step, muNext, sNext);
      if (muNext == mu && sNext == s) break;
      const LikelihoodPoint next = likelihood.at(muNext, sNext);
      if (std::isfinite(next.value) && next.value >= e.value + kArmijo * step * gain) {
        mu = muNext;
        s = sNext;
        e = next;
        moved = true;
      }
    }
    if (!moved) return std::abs(e.gMu) * sigma + std::abs(e.gS) <= 1e-6 * (1 + std::abs(e.value));
  }
  return false;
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
  const double startMu = mu, startS = s;
  const LikelihoodPoint atStart = e;
  for (int pass = 1; pass <= kFitPassCap; ++pass) {
    fit.iterations = pass;
    double dMu, dS = 0;
    if (free) {
      // Solve -H d = g where -H is positive definite. Its test and the shift
      // that makes it so (Levenberg: -H + lambda I with the smallest lambda
      // that does) are taken in (mu / sigma, ln sigma), where both
      // parameters are in units of sigma: in mu itself the mu row scales
      // with the data's units, and a shift sized by the trace would swamp it
      // for data in the thousands (or leave it unshifted for data in
      // thousandths).
      const double sigma = std::exp(s);
      const double a = -e.hMuMu, b = -e.hMuS, c = -e.hSS;
      double sa = a * sigma * sigma, sb = b * sigma, sc = c;
      const double trace = sa + sc, det = sa * sc - sb * sb;
      const double smallest = 0.5 * (trace - std::sqrt(std::max(0.0, trace * trace - 4 * det)));
      const double floor = 1e-8 * std::max(1.0, std::abs(trace));
      if (smallest > floor) {
        const double d = a * c - b * b;
        dMu = (c * e.gMu - b * e.gS) / d;
        dS = (a * e.gS - b * e.gMu) / d;
      } else {
        const double shift = floor - smallest + 1e-3 * std::max(1.0, std::abs(trace));
        sa += shift;
        sc += shift;
        const double d = sa * sc - sb * sb, gU = e.gMu * sigma;
        dMu = sigma * (sc * gU - sb * e.gS) / d;
        dS = (sa * e.gS - sb * gU) / d;
      }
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
    if (gain < roundingGain(likelihood, e.value)) {
      const LikelihoodPoint next = likelihood.at(mu + dMu, s + dS);
      if (std::isfinite(next.value) && changes(mu, s, dMu, dS, 1)) {
        mu += dMu;
        s += dS;
        e = next;
        moved = true;
      }
    }
    double step = 1;
    for (int h = 0; !moved && h < kMaxHalvings && changes(mu, s, dMu, dS, step); ++h, step /= 2) {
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
  if (free && !fit.converged) {
    // From the start again: where the first climb stalled may be a ridge
    // or the edge of the range where the terms are finite.
    mu = startMu;
    s = startS;
    e = atStart;
    fit.converged = climbReciprocal(likelihood, mu, s, e, fit.iterations);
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
  // Every unit inspected at one time: any (mu, sigma) with the same F there
  // fits as well, a ridge whose standard errors are rounding.
  if (free && likelihood.exactFailures() == 0 && likelihood.censoredEnds() < 2) {
    fit.converged = false;
    fit.problem = kTooFewInspectionTimes;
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
