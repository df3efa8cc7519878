// The command line of `velmora analyze FILE... [OPTIONS]`: the options form's
// choices as options, kept as the texts the form's fields would hold so that
// the options derive exactly as in the interactive program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/mle_questions.h"

namespace velmora {

enum class OutputFormat { Text, Json, Csv };

// How the location parameter of Weibull and Lognormal is chosen.
enum class LocationChoice {
  Empty,   // an empty answer at the location prompt: 0
  Value,   // the answer typed
  Search,  // the location of largest cc, the one the screen suggests
};

struct AnalyzeOptions {
  std::vector<std::string> files;
  // Distribution codes in output order (1 Normal, 2 Lognormal, 3 Weibull).
  std::vector<int16_t> distCodes = {3};
  // The options form's field texts 2 to 7 (confidence, percentile, units
  // not in the file, their censor value, right-censor value, percentile at
  // right-censor).
  std::string confidenceField = "75";
  std::string percentileField = "05";
  std::string extraField = "0";
  std::string censorField = "0";
  std::string rightCensorField = "0";
  std::string rightCensorPctField = "00";
  bool preRanked = false;
  LocationChoice location = LocationChoice::Empty;
  std::string locationAnswer;  // the answer typed, for LocationChoice::Value
  OutputFormat format = OutputFormat::Text;
  std::string plotsDir;  // empty: no plots
  int jobs = 0;          // 0: one per core
  // Bounds and questions of the exact fit.
  MleQuestions mle;
  bool help = false;
};

// Parses the arguments after "analyze"; the message of the first bad one.
std::optional<std::string> parseAnalyzeOptions(const std::vector<std::string>& args, AnalyzeOptions& out);

std::string analyzeUsageText();

}  // namespace velmora
