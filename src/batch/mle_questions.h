// The exact fit's questions on the analyze command line: --bounds=fisher|lr,
// --sides=two|lower|upper, --life=P[,P...], --at=T[,T...], --shape=B
// (Weibayes), each parsed from its value with the message of a bad one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stats/likelihood_bounds.h"

namespace velmora {

struct MleQuestions {
  // Whether --bounds or --sides was given (a command line asking for bounds
  // where there is no exact fit is refused).
  bool boundsAsked = false;
  stats::BoundMethod method = stats::BoundMethod::Fisher;
  stats::BoundSides sides = stats::BoundSides::Two;
  std::vector<double> lives;  // percentages failed, B10 = 10
  std::vector<double> times;
  std::optional<double> fixedShape;
};

// Takes one option (its name without "--" and its value) into `out`.
// Nothing when the name is not one of these options; else the message of a
// bad value, or an empty string when it was taken.
std::optional<std::string> takeMleQuestion(const std::string& name, const std::string& value,
                                           MleQuestions& out);

// The command line's questions against what it analyses: --shape only with
// Weibull alone, bounds and questions only where there is an exact fit
// (not for pre-ranked points). Empty when they fit together.
std::string mleQuestionsProblem(const MleQuestions& questions, bool weibullOnly, bool exactFitAvailable);

// A time of --at at or below a location known before the fit (the answer
// given, or 0), for the Weibull and Lognormal fits; empty when none is.
std::string mleTimesProblem(const MleQuestions& questions, double knownLocation);

}  // namespace velmora
