#include "analysis/analysis_request.h"

#include <algorithm>
#include <cstdio>

#include "platform/number_format.h"

namespace velmora {
namespace {

std::string questionsProblem(const MleQuestions& questions, bool weibullOnly, bool exactFitAvailable) {
  if (questions.fixedShape && !weibullOnly)
    return "--shape fixes the Weibull shape: it needs --dist=weibull";
  const bool asked = questions.boundsAsked || !questions.lives.empty() || !questions.times.empty() ||
                     questions.fixedShape.has_value();
  if (asked && !exactFitAvailable)
    return "--bounds, --life, --at and --shape need the exact fit, which pre-ranked points do not have";
  return "";
}

std::string timesProblem(const MleQuestions& questions, double knownLocation) {
  for (double t : questions.times) {
    if (!(t > knownLocation)) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", t);
      return std::string("--at=") + text + ": a time at or below the location";
    }
  }
  return "";
}

}  // namespace

std::string requestProblem(AnalysisRequest& r) {
  const bool preRanked = r.choices.mode == AnalysisMode::PreRanked;
  // The families without screens are the exact fit alone, which pre-ranked
  // points do not have.
  if (preRanked) {
    if (r.distributions.size() == 1 && exactFitOnly(r.distributions.front()))
      return "--dist=" + std::string(stats::distributionEntry(r.distributions.front()).optionName) +
             " needs the exact fit, which pre-ranked points do not have";
    std::erase_if(r.distributions, exactFitOnly);
  }
  const std::string questions = questionsProblem(
      r.questions, r.distributions == std::vector{FittedDistribution::Weibull}, !preRanked);
  if (!questions.empty()) return questions;
  const bool logTime = r.distributions != std::vector{FittedDistribution::Normal};
  if (logTime && r.location != LocationChoice::Search) {
    const double xo = r.location == LocationChoice::Value ? numericValue(r.locationAnswer) : 0;
    return timesProblem(r.questions, xo);
  }
  return "";
}

}  // namespace velmora
