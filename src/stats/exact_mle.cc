#include "stats/exact_mle.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace velmora {
namespace {

// Halvings of a Newton step before the search gives up.
constexpr int kMaxHalvings = 60;
// Sufficient increase of the line search, a fraction of the linear gain.
constexpr double kArmijo = 1e-4;
// A predicted gain this small, relative to the log-likelihood, is rounding.
constexpr double kRoundingGain = 1e-12;

// Log density and log survival of the standard variate z, with their first
// two derivatives in z. Both are concave, for the normal and for the smallest
// extreme value (the log of a Weibull variate) alike, and so is the whole
// log-likelihood in theta = mu / sigma and tau = 1 / sigma: Newton's method
// with a line search finds its one maximum.
struct Term {
  double value, d1, d2;
};

Term normalLogDensity(double z) { return {-0.5 * z * z - 0.5 * std::log(2 * std::numbers::pi), -z, -1}; }

Term normalLogSurvival(double z) {
  double logQ;
  double ratio;  // phi(z) / Q(z), the inverse Mills ratio
  if (z < 37) {
    const double q = 0.5 * std::erfc(z / std::numbers::sqrt2);
    logQ = std::log(q);
    ratio = std::exp(-0.5 * z * z - 0.5 * std::log(2 * std::numbers::pi) - logQ);
  } else {
    // Far in the tail erfc underflows; the asymptotic series is exact to
    // double precision here.
    const double w = 1 / (z * z);
    const double series = 1 - w + 3 * w * w - 15 * w * w * w;
    logQ = -0.5 * z * z - 0.5 * std::log(2 * std::numbers::pi) - std::log(z) + std::log(series);
    ratio = z / series;
  }
  return {logQ, -ratio, -ratio * (ratio - z)};
}

Term extremeLogDensity(double z) {
  const double e = std::exp(z);
  return {z - e, 1 - e, -e};
}

Term extremeLogSurvival(double z) {
  const double e = std::exp(z);
  return {-e, -e, -e};
}

struct Evaluation {
  double value = 0;
  double gTheta = 0, gTau = 0;
  double hThetaTheta = 0, hThetaTau = 0, hTauTau = 0;
};

class Likelihood {
 public:
  Likelihood(bool extreme, std::vector<double> failures, std::vector<double> suspensions)
      : extreme_(extreme), failures_(std::move(failures)), suspensions_(std::move(suspensions)) {}

  Evaluation at(double theta, double tau) const {
    Evaluation e;
    for (double y : failures_) {
      const double z = tau * y - theta;
      const Term t = extreme_ ? extremeLogDensity(z) : normalLogDensity(z);
      e.value += std::log(tau) + t.value;
      e.gTheta -= t.d1;
      e.gTau += 1 / tau + y * t.d1;
      e.hThetaTheta += t.d2;
      e.hThetaTau -= y * t.d2;
      e.hTauTau += -1 / (tau * tau) + y * y * t.d2;
    }
    for (double y : suspensions_) {
      const double z = tau * y - theta;
      const Term t = extreme_ ? extremeLogSurvival(z) : normalLogSurvival(z);
      e.value += t.value;
      e.gTheta -= t.d1;
      e.gTau += y * t.d1;
      e.hThetaTheta += t.d2;
      e.hThetaTau -= y * t.d2;
      e.hTauTau += y * y * t.d2;
    }
    return e;
  }

