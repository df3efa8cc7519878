#include "analysis/exact_fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/number_format.h"
#include "stats/parametric_bounds.h"
#include "stats/parametric_fit.h"
#include "stats/weibayes.h"

namespace velmora {
namespace {

// The units in time order, failures before suspensions at the same time: a
// ranked sample's two lists are each in order, and merged so the Benard
// steps of the goodness of fit need not sort 8000 units again.
std::vector<stats::Observation> inTimeOrder(std::span<const double> failures,
                                            std::span<const double> suspensions) {
  std::vector<stats::Observation> data;
  data.reserve(failures.size() + suspensions.size());
  if (std::is_sorted(failures.begin(), failures.end()) &&
      std::is_sorted(suspensions.begin(), suspensions.end())) {
    size_t f = 0, s = 0;
    while (f < failures.size() || s < suspensions.size()) {
      if (s == suspensions.size() || (f < failures.size() && failures[f] <= suspensions[s]))
        data.push_back(stats::exactFailure(failures[f++]));
      else data.push_back(stats::rightCensored(suspensions[s++]));
    }
    return data;
  }
  for (double t : failures) data.push_back(stats::exactFailure(t));
  for (double t : suspensions) data.push_back(stats::rightCensored(t));
  return data;
}

// The moments of x under the fit, through the screens' own formulas.
std::optional<ExactMoments> momentsOf(const stats::LocationScaleModel& model,
                                      const stats::LocationScaleFit& fit) {
  const LifeScale scale{
      model.family == stats::Family::Normal ? StandardFamily::Normal : StandardFamily::SmallestExtremeValue,
      model.logTime};
  return exactMoments(scale, model.logTime ? model.location : 0, fit.mu, fit.sigma);
}

}  // namespace

stats::LocationScaleModel exactFitModel(FittedDistribution distribution, double xo,
                                        std::optional<double> fixedShape) {
  if (distribution == FittedDistribution::Weibull && fixedShape)
    return stats::weibayesModel(*fixedShape, xo);
  return stats::distributionEntry(distribution).locationScaleModel(xo);
}

namespace {

// The moments of a family without screens from its row of the table.
std::optional<ExactMoments> tableMoments(FittedDistribution d,
                                         const std::vector<stats::NamedEstimate>& reported, double xo) {
  const stats::DistributionEntry& row = stats::distributionEntry(d);
  if (!row.moments || reported.size() != row.parameters.size()) return std::nullopt;
  std::vector<double> natural;
  for (size_t i = 0; i < reported.size(); ++i)
    natural.push_back(reported[i].value.estimate - (row.parameters[i].addsLocation ? xo : 0));
  const stats::DistributionMoments m = row.moments(natural, row.positiveSupport ? xo : 0);
  const ExactMoments out{m.mean, m.sd, m.sd / m.mean};
  if (!std::isfinite(out.xmean) || !std::isfinite(out.sigx) || !std::isfinite(out.covx))
    return std::nullopt;
  return out;
}

}  // namespace

std::optional<MleReport> observationsReport(std::span<const stats::Observation> data, FittedDistribution d,
                                            double xo, const MleQuestions& questions, double confidence,
                                            bool locationSearched, std::string* problem) {
  const stats::DistributionEntry& row = stats::distributionEntry(d);
  const stats::ParametricLikelihood likelihood(row, xo, data);
  if (!likelihood.problem().empty()) {
    if (problem) *problem = likelihood.problem();
    return std::nullopt;
  }
  const stats::ParametricFit fit = stats::fitParametric(likelihood);
  if (!fit.problem.empty()) {
    if (problem) *problem = fit.problem;
    return std::nullopt;
  }
  const stats::BoundSettings settings{questions.method, questions.sides, confidence};
  const stats::ParametricBounds bounds(likelihood, fit, settings);
  MleReport r;
  r.parameters = stats::parametricParameters(bounds);
  r.covariance = stats::parametricCovariance(likelihood, fit);
  r.settings = settings;
  for (double p : questions.lives) r.lives.push_back(stats::parametricLifeAnswer(bounds, p));
  for (double t : questions.times) {
    const std::string why = stats::parametricTimeQuestionProblem(likelihood, t);
    if (why.empty()) r.reliabilities.push_back(stats::parametricReliabilityAnswer(bounds, t));
    else r.problems.push_back("--at=" + sixDigits(t) + ": " + why);
  }
  r.parameterCount = fit.parameters + (locationSearched ? 1 : 0);
  r.criteria = stats::informationCriteria(fit.logLikelihood, r.parameterCount, likelihood.units());
  r.andersonDarling = stats::parametricAndersonDarling(likelihood, fit, stats::benardSteps(data));
  r.xo = row.positiveSupport ? xo : 0;
  r.iterations = fit.iterations;
  r.converged = fit.converged;
  r.mu = NAN;
  r.sigma = NAN;
  r.moments = tableMoments(d, r.parameters, r.xo);
  return r;
}

stats::LocationScaleFit exactFitAlone(std::span<const double> failures, std::span<const double> suspensions,
                                      FittedDistribution distribution, double xo) {
  const stats::LocationScaleLikelihood likelihood(exactFitModel(distribution, xo, std::nullopt), failures,
                                                  suspensions);
  if (!likelihood.problem().empty()) {
    stats::LocationScaleFit none;
    none.problem = likelihood.problem();
    return none;
  }
  return stats::fitLocationScale(likelihood);
}

KnownExactFit knownExactFit(std::span<const double> failures, std::span<const double> suspensions,
                            FittedDistribution distribution) {
  stats::LocationScaleLikelihood likelihood(exactFitModel(distribution, 0, std::nullopt), failures,
                                            suspensions);
  KnownExactFit known{distribution, {}, nullptr};
  if (!likelihood.problem().empty()) known.fit.problem = likelihood.problem();
  else known.fit = stats::fitLocationScale(likelihood);
  known.inputs = std::make_shared<const ExactFitInputs>(ExactFitInputs{std::move(likelihood)});
  return known;
}

std::optional<double> exponentialLocation(std::span<const double> failures,
                                          std::span<const double> suspensions) {
  if (failures.size() < 2) return std::nullopt;
  const double first = *std::min_element(failures.begin(), failures.end());
  // Units suspended before the first failure were never at risk beyond it.
  double beyond = 0;
  for (double t : failures) beyond += t - first;
  for (double t : suspensions) beyond += std::max(0.0, t - first);
  const double units = static_cast<double>(failures.size() + suspensions.size());
  const double theta = beyond / static_cast<double>(failures.size() - 1);
  if (!(theta > 0)) return std::nullopt;
  return first - theta / units;
}

namespace {

// The Weibayes report: the closed-form fit, the scale bounded as
// weibayesLogScale says, and every life and reliability bounded through the
// scale's own bounds. At a fixed shape a life is xo + eta (-ln(1 - p))^(1/B)
// and R(t) = exp(-((t - xo) / eta)^B), each monotone in eta alone, so each
// bound is the function of the scale's bound on the same side (of the other
// side for R, which rises with eta).
std::optional<MleReport> weibayesReport(std::span<const stats::Observation> data, double shape, double xo,
                                        const MleQuestions& questions, const stats::BoundSettings& settings,
                                        bool locationSearched, std::string* problem) {
  const stats::WeibayesFit w = stats::weibayesFit(data, shape, xo);
  if (!w.problem.empty()) {
    if (problem) *problem = w.problem;
    return std::nullopt;
  }
  const stats::LocationScaleModel model = stats::weibayesModel(shape, xo);
  const stats::BoundedValue mu = stats::weibayesLogScale(w, settings);
  const bool failed = !w.assumedOneFailure;
  MleReport r;
  r.xo = xo;
  r.mu = w.mu;
  r.sigma = 1 / shape;
  r.settings = settings;
  r.parameterCount = 1 + (locationSearched ? 1 : 0);
  r.iterations = 0;
  r.converged = failed;
  const auto time = [&](double y) { return xo + std::exp(y); };
  r.parameters = {
      {"scale", {time(mu.estimate), std::exp(mu.estimate) * mu.se, time(mu.lower), time(mu.upper), ""}}};
  if (failed) r.covariance = {{"ln(scale)"}, {{mu.se * mu.se}}};
  for (double percent : questions.lives) {
    const double shift = stats::standardQuantile(model.family, percent / 100) / shape;
    // A life above xo = 0 that rounds to 0 is as far out of range as one
    // that overflows; above a positive xo it is xo to rounding.
    const double above = std::exp(mu.estimate + shift);
    const double estimate = xo + above;
    if (!std::isfinite(estimate) || (xo == 0 && !(above > 0))) {
      r.problems.push_back("--life=" + sixDigits(percent) +
                           ": the life at this shape lies beyond the range of a double");
      continue;
    }
    r.lives.push_back({percent, estimate, time(mu.lower + shift), time(mu.upper + shift), ""});
  }
  for (double t : questions.times) {
    const std::string why = stats::timeQuestionProblem(model, t);
    if (!why.empty()) {
      r.problems.push_back("--at=" + sixDigits(t) + ": " + why);
      continue;
    }
    const double y = stats::modelScale(model, t);
    const auto z = [&](double m) { return shape * (y - m); };
    r.reliabilities.push_back({t, stats::standardSurvival(model.family, z(mu.estimate)),
                               stats::standardCdf(model.family, z(mu.estimate)),
                               stats::standardSurvival(model.family, z(mu.lower)),
                               stats::standardSurvival(model.family, z(mu.upper)), ""});
  }
  if (!failed) {
    r.criteria = {NAN, NAN, NAN, NAN};
    r.andersonDarling = NAN;
    r.problems.push_back(
        "no failure: the scale takes r = 1, its lower bound chi-square with 2 degrees of freedom");
    return r;
  }
  stats::LocationScaleFit fit;
  fit.mu = w.mu;
  fit.sigma = 1 / shape;
  fit.logLikelihood = w.logLikelihood;
  fit.covMuMu = mu.se * mu.se;
  fit.parameters = 1;
  fit.converged = true;
  r.criteria = stats::informationCriteria(w.logLikelihood, r.parameterCount, w.units);
  r.andersonDarling = stats::andersonDarlingInTails(model, fit, stats::benardSteps(data));
  r.moments = momentsOf(model, fit);
  return r;
}

}  // namespace

std::optional<MleReport> exactFitReport(std::span<const double> failures,
                                        std::span<const double> suspensions,
                                        FittedDistribution distribution, double xo,
                                        const MleQuestions& questions, double confidence,
                                        bool locationSearched, std::string* problem,
                                        const KnownExactFit* known) {
  // The same model and data as exactFitAlone's at 0 without a fixed shape.
  const bool reuse = known && known->distribution == distribution && xo == 0 && !questions.fixedShape;
  const ExactFitInputs* kept = reuse ? known->inputs.get() : nullptr;
  const bool weibayes = distribution == FittedDistribution::Weibull && questions.fixedShape;
  // The rows as observations where a fit takes them so; the location-scale
  // likelihood and the Benard steps take the two lists themselves (the same
  // rows in the same order), so that a large sample is held once.
  const bool locationScale = stats::distributionEntry(distribution).locationScaleModel != nullptr;
  std::vector<stats::Observation> data;
  if (weibayes || !locationScale) data = inTimeOrder(failures, suspensions);
  if (!locationScale)
    return observationsReport(data, distribution, xo, questions, confidence, locationSearched, problem);
  const stats::LocationScaleModel model = exactFitModel(distribution, xo, questions.fixedShape);
  const stats::BoundSettings settings{questions.method, questions.sides, confidence};
  if (weibayes)
    return weibayesReport(data, *questions.fixedShape, xo, questions, settings, locationSearched, problem);
  std::optional<stats::LocationScaleLikelihood> ownLikelihood;
  if (!kept) ownLikelihood.emplace(model, failures, suspensions);
  const stats::LocationScaleLikelihood& likelihood = kept ? kept->likelihood : *ownLikelihood;
  if (!likelihood.problem().empty()) {
    if (problem) *problem = likelihood.problem();
    return std::nullopt;
  }
  const stats::LocationScaleFit fit = reuse ? known->fit : stats::fitLocationScale(likelihood);
  if (!fit.problem.empty()) {
    if (problem) *problem = fit.problem;
    return std::nullopt;
  }
  const stats::LikelihoodBounds bounds(likelihood, fit, settings);
  MleReport r = mleReport(bounds, questions, fit.parameters + (locationSearched ? 1 : 0),
                          likelihood.units(), stats::benardSteps(failures, suspensions));
  r.xo = xo;
  if (exactFitOnly(distribution) && distribution != FittedDistribution::Exponential)
    r.moments = tableMoments(distribution, r.parameters, xo);
  return r;
}

MleReport mleReport(const stats::LikelihoodBounds& bounds, const MleQuestions& questions, int parameters,
                    double units, const stats::BenardSteps& steps) {
  MleReport r;
  r.parameters = stats::reportedParameters(bounds);
  r.covariance = stats::reportedCovariance(bounds.model(), bounds.fit());
  r.settings = bounds.settings();
  for (double p : questions.lives) r.lives.push_back(stats::lifeAnswer(bounds, p));
  for (double t : questions.times) {
    const std::string problem = stats::timeQuestionProblem(bounds.model(), t);
    if (problem.empty()) r.reliabilities.push_back(stats::reliabilityAnswer(bounds, t));
    else r.problems.push_back("--at=" + sixDigits(t) + ": " + problem);
  }
  r.criteria = stats::informationCriteria(bounds.fit().logLikelihood, parameters, units);
  r.andersonDarling = stats::andersonDarlingAdjusted(bounds.model(), bounds.fit(), steps);
  r.xo = bounds.model().logTime ? bounds.model().location : 0;
  r.iterations = bounds.fit().iterations;
  r.converged = bounds.fit().converged;
  r.mu = bounds.fit().mu;
  r.sigma = bounds.fit().sigma;
  r.parameterCount = parameters;
  r.moments = momentsOf(bounds.model(), bounds.fit());
  return r;
}

}  // namespace velmora
