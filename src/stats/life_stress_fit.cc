// Each stress level's rows make one LocationScaleLikelihood, evaluated at
// that level's mu: the derivatives in the line's coefficients follow from
// the level's derivatives in mu by the chain rule (d mu_k / d beta_j =
// X_kj), so the terms of censored and interval data are exactly those of
// the one-sample fit. Newton's method on (beta, ln sigma) with step halving
// (Armijo) and, where the Hessian is not negative definite, the Levenberg
// shift of ascentStep. The stress term is centred and scaled over the units
// before the search (1 / S in kelvin is near 0.003 with a spread of 1e-4,
// its coefficient in the thousands), and the coefficients and their
// covariance carried back after it.
//
// Start: sigma of the fit of every unit pooled; each level's mu with sigma
// held there (closed form for exact and right-censored data), and the line
// through those by least squares weighted by the levels' failures.
#include "stats/life_stress_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stats/chi_square.h"
#include "stats/parametric_fit.h"

namespace velmora::stats {
namespace {

constexpr int kMaxHalvings = 60;
constexpr double kArmijo = 1e-4;
// A predicted gain (the squared length of the Newton step in standard
// errors) this small relative to the log-likelihood is rounding; below
// kStalledDecrement a step that no longer climbs is the top to rounding.
constexpr double kRoundingGain = 1e-13;
constexpr double kStalledDecrement = 1e-9;
// The largest change of a location or of ln sigma in one pass.
constexpr double kMaxStep = 2;
// A log-likelihood this close to 0 (per unit) without an exact failure:
// every unit in its interval with certainty.
constexpr double kCertainty = 1e-9;
// The spread of the levels' terms, relative to their size, below which
// the levels are one stress to rounding.
constexpr double kCloseLevels = 1e-8;

// Locations mu_k = offset_k + sum_j X_kj beta_j at levels k, one ln sigma.
struct GroupedModel {
  std::vector<LocationScaleLikelihood> levels;
  std::vector<double> design;  // levels x p, by rows
  std::vector<double> offsets;
  int p = 0;
  bool fixed = false;  // sigma held at the model's fixed one
};

struct GroupedPoint {
  double value = 0;
  std::vector<double> gradient, hessian;
};

// The log-likelihood and its derivatives at w = (beta, ln sigma) (beta alone
// with sigma fixed).
GroupedPoint groupedAt(const GroupedModel& m, std::span<const double> w, double fixedS) {
  const int p = m.p;
  const int q = m.fixed ? p : p + 1;
  const double s = m.fixed ? fixedS : w[p];
  GroupedPoint e;
  e.gradient.assign(q, 0);
  e.hessian.assign(q * q, 0);
  for (size_t k = 0; k < m.levels.size(); ++k) {
    const double* x = &m.design[k * p];
    double mu = m.offsets[k];
    for (int j = 0; j < p; ++j) mu += x[j] * w[j];
    const LikelihoodPoint l = m.levels[k].at(mu, s);
    e.value += l.value;
    for (int i = 0; i < p; ++i) {
      e.gradient[i] += x[i] * l.gMu;
      for (int j = 0; j < p; ++j) e.hessian[i * q + j] += x[i] * x[j] * l.hMuMu;
      if (!m.fixed) {
        e.hessian[i * q + p] += x[i] * l.hMuS;
        e.hessian[p * q + i] += x[i] * l.hMuS;
      }
    }
    if (!m.fixed) {
      e.gradient[p] += l.gS;
      e.hessian[p * q + p] += l.hSS;
    }
  }
  return e;
}

struct GroupedFit {
  std::vector<double> w;
  std::vector<double> covariance;
  double logLikelihood = 0;
  int iterations = 0;
  bool converged = false;
};

GroupedFit fitGrouped(const GroupedModel& m, std::vector<double> w, double fixedS) {
  GroupedFit fit;
  const int q = static_cast<int>(w.size());
  GroupedPoint e = groupedAt(m, w, fixedS);
  std::vector<double> next(q);
  for (int pass = 1; pass <= kFitPassCap && std::isfinite(e.value); ++pass) {
    fit.iterations = pass;
    std::vector<double> d = ascentStep(e.hessian, e.gradient);
    if (d.empty()) break;
    limitStep(d, kMaxStep);
    double gain = 0;
    for (int i = 0; i < q; ++i) gain += e.gradient[i] * d[i];
    // A gain within the rounding of the log-likelihood: Newton's full step,
    // which near the top lands on it, and the end of the search.
    if (gain < kRoundingGain * (1 + std::abs(e.value))) {
      for (int i = 0; i < q; ++i) next[i] = w[i] + d[i];
      GroupedPoint last = groupedAt(m, next, fixedS);
      if (std::isfinite(last.value) && last.value >= e.value - kRoundingGain * (1 + std::abs(e.value))) {
        w = next;
        e = std::move(last);
      }
      fit.converged = true;
      break;
    }
    bool moved = false;
    double step = 1;
    for (int h = 0; !moved && h < kMaxHalvings; ++h, step /= 2) {
      for (int i = 0; i < q; ++i) next[i] = w[i] + step * d[i];
      GroupedPoint trial = groupedAt(m, next, fixedS);
      if (std::isfinite(trial.value) && trial.value >= e.value + kArmijo * step * gain) {
        w = next;
        e = std::move(trial);
        moved = true;
      }
    }
    if (!moved && gain <= kStalledDecrement) {
      fit.converged = true;
      break;
    }
    if (!moved) break;
  }
  fit.covariance = inverseInformation(e.hessian);
  if (fit.covariance.empty() || !std::isfinite(e.value)) fit.converged = false;
  fit.w = std::move(w);
  fit.logLikelihood = e.value;
  return fit;
}

// The rows of every level together.
std::vector<Observation> pooled(std::span<const StressLevel> levels) {
  std::vector<Observation> all;
  for (const StressLevel& l : levels) all.insert(all.end(), l.observations.begin(), l.observations.end());
  return all;
}

// ln sigma of the pooled fit, or of sigma 1 when it has none.
double pooledLogSigma(const LocationScaleModel& model, std::span<const StressLevel> levels) {
  if (model.fixedSigma) return std::log(*model.fixedSigma);
  const std::vector<Observation> all = pooled(levels);
  const LocationScaleLikelihood likelihood(model, all);
  const LocationScaleFit fit = fitLocationScale(likelihood);
  return fit.problem.empty() && fit.sigma > 0 ? std::log(fit.sigma) : 0;
}

// mu of one level with sigma held at e^s; NaN when it has no fit.
double levelMu(const LocationScaleModel& model, const StressLevel& level, double s) {
  LocationScaleModel held = model;
  held.fixedSigma = std::exp(s);
  const LocationScaleLikelihood likelihood(held, level.observations);
  if (!(likelihood.failures() > 0)) return std::numeric_limits<double>::quiet_NaN();
  const LocationScaleFit fit = fitLocationScale(likelihood);
  return fit.problem.empty() ? fit.mu : std::numeric_limits<double>::quiet_NaN();
}

double infinityOr(double x) { return std::isfinite(x) ? x : std::numeric_limits<double>::infinity(); }

}  // namespace

const char* lifeStressName(LifeStress relation) {
  switch (relation) {
    case LifeStress::Power: return "power";
    case LifeStress::Arrhenius: return "arrhenius";
    case LifeStress::Eyring: return "eyring";
  }
  return "power";
}

double lifeStressTerm(LifeStress relation, double stress) {
  return relation == LifeStress::Power ? std::log(stress) : 1 / stress;
}

double lifeStressOffset(LifeStress relation, double stress) {
  return relation == LifeStress::Eyring ? -std::log(stress) : 0;
}

double LifeStressFit::muAt(double stress) const {
  return beta0 + beta1 * lifeStressTerm(relation, stress) + lifeStressOffset(relation, stress);
}

LocationScaleFit LifeStressFit::at(double stress) const {
  const double x = lifeStressTerm(relation, stress);
  LocationScaleFit f;
  f.mu = muAt(stress);
  f.sigma = sigma;
  f.logLikelihood = logLikelihood;
  f.covMuMu = covariance[0][0] + 2 * x * covariance[0][1] + x * x * covariance[1][1];
  f.covMuS = covariance[0][2] + x * covariance[1][2];
  f.covSS = covariance[2][2];
  f.parameters = parameters;
  f.iterations = iterations;
  f.converged = problem.empty();
  f.problem = problem;
  return f;
}

std::string lifeStressDataProblem(const LocationScaleModel& model, std::span<const StressLevel> levels) {
  int failing = 0;
  for (const StressLevel& l : levels) {
    if (!(l.stress > 0) || !std::isfinite(l.stress)) return "a stress that is not above 0";
    const LocationScaleLikelihood likelihood(model, l.observations);
    if (!likelihood.problem().empty()) return likelihood.problem();
    if (likelihood.failures() > 0) ++failing;
  }
  if (failing < 2) return "fewer than two stress levels with a failure";
  return {};
}

LifeStressFit fitLifeStress(const LocationScaleModel& model, LifeStress relation,
                            std::span<const StressLevel> levels) {
  LifeStressFit out;
  out.model = model;
  out.relation = relation;
  GroupedModel m;
  m.p = 2;
  m.fixed = model.fixedSigma.has_value();
  // The centred and scaled term over the units.
  double units = 0, sum = 0, squares = 0;
  for (const StressLevel& l : levels) {
    m.levels.emplace_back(model, l.observations);
    const double n = m.levels.back().units();
    const double x = lifeStressTerm(relation, l.stress);
    units += n;
    sum += n * x;
  }
  const double centre = units > 0 ? sum / units : 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    const double x = lifeStressTerm(relation, levels[k].stress) - centre;
    squares += m.levels[k].units() * x * x;
  }
  const double scale = squares > 0 ? std::sqrt(squares / units) : 1;
  for (const StressLevel& l : levels) {
    m.design.push_back(1);
    m.design.push_back((lifeStressTerm(relation, l.stress) - centre) / scale);
    m.offsets.push_back(lifeStressOffset(relation, l.stress));
  }
  out.units = units;
  out.parameters = m.fixed ? 2 : 3;
  // Levels whose terms differ in their last digits: the slope between them
  // would be rounding, not data.
  if (squares > 0 && scale <= kCloseLevels * std::max(1.0, std::abs(centre))) {
    out.problem = "the stress levels are too close together for a line through them";
    return out;
  }

