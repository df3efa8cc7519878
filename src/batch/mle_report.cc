#include "batch/mle_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stats/weibayes.h"

namespace velmora {
namespace {

const char* methodName(stats::BoundMethod m) { return m == stats::BoundMethod::Fisher ? "fisher" : "lr"; }

const char* sidesName(stats::BoundSides s) {
  switch (s) {
    case stats::BoundSides::Two: return "two";
    case stats::BoundSides::Lower: return "lower";
    case stats::BoundSides::Upper: return "upper";
  }
  return "two";
}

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

}  // namespace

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
                                        bool locationSearched, std::string* problem) {
  const std::vector<stats::Observation> data = inTimeOrder(failures, suspensions);
  using enum FittedDistribution;
  const bool weibayes = distribution == Weibull && questions.fixedShape;
  const stats::LocationScaleModel model = distribution == Normal        ? stats::normalModel()
                                          : distribution == Lognormal   ? stats::lognormalModel(xo)
                                          : distribution == Exponential ? stats::exponentialModel(xo)
                                          : weibayes ? stats::weibayesModel(*questions.fixedShape, xo)
                                                     : stats::weibullModel(xo);
  const stats::BoundSettings settings{questions.method, questions.sides, confidence};
  // The chi-square bound is one-sided at C; two-sided it takes (1 + C) / 2.
  const double weibayesLevel = settings.sides == stats::BoundSides::Two ? (1 + confidence) / 2 : confidence;
  const stats::LocationScaleLikelihood likelihood(model, data);
  if (!likelihood.problem().empty()) {
    if (problem) *problem = likelihood.problem();
    return std::nullopt;
  }
  const stats::LocationScaleFit fit = stats::fitLocationScale(likelihood);
  if (!fit.problem.empty()) {
    if (problem) *problem = fit.problem;
    if (!weibayes || likelihood.failures() > 0) return std::nullopt;
    // No failure: the Weibayes scale with r = 1 and its chi-square bound.
    const stats::WeibayesEstimate w = stats::weibayes(data, *questions.fixedShape, xo, weibayesLevel);
    if (!w.problem.empty()) return std::nullopt;
    MleReport r;
    r.xo = xo;
    r.parameters = {{"scale", {w.scale, NAN, w.lowerScale, INFINITY, ""}}};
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
  r.iterations = fit.iterations;
  r.converged = fit.converged;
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
  return r;
}

void addMleReport(JsonValue& mle, const MleReport& r) {
  auto number = [](double v) { return JsonValue::number(v); };
  JsonValue parameters = JsonValue::object();
  for (const auto& p : r.parameters) {
    parameters.set(p.name, JsonValue::object()
                               .set("estimate", number(p.value.estimate))
                               .set("se", number(p.value.se))
                               .set("lower", number(p.value.lower))
                               .set("upper", number(p.value.upper)));
  }
  mle.set("parameters", parameters);
  JsonValue names = JsonValue::array(), matrix = JsonValue::array();
  for (const auto& n : r.covariance.names) names.push(n);
  for (const auto& row : r.covariance.matrix) {
    JsonValue line = JsonValue::array();
    for (double v : row) line.push(number(v));
    matrix.push(line);
  }
  mle.set("covariance", JsonValue::object().set("names", names).set("matrix", matrix));
  mle.set("bounds", JsonValue::object()
                        .set("method", methodName(r.settings.method))
                        .set("confidence", number(r.settings.confidence))
                        .set("sides", sidesName(r.settings.sides)));
  JsonValue lives = JsonValue::array();
  for (const auto& l : r.lives)
    lives.push(JsonValue::object()
                   .set("p", number(l.percent))
                   .set("estimate", number(l.estimate))
                   .set("lower", number(l.lower))
                   .set("upper", number(l.upper)));
  mle.set("life", lives);
  JsonValue reliabilities = JsonValue::array();
  for (const auto& a : r.reliabilities)
    reliabilities.push(JsonValue::object()
                           .set("t", number(a.t))
                           .set("R", number(a.reliability))
                           .set("F", number(a.unreliability))
                           .set("lower", number(a.lower))
                           .set("upper", number(a.upper)));
  mle.set("reliability", reliabilities);
  mle.set("fit", JsonValue::object()
                     .set("aicc", number(r.criteria.aicc))
                     .set("bic", number(r.criteria.bic))
                     .set("andersonDarling", number(r.andersonDarling)));
}

std::vector<std::string> mleTextBlock(const MleReport& r) {
  std::vector<std::string> lines;
  const std::string sides = r.settings.sides == stats::BoundSides::Two
                                ? "two-sided"
                                : std::string(sidesName(r.settings.sides)) + " bound";
  lines.push_back(
      "Exact maximum-likelihood fit (" + g6(100 * r.settings.confidence) + " % " + sides + ", " +
      (r.settings.method == stats::BoundMethod::Fisher ? "Fisher matrix" : "likelihood ratio") + ")");
  for (const auto& p : r.parameters)
    lines.push_back("  " + p.name + " = " + g6(p.value.estimate) + "  se " + g6(p.value.se) + "  [" +
                    g6(p.value.lower) + ", " + g6(p.value.upper) + "]");
  for (const auto& l : r.lives)
    lines.push_back("  B" + g6(l.percent) + " life = " + g6(l.estimate) + "  [" + g6(l.lower) + ", " +
                    g6(l.upper) + "]");
  for (const auto& a : r.reliabilities)
    lines.push_back("  R(" + g6(a.t) + ") = " + g6(a.reliability) + "  [" + g6(a.lower) + ", " +
                    g6(a.upper) + "]  F = " + g6(a.unreliability));
  for (const auto& p : r.problems) lines.push_back("  " + p);
  lines.push_back("  logLik " + g6(r.criteria.logLikelihood) + "  AICc " + g6(r.criteria.aicc) + "  BIC " +
                  g6(r.criteria.bic) + "  AD* " +
                  (std::isnan(r.andersonDarling) ? std::string("-") : g6(r.andersonDarling)));
  return lines;
}

}  // namespace velmora
