// The location-scale rows take their functions of t from the standard
// variates of location_scale_model (z = (ln(t - xo) - mu) / sigma or
// (t - mu) / sigma, density in t through 1 / sigma and 1 / (t - xo)).
// Gamma, shape a and scale b on x = t - xo: ln f = (a - 1) ln(x / b) - x / b
// - ln Gamma(a) - ln b; F = P(a, x / b), the regularised incomplete gamma
// of chi_square (series below x / b = a + 1, continued fraction above, Press
// et al., Numerical Recipes, 2nd ed., section 6.2), each tail in logs; the
// quantile b chi2(p; 2a) / 2, as the chi-square of 2a degrees of freedom is
// the gamma of shape a and scale 2.
//
// Moments: Weibull mean b Gamma(1 + 1/B), variance b^2 (Gamma(1 + 2/B) -
// Gamma(1 + 1/B)^2); Lognormal e^(mu + sigma^2/2), variance the square of
// that times e^(sigma^2) - 1; Loglogistic with c = pi / B, mean b c / sin c
// (B > 1), variance b^2 (2c / sin 2c - (c / sin c)^2) (B > 2); the smallest
// extreme value mean mu - gamma sigma, sd pi sigma / sqrt 6; the logistic
// sd pi sigma / sqrt 3; Gamma mean a b, sd sqrt(a) b (Johnson, Kotz and
// Balakrishnan, Continuous Univariate Distributions).
#include "stats/distribution_table.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "stats/chi_square.h"