  // Start: the line through the levels' locations at the pooled sigma.
  const double s0 = pooledLogSigma(model, levels);
  double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    const double mu = levelMu(model, levels[k], s0);
    if (!std::isfinite(mu)) continue;
    const double w = m.levels[k].failures();
    const double x = m.design[2 * k + 1], y = mu - m.offsets[k];
    sw += w;
    sx += w * x;
    sy += w * y;
    sxx += w * x * x;
    sxy += w * x * y;
  }
  const double det = sw * sxx - sx * sx;
  const double slope = det > 0 ? (sw * sxy - sx * sy) / det : 0;
  std::vector<double> w = {sw > 0 ? (sy - slope * sx) / sw : 0, slope};
  if (!m.fixed) w.push_back(s0);

  const GroupedFit fit = fitGrouped(m, w, s0);
  out.iterations = fit.iterations;
  if (!fit.converged) {
    out.problem = "the likelihood has no maximum";
    return out;
  }
  // Without an exact failure every term is a probability, below 1 at any
  // finite parameters: a top of 0 puts each unit in its interval with
  // certainty, a sigma shrunk to nothing or a line turned infinitely steep
  // between the levels, a limit rather than a maximum.
  double exact = 0;
  size_t ends = 0;
  for (const LocationScaleLikelihood& l : m.levels) {
    exact += l.exactFailures();
    ends += l.censoredEnds();
  }
  if (exact == 0 && std::abs(fit.logLikelihood) <= kCertainty * units) {
    out.problem = "the likelihood has no maximum";
    return out;
  }
  // Without an exact failure the data tell F at each level's inspection
  // times alone: fewer of them than parameters leave a ridge.
  if (exact == 0 && ends < static_cast<size_t>(out.parameters)) {
    out.problem = kTooFewInspectionTimes;
    return out;
  }
  // beta1 = b1' / scale, beta0 = b0' - b1' centre / scale: (beta0, beta1,
  // s) = T (b0', b1', s).
  const double t[3][3] = {{1, -centre / scale, 0}, {0, 1 / scale, 0}, {0, 0, 1}};
  const int q = m.fixed ? 2 : 3;
  double c[3][3] = {};
  for (int i = 0; i < q; ++i)
    for (int j = 0; j < q; ++j) c[i][j] = fit.covariance[i * q + j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double v = 0;
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) v += t[i][a] * c[a][b] * t[j][b];
      out.covariance[i][j] = v;
    }
  out.beta0 = fit.w[0] - fit.w[1] * centre / scale;
  out.beta1 = fit.w[1] / scale;
  out.sigma = m.fixed ? *model.fixedSigma : std::exp(fit.w[2]);
  out.logLikelihood = fit.logLikelihood;
  return out;
}

