// The result screens' lines, printed from an analysis record onto a text
// screen: the interactive screen, or one off the screen that a batch run
// reads back.
#pragma once

#include <string_view>

#include "analysis/analysis_result.h"

namespace velmora {

class TextScreen;
struct AnalysisOptions;

// The question between the two steps of Weibull and Lognormal.
inline constexpr std::string_view kLocationPrompt =
    "What, in your judgement, is the location parameter? xo=";

// Clears the screen and prints the lines before the location prompt: the
// header and, for Weibull and Lognormal, the location table, the suggested
// location and the warning; when the analysis stopped there, its notice.
void printSearchLines(TextScreen& text, const AnalysisResult& result);

// The lines after the location prompt (after the header for Normal): the
// GRAPH and MAXLLHD lines and the percentile line, or the notice where the
// analysis stopped. Prints nothing when it stopped before them.
void printFitLines(TextScreen& text, const AnalysisResult& result, const AnalysisOptions& options);

// The whole result screen up to its last line: the search lines, the
// location prompt with the answer as typed (when the screen asks for one),
// then the fit lines.
void printResultLines(TextScreen& text, const AnalysisResult& result, const AnalysisOptions& options,
                      std::string_view locationAnswer);

}  // namespace velmora