namespace velmora::stats {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEulerGamma = 0.57721566490153286061;
// sqrt(6) / pi and sqrt(3) / pi: sigma per standard deviation of the
// smallest extreme value and of the logistic.
constexpr double kExtremeSpread = 0.77969780123149200;
constexpr double kLogisticSpread = 0.55132889542179204;
// A start spread below this fraction of the level is rounding.
constexpr double kSmallestStartSpread = 1e-6;

struct Standardised {
  Family family;
  bool logTime;
  double mu, sigma;
};

Standardised weibullOf(NaturalParameters p) {
  return {Family::SmallestExtremeValue, true, std::log(p[1]), 1 / p[0]};
}
Standardised normalOf(NaturalParameters p) { return {Family::Normal, false, p[0], p[1]}; }
Standardised lognormalOf(NaturalParameters p) { return {Family::Normal, true, p[0], p[1]}; }
Standardised exponentialOf(NaturalParameters p) {
  return {Family::SmallestExtremeValue, true, std::log(p[0]), 1};
}
Standardised loglogisticOf(NaturalParameters p) {
  return {Family::Logistic, true, std::log(p[0]), 1 / p[1]};
}
Standardised logisticOf(NaturalParameters p) { return {Family::Logistic, false, p[0], p[1]}; }
Standardised gumbelOf(NaturalParameters p) { return {Family::SmallestExtremeValue, false, p[0], p[1]}; }

using StandardisedOf = Standardised (*)(NaturalParameters);

// z of t; -inf at or below xo on a log scale.
double zOf(const Standardised& s, double location, double t) {
  if (!s.logTime) return (t - s.mu) / s.sigma;
  if (!(t > location)) return -kInfinity;
  return (std::log(t - location) - s.mu) / s.sigma;
}

template <StandardisedOf Of>
double lsLogDensity(NaturalParameters p, double location, double t) {
  const Standardised s = Of(p);
  const double z = zOf(s, location, t);
  if (z == -kInfinity) return -kInfinity;
  const double jacobian = s.logTime ? std::log(t - location) : 0;
  return standardLogDensity(s.family, z) - std::log(s.sigma) - jacobian;
}
template <StandardisedOf Of>
double lsLogSurvival(NaturalParameters p, double location, double t) {
  const Standardised s = Of(p);
  const double z = zOf(s, location, t);
  return z == -kInfinity ? 0 : standardLogSurvival(s.family, z);
}
template <StandardisedOf Of>
double lsLogCdf(NaturalParameters p, double location, double t) {
  const Standardised s = Of(p);
  const double z = zOf(s, location, t);
  return z == -kInfinity ? -kInfinity : standardLogCdf(s.family, z);
}
template <StandardisedOf Of>
double lsCdf(NaturalParameters p, double location, double t) {
  const Standardised s = Of(p);
  const double z = zOf(s, location, t);
  return z == -kInfinity ? 0 : standardCdf(s.family, z);
}
template <StandardisedOf Of>
double lsQuantile(NaturalParameters p, double location, double probability) {
  const Standardised s = Of(p);
  const double y = s.mu + s.sigma * standardQuantile(s.family, probability);
  return s.logTime ? location + std::exp(y) : y;
}

double gammaLogDensity(NaturalParameters p, double location, double t) {
  if (!(t > location)) return -kInfinity;
  const double a = p[0], b = p[1], y = (t - location) / b;
  return (a - 1) * std::log(y) - y - std::lgamma(a) - std::log(b);
}
double gammaLogSurvival(NaturalParameters p, double location, double t) {
  if (!(t > location)) return 0;
  return logRegularizedGammaQ(p[0], (t - location) / p[1]);
}
double gammaLogCdf(NaturalParameters p, double location, double t) {
  if (!(t > location)) return -kInfinity;
  return logRegularizedGammaP(p[0], (t - location) / p[1]);
}
double gammaCdf(NaturalParameters p, double location, double t) {
  if (!(t > location)) return 0;
  return regularizedGammaP(p[0], (t - location) / p[1]);
}
double gammaQuantile(NaturalParameters p, double location, double probability) {
  return location + p[1] * chiSquareQuantile(probability, 2 * p[0]) / 2;
}

DistributionMoments weibullMoments(NaturalParameters p, double location) {
  const double g1 = std::lgamma(1 + 1 / p[0]), g2 = std::lgamma(1 + 2 / p[0]);
  // Gamma(1 + 2/B) - Gamma(1 + 1/B)^2 without its cancellation at large B.
  return {location + p[1] * std::exp(g1), p[1] * std::exp(g1) * std::sqrt(std::expm1(g2 - 2 * g1))};
}
DistributionMoments normalMoments(NaturalParameters p, double) { return {p[0], p[1]}; }
DistributionMoments lognormalMoments(NaturalParameters p, double location) {
  const double m = std::exp(p[0] + p[1] * p[1] / 2);
  return {location + m, m * std::sqrt(std::expm1(p[1] * p[1]))};
}
DistributionMoments exponentialMoments(NaturalParameters p, double location) {
  return {location + p[0], p[0]};
}
DistributionMoments loglogisticMoments(NaturalParameters p, double location) {
  const double c = std::numbers::pi / p[1];
  DistributionMoments m{kInfinity, kInfinity};
  if (p[1] > 1) m.mean = location + p[0] * c / std::sin(c);
  if (p[1] > 2) {
    const double r = c / std::sin(c);
    m.sd = p[0] * std::sqrt(2 * c / std::sin(2 * c) - r * r);
  }
  return m;
}
DistributionMoments logisticMoments(NaturalParameters p, double) {
  return {p[0], p[1] * std::numbers::pi / std::numbers::sqrt3};
}
DistributionMoments gumbelMoments(NaturalParameters p, double) {
  return {p[0] - kEulerGamma * p[1], p[1] * std::numbers::pi / std::sqrt(6.0)};
}
DistributionMoments gammaMoments(NaturalParameters p, double location) {
  return {location + p[0] * p[1], std::sqrt(p[0]) * p[1]};
}

// The weighted mean and spread of the observations' points on ln(t - xo) or
// t; failures counts the rows that are not right censored.
struct PointMoments {
  double mean = 0, sd = 0, failures = 0;
};

PointMoments pointMoments(std::span<const Observation> observations, double location, bool logScale) {
  auto scale = [&](double t) { return logScale ? std::log(t - location) : t; };
  auto point = [&](const Observation& o, double& y) {
    const bool hasL = o.lower != -kUnbounded && (!logScale || o.lower > location);
    const bool hasR = o.upper != kUnbounded;
    if (!hasR && !hasL) return false;
    if (hasR && logScale && !(o.upper > location)) return false;
    if (!hasR) y = scale(o.lower);
    else if (!hasL) y = scale(o.upper);
    else y = 0.5 * (scale(o.lower) + scale(o.upper));
    return std::isfinite(y);
  };
  PointMoments m;
  // Two passes, so that equal points give a spread of exactly 0.
  double sw = 0, sy = 0, y = 0;
  for (const Observation& o : observations) {
    if (!point(o, y)) continue;
    sw += o.weight;
    sy += o.weight * y;
    if (o.upper != kUnbounded) m.failures += o.weight;
  }
  m.mean = sw > 0 ? sy / sw : 0;
  double ss = 0;
  for (const Observation& o : observations)
    if (point(o, y)) ss += o.weight * (y - m.mean) * (y - m.mean);
  m.sd = sw > 0 ? std::sqrt(ss / sw) : 0;
  // No spread to start from: a tenth of the level's size.
  if (!(m.sd > kSmallestStartSpread * std::max(1.0, std::abs(m.mean))))
    m.sd = 0.1 * std::max(1.0, std::abs(m.mean));
  return m;
}

std::vector<double> weibullStart(std::span<const Observation> o, double location) {
  const PointMoments m = pointMoments(o, location, true);
  const double sigma = m.sd * kExtremeSpread;
  return {1 / sigma, std::exp(m.mean + kEulerGamma * sigma)};
}
std::vector<double> normalStart(std::span<const Observation> o, double) {
  const PointMoments m = pointMoments(o, 0, false);
  return {m.mean, m.sd};
}
std::vector<double> lognormalStart(std::span<const Observation> o, double location) {
  const PointMoments m = pointMoments(o, location, true);
  return {m.mean, m.sd};
}
std::vector<double> exponentialStart(std::span<const Observation> o, double location) {
  // The time on test per failure: the estimate itself for exact and
  // right-censored data.
  double total = 0, failures = 0;
  for (const Observation& x : o) {
    const double end = x.upper == kUnbounded ? x.lower : x.upper;
    if (end > location && std::isfinite(end)) total += x.weight * (end - location);
    if (x.upper != kUnbounded) failures += x.weight;
  }
  return {failures > 0 && total > 0 ? total / failures : std::max(1.0, total)};
}
std::vector<double> loglogisticStart(std::span<const Observation> o, double location) {
  const PointMoments m = pointMoments(o, location, true);
  return {std::exp(m.mean), 1 / (m.sd * kLogisticSpread)};
}
std::vector<double> logisticStart(std::span<const Observation> o, double) {
  const PointMoments m = pointMoments(o, 0, false);
  return {m.mean, m.sd * kLogisticSpread};
}
std::vector<double> gumbelStart(std::span<const Observation> o, double) {
  const PointMoments m = pointMoments(o, 0, false);
  const double sigma = m.sd * kExtremeSpread;
  return {m.mean + kEulerGamma * sigma, sigma};
}
std::vector<double> gammaStart(std::span<const Observation> o, double location) {
  // Shape (mean / sd)^2 and scale sd^2 / mean of x = t - xo, from the points
  // moved above xo.
  std::vector<Observation> shifted(o.begin(), o.end());
  for (Observation& x : shifted) {
    x.lower -= location;
    x.upper -= location;
  }
  const PointMoments m = pointMoments(shifted, 0, false);
  const double mean = m.mean > 0 ? m.mean : 1;
  const double ratio = mean / m.sd;
  return {ratio * ratio, m.sd * m.sd / mean};
}

constexpr DistributionParameter kWeibullParameters[] = {{"shape", true, false}, {"scale", true, true}};
constexpr DistributionParameter kNormalParameters[] = {{"xmean", false, false}, {"sigx", true, false}};
constexpr DistributionParameter kLognormalParameters[] = {{"lnMean", false, false},
                                                          {"lnSigma", true, false}};
constexpr DistributionParameter kExponentialParameters[] = {{"mean", true, true}};
constexpr DistributionParameter kLoglogisticParameters[] = {{"scale", true, true}, {"shape", true, false}};
constexpr DistributionParameter kMuSigmaParameters[] = {{"mu", false, false}, {"sigma", true, false}};
constexpr DistributionParameter kGammaParameters[] = {{"shape", true, false}, {"scale", true, false}};

template <StandardisedOf Of>
constexpr DistributionEntry locationScaleRow(FamilyId id, std::string_view display, std::string_view option,
                                             std::span<const DistributionParameter> parameters,
                                             bool positive,
                                             DistributionMoments (*moments)(NaturalParameters, double),
                                             std::vector<double> (*start)(std::span<const Observation>,
                                                                          double),
                                             LocationScaleModel (*model)(double), LocationScaleMap map) {
  return {id,
          display,
          option,
          parameters,
          positive,
          lsLogDensity<Of>,
          lsLogSurvival<Of>,
          lsLogCdf<Of>,
          lsCdf<Of>,
          lsQuantile<Of>,
          moments,
          start,
          model,
          map};
}

const std::array<DistributionEntry, 8> kTable = {
    locationScaleRow<weibullOf>(FamilyId::Weibull, "Weibull", "weibull", kWeibullParameters, true,
                                weibullMoments, weibullStart, [](double xo) { return weibullModel(xo); },
                                {1, 0, -1}),
    locationScaleRow<normalOf>(FamilyId::Normal, "Normal", "normal", kNormalParameters, false,
                               normalMoments, normalStart, [](double) { return normalModel(); }, {0, 1, 1}),
    locationScaleRow<lognormalOf>(FamilyId::Lognormal, "Lognormal", "lognormal", kLognormalParameters, true,
                                  lognormalMoments, lognormalStart,
                                  [](double xo) { return lognormalModel(xo); }, {0, 1, 1}),
    locationScaleRow<exponentialOf>(FamilyId::Exponential, "Exponential", "exponential",
                                    kExponentialParameters, true, exponentialMoments, exponentialStart,
                                    [](double xo) { return exponentialModel(xo); }, {0, -1, 1}),
    locationScaleRow<loglogisticOf>(FamilyId::Loglogistic, "Loglogistic", "loglogistic",
                                    kLoglogisticParameters, true, loglogisticMoments, loglogisticStart,
                                    [](double xo) { return loglogisticModel(xo); }, {0, 1, -1}),
    locationScaleRow<logisticOf>(FamilyId::Logistic, "Logistic", "logistic", kMuSigmaParameters, false,
                                 logisticMoments, logisticStart, [](double) { return logisticModel(); },
                                 {0, 1, 1}),
    locationScaleRow<gumbelOf>(FamilyId::Gumbel, "Gumbel", "gumbel", kMuSigmaParameters, false,
                               gumbelMoments, gumbelStart, [](double) { return gumbelModel(); }, {0, 1, 1}),
    DistributionEntry{FamilyId::Gamma,
                      "Gamma",
                      "gamma",
                      kGammaParameters,
                      true,
                      gammaLogDensity,
                      gammaLogSurvival,
                      gammaLogCdf,
                      gammaCdf,
                      gammaQuantile,
                      gammaMoments,
                      gammaStart,
                      nullptr,
                      {}},
};

}  // namespace

const DistributionEntry& distributionEntry(FamilyId id) { return kTable[static_cast<size_t>(id)]; }

std::span<const DistributionEntry> distributionTable() { return kTable; }

const DistributionEntry* findDistribution(std::string_view optionName) {
  for (const DistributionEntry& row : kTable)
    if (row.optionName == optionName) return &row;
  return nullptr;
}

std::vector<double> workingParameters(const DistributionEntry& row, NaturalParameters natural) {
  std::vector<double> w(natural.begin(), natural.end());
  for (size_t i = 0; i < w.size() && i < row.parameters.size(); ++i)
    if (row.parameters[i].logScale) w[i] = std::log(w[i]);
  return w;
}

std::vector<double> naturalParameters(const DistributionEntry& row, std::span<const double> working) {
  std::vector<double> n(working.begin(), working.end());
  for (size_t i = 0; i < n.size() && i < row.parameters.size(); ++i)
    if (row.parameters[i].logScale) n[i] = std::exp(n[i]);
  return n;
}

}  // namespace velmora::stats
