// The command line of `velmora analyze FILE... [OPTIONS]`: the options form's
// choices as options, derived as the interactive program derives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/fitted_distribution.h"
#include "batch/mle_questions.h"
#include "model/option_choices.h"

namespace velmora {

enum class OutputFormat { Text, Json, Csv };

// How the location parameter of Weibull, Lognormal and Exponential is chosen.
enum class LocationChoice {
  Empty,   // an empty answer at the location prompt: 0
  Value,   // the answer typed
  Search,  // the location of largest cc, the one the screen suggests
};

struct AnalyzeOptions {
  std::vector<std::string> files;
  // The distributions fitted, in output order.
  std::vector<FittedDistribution> distributions = {FittedDistribution::Weibull};
  // The options form's choices; the distribution is each of `distributions`
  // with a screen analysis in turn.
  OptionChoices choices;
  LocationChoice location = LocationChoice::Empty;
  std::string locationAnswer;  // the answer typed, for LocationChoice::Value
  OutputFormat format = OutputFormat::Text;
  std::string plotsDir;  // empty: no plots
  bool force = false;    // plots replace files already there
  int jobs = 0;          // 0: one per core
  // Bounds and questions of the exact fit.
  MleQuestions mle;
  bool help = false;
};

// Parses the arguments after "analyze"; the message of the first bad one.
std::optional<std::string> parseAnalyzeOptions(const std::vector<std::string>& args, AnalyzeOptions& out);

std::string analyzeUsageText();

}  // namespace velmora
