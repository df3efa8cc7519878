// What an analysis is asked: the distributions to fit, the options form's
// choices, how the location is chosen and the exact fit's questions, as
// typed values. The batch command builds one from its command line, the
// Python module from its keywords; the engine reads nothing else.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fitted_distribution.h"
#include "analysis/percentile_rank_cache.h"
#include "model/option_choices.h"
#include "stats/likelihood_bounds.h"

namespace velmora {

// How the location parameter of Weibull, Lognormal and Exponential is chosen.
enum class LocationChoice {
  Empty,   // an empty answer at the location prompt: 0
  Value,   // the answer typed
  Search,  // the location of largest cc, the one the screen suggests
};

// The exact fit's bounds and questions.
struct MleQuestions {
  // Whether bounds were asked for by name (a request asking for bounds
  // where there is no exact fit is refused).
  bool boundsAsked = false;
  stats::BoundMethod method = stats::BoundMethod::Fisher;
  stats::BoundSides sides = stats::BoundSides::Two;
  std::vector<double> lives;  // percentages failed, B10 = 10
  std::vector<double> times;
  std::optional<double> fixedShape;  // Weibayes
};

struct AnalysisRequest {
  // The distributions fitted, in output order.
  std::vector<FittedDistribution> distributions = {FittedDistribution::Weibull};
  // The options form's choices; the distribution is each of `distributions`
  // with a screen analysis in turn.
  OptionChoices choices;
  LocationChoice location = LocationChoice::Empty;
  // The answer typed at the location prompt, for LocationChoice::Value: the
  // screens read it as the prompt reads a typed text.
  std::string locationAnswer;
  MleQuestions questions;
  // The percentile bound's ranks shared by the samples of one run (a batch
  // of many files); none: each sample searches its own. The same answers
  // either way.
  std::shared_ptr<const PercentileRankCache> percentileRanks;
};

// Whether the request's parts fit together: --shape only with Weibull alone,
// bounds and questions only where there is an exact fit (not for pre-ranked
// points, which also leave Exponential out), no time at or below a location
// known before the fit. Empty when they do; else the message, in the
// command line's words, which the Python keywords share.
std::string requestProblem(AnalysisRequest& request);

}  // namespace velmora
