// The result screens as lines of text, made from an analysis record: what the
// interactive program prints on its text screen and what the batch command
// prints. A line keeps the items as BASIC's PRINT writes them (text, numbers,
// the jump to the next 14-column zone), so that the screen can wrap it as the
// program always has; screenRows gives the rows an 80-column screen shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_result.h"

namespace velmora {

struct AnalysisOptions;

struct LinePiece {
  enum class Kind {
    Text,    // printed as it stands, wrapping at the screen's edge
    Number,  // a number's text: starts a new row when it does not fit on this one
    Zone,    // to the start of the next 14-column print zone
  };
  Kind kind = Kind::Text;
  std::string text;     // code page 437
  bool bright = false;  // bright white on black instead of the usual white
};

// One line; the end of a line is a line break.
struct ResultLine {
  // What the line is for a reader: a result, the warning of the location
  // search, or the prompt with its answer.
  enum class Role { Result, Warning, Prompt };
  std::vector<LinePiece> pieces;
  Role role = Role::Result;

  ResultLine& text(std::string_view t, bool bright = false);
  ResultLine& number(float value, bool bright = false);
  ResultLine& zone();
};

using ResultLines = std::vector<ResultLine>;

// The question between the two steps of Weibull and Lognormal.
inline constexpr std::string_view kLocationPrompt =
    "What, in your judgement, is the location parameter? xo=";

// The lines before the location prompt: the header and, for Weibull and
// Lognormal, the location table, the suggested location and the warning;
// when the analysis stopped there, its notice. The screen is cleared
// before them.
ResultLines searchLines(const AnalysisResult& result);

// The lines after the location prompt (after the header for Normal): the
// GRAPH and MAXLLHD lines and the percentile line, or the notice where the
// analysis stopped. None when it stopped before them.
ResultLines fitLines(const AnalysisResult& result, const AnalysisOptions& options);

// The whole result screen: the search lines, the location prompt with the
// answer as typed (when the screen asks for one), then the fit lines.
ResultLines resultLines(const AnalysisResult& result, const AnalysisOptions& options,
                        std::string_view locationAnswer);

// The percentile line of a fit: the bound and the estimate, or the note in
// the bound's place, or the notice of an estimate out of range.
ResultLine percentileLine(const AnalysisOptions& options, const PercentileResult& result);

// The rows that the lines fill on a screen `columns` wide, from the first to
// the last that holds text, in UTF-8 without trailing blanks.
std::vector<std::string> screenRows(const ResultLines& lines, int columns = 80);

// The result lines alone (no warning, no prompt), each on one line however
// long, in UTF-8 without trailing blanks and without empty lines at the end.
std::vector<std::string> resultTexts(const ResultLines& lines);

}  // namespace velmora
