#include "analysis/exact_fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stats/weibayes.h"

namespace velmora {
namespace {

// Six significant digits, as a reader compares them with other tools.
std::string g6(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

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
  ExactMle m;
  m.xo = model.logTime ? model.location : 0;
  m.mu = fit.mu;
  m.sigma = fit.sigma;
  m.shape = 1 / fit.sigma;
  m.scale = std::exp(fit.mu) + m.xo;
  const LifeScale scale{
      model.family == stats::Family::Normal ? StandardFamily::Normal : StandardFamily::SmallestExtremeValue,
      model.logTime};
  return exactMoments(scale, m);
}

}  // namespace

stats::LocationScaleModel exactFitModel(FittedDistribution distribution, double xo,
                                        std::optional<double> fixedShape) {
  switch (distribution) {
    case FittedDistribution::Normal: return stats::normalModel();
    case FittedDistribution::Lognormal: return stats::lognormalModel(xo);
    case FittedDistribution::Exponential: return stats::exponentialModel(xo);
    case FittedDistribution::Weibull: break;
  }
  return fixedShape ? stats::weibayesModel(*fixedShape, xo) : stats::weibullModel(xo);
}

stats::LocationScaleFit exactFitAlone(std::span<const double> failures, std::span<const double> suspensions,
                                      FittedDistribution distribution, double xo) {
  const std::vector<stats::Observation> data = inTimeOrder(failures, suspensions);
  const stats::LocationScaleLikelihood likelihood(exactFitModel(distribution, xo, std::nullopt), data);
  if (!likelihood.problem().empty()) {
    stats::LocationScaleFit none;
    none.problem = likelihood.problem();
    return none;
  }
  return stats::fitLocationScale(likelihood);
}

KnownExactFit knownExactFit(std::span<const double> failures, std::span<const double> suspensions,
                            FittedDistribution distribution) {
  std::vector<stats::Observation> data = inTimeOrder(failures, suspensions);
  stats::LocationScaleLikelihood likelihood(exactFitModel(distribution, 0, std::nullopt), data);
  KnownExactFit known{distribution, {}, nullptr};
  if (!likelihood.problem().empty()) known.fit.problem = likelihood.problem();
  else known.fit = stats::fitLocationScale(likelihood);
  known.inputs =
      std::make_shared<const ExactFitInputs>(ExactFitInputs{std::move(data), std::move(likelihood)});
  return known;
}

bool mleQuestionsAsked(const MleQuestions& q) {
  return q.boundsAsked || !q.lives.empty() || !q.times.empty() || q.fixedShape.has_value();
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

std::optional<MleReport> exactFitReport(std::span<const double> failures,
                                        std::span<const double> suspensions,
                                        FittedDistribution distribution, double xo,
                                        const MleQuestions& questions, double confidence,
                                        bool locationSearched, std::string* problem,
                                        const KnownExactFit* known) {
  // The same model and data as exactFitAlone's at 0 without a fixed shape.
  const bool reuse = known && known->distribution == distribution && xo == 0 && !questions.fixedShape;
  const ExactFitInputs* kept = reuse ? known->inputs.get() : nullptr;
  std::vector<stats::Observation> made;
  if (!kept) made = inTimeOrder(failures, suspensions);
  const std::vector<stats::Observation>& data = kept ? kept->data : made;
  const bool weibayes = distribution == FittedDistribution::Weibull && questions.fixedShape;
  const stats::LocationScaleModel model = exactFitModel(distribution, xo, questions.fixedShape);
  const stats::BoundSettings settings{questions.method, questions.sides, confidence};
  // The chi-square bound is one-sided at C; two-sided it takes (1 + C) / 2.
  const double weibayesLevel = settings.sides == stats::BoundSides::Two ? (1 + confidence) / 2 : confidence;
  std::optional<stats::LocationScaleLikelihood> ownLikelihood;
  if (!kept) ownLikelihood.emplace(model, data);
  const stats::LocationScaleLikelihood& likelihood = kept ? kept->likelihood : *ownLikelihood;
  if (!likelihood.problem().empty()) {
    if (problem) *problem = likelihood.problem();
    return std::nullopt;
  }
  const stats::LocationScaleFit fit = reuse ? known->fit : stats::fitLocationScale(likelihood);
  if (!fit.problem.empty()) {
    if (problem) *problem = fit.problem;
    if (!weibayes || likelihood.failures() > 0) return std::nullopt;
    // No failure: the Weibayes scale with r = 1 and its chi-square bound.
    const stats::WeibayesEstimate w = stats::weibayes(data, *questions.fixedShape, xo, weibayesLevel);
    if (!w.problem.empty()) return std::nullopt;
    MleReport r;
    r.xo = xo;
    r.parameters = {{"scale", {w.scale, NAN, w.lowerScale, INFINITY, ""}}};
    r.mu = std::log(w.scale - xo);
    r.sigma = 1 / *questions.fixedShape;
    r.parameterCount = 1;
    r.settings = settings;
    r.criteria = {NAN, NAN, NAN, NAN};
    r.andersonDarling = NAN;
    r.problems.push_back(
        "no failure: the scale takes r = 1, its lower bound chi-square with 2 degrees of freedom");
    return r;
  }
  const stats::LikelihoodBounds bounds(likelihood, fit, settings);
  MleReport r = mleReport(bounds, questions, fit.parameters + (locationSearched ? 1 : 0),
                          likelihood.units(), stats::benardSteps(data));
  r.xo = xo;
  if (weibayes && settings.sides != stats::BoundSides::Upper) {
    const stats::WeibayesEstimate w = stats::weibayes(data, *questions.fixedShape, xo, weibayesLevel);
    if (w.problem.empty()) r.parameters.front().value.lower = w.lowerScale;
  }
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
    else r.problems.push_back("--at=" + g6(t) + ": " + problem);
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