 private:
  bool extreme_;
  std::vector<double> failures_;
  std::vector<double> suspensions_;
};

bool closeEnough(double mu, double sigma, double nextMu, double nextSigma) {
  const double size = std::max(std::abs(nextMu), nextSigma);
  return std::abs(nextMu - mu) <= kExactMleTolerance * size &&
         std::abs(nextSigma - sigma) <= kExactMleTolerance * nextSigma;
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

}  // namespace

ExactMle exactMaxLikelihood(LifeScale scale, std::span<const double> failures,
                            std::span<const double> suspensions, double xo) {
  ExactMle fit;
  fit.xo = scale.logValues ? xo : 0;
  if (failures.empty()) {
    fit.problem = "no failure to fit";
    return fit;
  }
  const bool logScale = scale.logValues;
  // The fitted scale y, and the Jacobian of the failures' densities in x.
  std::vector<double> yFailures, ySuspensions;
  double logJacobian = 0;
  for (double x : failures) {
    if (logScale) {
      if (!(x > fit.xo)) {
        fit.problem = "a failure at or below the location";
        return fit;
      }
      yFailures.push_back(std::log(x - fit.xo));
      logJacobian -= yFailures.back();
    } else {
      yFailures.push_back(x);
    }
  }
  for (double x : suspensions) {
    if (logScale) {
      // A unit suspended at or below the location tells nothing: it would
      // have survived to there with certainty.
      if (x > fit.xo) ySuspensions.push_back(std::log(x - fit.xo));
    } else {
      ySuspensions.push_back(x);
    }
  }

  // The fit runs on y standardised by the mean and spread of all
  // observations, which keeps the Newton system well conditioned whatever
  // the units.
  std::vector<double> all = yFailures;
  all.insert(all.end(), ySuspensions.begin(), ySuspensions.end());
  const double centre = mean(all);
  double spread = 0;
  for (double y : all) spread += (y - centre) * (y - centre);
  spread = std::sqrt(spread / static_cast<double>(all.size()));
  if (!(spread > 0)) {
    fit.problem = "all values are equal: the likelihood has no maximum";
    return fit;
  }
  for (double& y : yFailures) y = (y - centre) / spread;
  for (double& y : ySuspensions) y = (y - centre) / spread;
  const Likelihood likelihood(scale.extremeValue(), yFailures, ySuspensions);

  // Start: the failures' mean, the spread of all observations.
  double mu = mean(yFailures);
  double sigma = 1;
  if (scale.extremeValue()) mu += 0.5;
  double theta = mu / sigma, tau = 1 / sigma;
  Evaluation e = likelihood.at(theta, tau);
  for (int pass = 1; pass <= kExactMleIterationCap; ++pass) {
    fit.iterations = pass;
    // Newton direction d = -H^-1 g; the Hessian is negative definite where
    // the data determine a maximum, else fall back to the gradient.
    const double det = e.hThetaTheta * e.hTauTau - e.hThetaTau * e.hThetaTau;
    double dTheta, dTau;
    if (e.hThetaTheta < 0 && det > 0) {
      dTheta = -(e.hTauTau * e.gTheta - e.hThetaTau * e.gTau) / det;
      dTau = -(e.hThetaTheta * e.gTau - e.hThetaTau * e.gTheta) / det;
    } else {
      dTheta = e.gTheta;
      dTau = e.gTau;
    }
    const double gain = e.gTheta * dTheta + e.gTau * dTau;
    double step = 1;
    // Keep tau positive.
    while (tau + step * dTau <= 0) step /= 2;
    const double fullTheta = theta + step * dTheta, fullTau = tau + step * dTau;
    if (step == 1 && closeEnough(mu, sigma, fullTheta / fullTau, 1 / fullTau)) {
      theta = fullTheta;
      tau = fullTau;
      e = likelihood.at(theta, tau);
      fit.converged = std::isfinite(e.value);
      break;
    }
    bool moved = false;
    // Near the top the gain of a step falls below the rounding of the
    // log-likelihood, and the line search could only guess: Newton's full
    // step is then taken as it is.
    if (step == 1 && gain < kRoundingGain * (1 + std::abs(e.value))) {
      const Evaluation next = likelihood.at(fullTheta, fullTau);
      if (std::isfinite(next.value)) {
        theta = fullTheta;
        tau = fullTau;
        e = next;
        moved = true;
      }
    }
    for (int h = 0; !moved && h < kMaxHalvings; ++h, step /= 2) {
      const Evaluation next = likelihood.at(theta + step * dTheta, tau + step * dTau);
      if (std::isfinite(next.value) && next.value >= e.value + kArmijo * step * gain) {
        theta += step * dTheta;
        tau += step * dTau;
        e = next;
        moved = true;
        break;
      }
    }
    if (!moved) break;
    mu = theta / tau;
    sigma = 1 / tau;
    if (!std::isfinite(mu) || !(sigma > 1e-150)) break;
  }
  mu = theta / tau;
  sigma = 1 / tau;
  if (!std::isfinite(mu) || !std::isfinite(sigma) || !(sigma > 1e-150)) {
    fit.converged = false;
    fit.problem = "the likelihood has no maximum";
    return fit;
  }

  fit.mu = centre + spread * mu;
  fit.sigma = spread * sigma;
  // Back from the standardised scale: each failure's density gains 1/spread.
  fit.logLikelihood =
      e.value - static_cast<double>(yFailures.size()) * std::log(spread) + (logScale ? logJacobian : 0);
  if (scale.extremeValue()) {
    fit.shape = 1 / fit.sigma;
    fit.scale = std::exp(fit.mu) + fit.xo;
  }
  return fit;
}

std::optional<ExactMoments> exactMoments(LifeScale scale, const ExactMle& fit) {
  if (!fit.problem.empty()) return std::nullopt;
  ExactMoments m;
  if (!scale.logValues) {
    m.xmean = fit.mu;
    m.sigx = fit.sigma;
  } else if (!scale.extremeValue()) {
    const double s2 = fit.sigma * fit.sigma;
    m.xmean = std::exp(fit.mu + s2 / 2) + fit.xo;
    m.sigx = std::exp(fit.mu + s2 / 2) * std::sqrt(std::expm1(s2));
  } else {
    const double g1 = std::tgamma(1 + 1 / fit.shape);
    const double g2 = std::tgamma(1 + 2 / fit.shape);
    const double width = fit.scale - fit.xo;
    m.xmean = width * g1 + fit.xo;
    m.sigx = width * std::sqrt(g2 - g1 * g1);
  }
  m.covx = m.sigx / m.xmean;
  if (!std::isfinite(m.xmean) || !std::isfinite(m.sigx) || !std::isfinite(m.covx)) return std::nullopt;
  return m;
}

}  // namespace velmora