std::vector<LifeStressParameter> lifeStressParameters(const LifeStressFit& fit,
                                                      const BoundSettings& settings) {
  const BoundSettings fisher{BoundMethod::Fisher, settings.sides, settings.confidence};
  const LocationScaleLikelihood none(fit.model, {});
  // Normal bounds on one coefficient, through the bounds on a mu.
  auto coefficient = [&](double estimate, double variance, double sign) {
    LocationScaleFit f;
    f.mu = sign * estimate;
    f.sigma = 1;
    f.covMuMu = variance;
    return LikelihoodBounds(none, f, fisher).mu();
  };
  // Bounds on e^beta, taken on beta.
  auto positive = [&](double estimate, double variance) {
    BoundedValue v = coefficient(estimate, variance, 1);
    v.estimate = std::exp(estimate);
    v.se *= v.estimate;
    v.lower = std::exp(v.lower);
    v.upper = infinityOr(std::exp(v.upper));
    return v;
  };
  std::vector<LifeStressParameter> out;
  const double v00 = fit.covariance[0][0], v11 = fit.covariance[1][1];
  switch (fit.relation) {
    case LifeStress::Power:
      out.push_back({"a", positive(fit.beta0, v00)});
      out.push_back({"n", coefficient(fit.beta1, v11, 1)});
      break;
    case LifeStress::Arrhenius:
      out.push_back({"a", coefficient(fit.beta1, v11, 1)});
      out.push_back({"b", positive(fit.beta0, v00)});
      break;
    case LifeStress::Eyring:
      out.push_back({"a", coefficient(fit.beta1, v11, 1)});
      out.push_back({"c", coefficient(fit.beta0, v00, -1)});
      break;
  }
  if (!fit.model.fixedSigma) {
    const LocationScaleFit f = fit.at(1);
    const LikelihoodBounds bounds(none, f, fisher);
    if (fit.model.family == Family::SmallestExtremeValue)
      out.push_back({"shape", bounds.sigmaReciprocal()});
    else out.push_back({"lnSigma", bounds.sigma()});
  }
  return out;
}

