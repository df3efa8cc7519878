#include "stats/reported_parameters.h"

#include <cmath>

namespace velmora::stats {
namespace {

// xo + e^mu, bounded through mu.
BoundedValue scaleAboveLocation(const BoundedValue& mu, double location) {
  BoundedValue v = mu;
  v.estimate = location + std::exp(mu.estimate);
  v.se = std::exp(mu.estimate) * mu.se;
  v.lower = location + std::exp(mu.lower);
  v.upper = location + std::exp(mu.upper);
  return v;
}

// The smallest extreme value on log time; on time itself it is Gumbel.
bool isWeibullFamily(const LocationScaleModel& m) {
  return m.family == Family::SmallestExtremeValue && m.logTime;
}
bool isLoglogistic(const LocationScaleModel& m) { return m.family == Family::Logistic && m.logTime; }
// Logistic and Gumbel: mu and sigma by their own names.
bool isPlainLocationScale(const LocationScaleModel& m) { return m.family != Family::Normal && !m.logTime; }
bool isExponential(const LocationScaleModel& m) { return m.fixedSigma && *m.fixedSigma == 1; }

}  // namespace

std::vector<NamedEstimate> reportedParameters(const LikelihoodBounds& bounds) {
  const LocationScaleModel& m = bounds.model();
  if (isWeibullFamily(m)) {
    const BoundedValue scale = scaleAboveLocation(bounds.mu(), m.location);
    if (isExponential(m)) return {{"mean", scale}};
    if (m.fixedSigma) return {{"scale", scale}};
    return {{"shape", bounds.sigmaReciprocal()}, {"scale", scale}};
  }
  if (isLoglogistic(m))
    return {{"scale", scaleAboveLocation(bounds.mu(), m.location)}, {"shape", bounds.sigmaReciprocal()}};
  if (isPlainLocationScale(m)) return {{"mu", bounds.mu()}, {"sigma", bounds.sigma()}};
  if (m.logTime) return {{"lnMean", bounds.mu()}, {"lnSigma", bounds.sigma()}};
  return {{"xmean", bounds.mu()}, {"sigx", bounds.sigma()}};
}

NamedCovariance reportedCovariance(const LocationScaleModel& m, const LocationScaleFit& fit) {
  if (m.fixedSigma) {
    return {{isExponential(m) ? "ln(mean)" : "ln(scale)"}, {{fit.covMuMu}}};
  }
  if (isWeibullFamily(m) || isLoglogistic(m)) {
    // ln shape = -ln sigma.
    return {{"ln(scale)", "ln(shape)"}, {{fit.covMuMu, -fit.covMuS}, {-fit.covMuS, fit.covSS}}};
  }
  const std::vector<std::vector<double>> matrix = {{fit.covMuMu, fit.covMuS}, {fit.covMuS, fit.covSS}};
  if (isPlainLocationScale(m)) return {{"mu", "ln(sigma)"}, matrix};
  if (m.logTime) return {{"lnMean", "ln(lnSigma)"}, matrix};
  return {{"xmean", "ln(sigx)"}, matrix};
}

std::string lifeQuestionProblem(double percent) {
  if (!(percent > 0 && percent < 100)) return "a life must be a percentage above 0 and below 100";
  return "";
}

std::string timeQuestionProblem(const LocationScaleModel& model, double t) {
  if (!std::isfinite(t)) return "a time must be a number";
  if (model.logTime && !(t > model.location)) return "a time at or below the location";
  return "";
}

LifeAnswer lifeAnswer(const LikelihoodBounds& bounds, double percent) {
  const BoundedValue v = bounds.life(percent / 100);
  return {percent, v.estimate, v.lower, v.upper, v.problem};
}

ReliabilityAnswer reliabilityAnswer(const LikelihoodBounds& bounds, double t) {
  const BoundedValue r = bounds.reliability(t);
  const LocationScaleModel& m = bounds.model();
  const double z = (modelScale(m, t) - bounds.fit().mu) / bounds.fit().sigma;
  // F from its own tail, so that a small F keeps its digits.
  return {t, r.estimate, standardCdf(m.family, z), r.lower, r.upper, r.problem};
}

}  // namespace velmora::stats