NamedCovariance lifeStressCovariance(const LifeStressFit& fit) {
  NamedCovariance c;
  // The signs that carry (beta0, beta1, ln sigma) to the reported scales.
  double sign[3] = {1, 1, 1};
  switch (fit.relation) {
    case LifeStress::Power: c.names = {"ln(a)", "n"}; break;
    case LifeStress::Arrhenius: c.names = {"ln(b)", "a"}; break;
    case LifeStress::Eyring:
      c.names = {"c", "a"};
      sign[0] = -1;
      break;
  }
  const int k = fit.model.fixedSigma ? 2 : 3;
  if (k == 3) {
    const bool weibull = fit.model.family == Family::SmallestExtremeValue;
    c.names.push_back(weibull ? "ln(shape)" : "ln(lnSigma)");
    if (weibull) sign[2] = -1;
  }
  c.matrix.assign(k, std::vector<double>(k, 0));
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) c.matrix[i][j] = sign[i] * sign[j] * fit.covariance[i][j];
  return c;
}

CommonShapeTest commonShapeTest(const LocationScaleModel& model, std::span<const StressLevel> levels) {
  CommonShapeTest test;
  test.ownSigma.assign(levels.size(), std::numeric_limits<double>::quiet_NaN());
  if (model.fixedSigma) {
    test.problem = "sigma is fixed";
    return test;
  }
  GroupedModel m;
  double own = 0, sumS = 0;
  std::vector<double> w;
  for (size_t k = 0; k < levels.size(); ++k) {
    LocationScaleLikelihood likelihood(model, levels[k].observations);
    // A spread of its own takes two failures at least.
    if (!likelihood.problem().empty() || !(likelihood.failures() >= 2)) continue;
    const LocationScaleFit fit = fitLocationScale(likelihood);
    if (!fit.problem.empty()) continue;
    test.ownSigma[k] = fit.sigma;
    own += fit.logLikelihood;
    sumS += std::log(fit.sigma);
    w.push_back(fit.mu);
    m.levels.push_back(std::move(likelihood));
  }
  const int used = static_cast<int>(m.levels.size());
  if (used < 2) {
    test.problem = "fewer than two stress levels with a fit of their own";
    return test;
  }
  m.p = used;
  m.design.assign(used * used, 0);
  for (int k = 0; k < used; ++k) m.design[k * used + k] = 1;
  m.offsets.assign(used, 0);
  w.push_back(sumS / used);
  const GroupedFit common = fitGrouped(m, w, 0);
  if (!common.converged) {
    test.problem = "the common-sigma likelihood has no maximum";
    return test;
  }
  test.statistic = std::max(0.0, 2 * (own - common.logLikelihood));
  test.df = used - 1;
  test.p = regularizedGammaQ(0.5 * test.df, 0.5 * test.statistic);
  return test;
}

}  // namespace velmora::stats
