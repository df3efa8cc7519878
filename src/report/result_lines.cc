#include "report/result_lines.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "analysis/analysis_notices.h"
#include "model/program_state.h"
#include "platform/cp437.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

// Printed in the place of a number that has no value, with the blanks that
// a number has around it.
constexpr std::string_view kUndefined = " undefined ";
// The banner of the warning starts in column 16.
constexpr std::string_view kBannerIndent = "               ";
constexpr int kZoneWidth = 14;

ResultLine& numberOrUndefined(ResultLine& line, const std::optional<float>& value) {
  return value ? line.number(*value) : line.text(kUndefined);
}

ResultLine noticeLine(std::string_view message) { return ResultLine().text(message); }

// "N observed data, n failed data, N - n suspended data - <name>".
ResultLine header(const AnalysisResult& result) {
  ResultLine line;
  line.number(result.observed).text(" observed data, ").number(result.failed).text(" failed data, ");
  line.number(result.suspended()).text(" suspended data - ").text(distributionName(result.distribution));
  return line;
}

// The bright-white warning that the location parameter needs physical
// reasoning, four lines.
void addLocationWarning(ResultLines& lines) {
  const size_t first = lines.size();
  lines.push_back(ResultLine().text(kBannerIndent).text("* * * *   WARNING   * * * *", true));
  lines.push_back(
      ResultLine().text("The location parameter should not be based solely on fitting data", true));
  lines.push_back(
      ResultLine().text("but should be based on physical reasoning independent of the data", true));
  lines.push_back(ResultLine().text(kBannerIndent, true).text("* * * * * * * * * * * * * *", true));
  for (size_t i = first; i < lines.size(); ++i) lines[i].role = ResultLine::Role::Warning;
}

// The location table, the suggested location with its cc and the warning.
void addLocationSearch(ResultLines& lines, const LocationGrid& grid) {
  lines.push_back(ResultLine().text(" xo             cc"));
  for (int k = 0; k < kLocationSteps; ++k) {
    ResultLine row;
    row.number(grid.xo[k]).zone();
    lines.push_back(std::move(numberOrUndefined(row, grid.cc[k])));
  }
  if (grid.bestK == 0) return;
  ResultLine best;
  best.text("xo= ").number(grid.suggestion).text("  has cc= ");
  lines.push_back(std::move(numberOrUndefined(best, grid.suggestionCc)));
  addLocationWarning(lines);
}

// The line before a MAXLLHD fit's own: its notice when it broke down, the
// convergence failure when it did not settle. False when it has no lines.
bool addMaxLikelihoodStart(ResultLines& lines, const MaxLikelihoodFit& mle) {
  switch (mle.status) {
    case MaxLikelihoodStatus::NotRun: return false;
    case MaxLikelihoodStatus::Failed:
      lines.push_back(noticeLine(notice::kMaxLikelihoodFailed));
      return false;
    default:
      if (!mle.converged) {
        lines.push_back(ResultLine()
                            .text("convergence failure at")
                            .number(static_cast<float>(mle.passes))
                            .text("iterations"));
      }
      return true;
  }
}

ResultLine weibullFit(std::string_view method, const FitValues& fit) {
  ResultLine line;
  line.text("xo= ").number(fit.xo).text(method).text("  shape= ").number(fit.shape);
  line.text("  scale(=x.63)= ").number(fit.scale);
  return line;
}

// "  xmean= ", the mean, "  sigx= ", the spread, "  covx= ", the quotient.
ResultLine& weibullMoments(ResultLine& line, const FitMoments& m) {
  line.text("  xmean= ").number(m.xmean).text("  sigx= ").number(m.sigx).text("  covx= ");
  return numberOrUndefined(line, m.covx);
}

void addWeibullLines(ResultLines& lines, const AnalysisResult& result) {
  const GraphFit& graph = *result.graph;
  lines.push_back(std::move(weibullFit("by GRAPH", graph).text("  cc= ").number(graph.cc)));
  if (graph.moments) {
    ResultLine moments;
    lines.push_back(std::move(weibullMoments(moments, *graph.moments)));
  } else {
    lines.push_back(noticeLine(graph.momentsNote));
  }

  const MaxLikelihoodFit& mle = result.maxllhd;
  if (!addMaxLikelihoodStart(lines, mle)) return;
  lines.push_back(weibullFit("by MAXLLHD", mle));
  if (mle.moments) {
    ResultLine moments;
    moments.text(pictureNumber("  x.## =", mle.moments->meanFraction));
    lines.push_back(std::move(weibullMoments(moments, *mle.moments)));
  } else {
    lines.push_back(noticeLine(mle.momentsNote));
  }
}

void addNormalLines(ResultLines& lines, const AnalysisResult& result) {
  const GraphFit& graph = *result.graph;
  ResultLine g;
  g.text("by GRAPH  xmean= ").number(graph.moments->xmean).text(" sigx= ").number(graph.moments->sigx);
  g.text(" covx= ");
  numberOrUndefined(g, graph.moments->covx).text(" cc= ").number(graph.cc);
  lines.push_back(std::move(g));

  const MaxLikelihoodFit& mle = result.maxllhd;
  if (!addMaxLikelihoodStart(lines, mle)) return;
  ResultLine m;
  m.text("by MAXLLHD  x.50 = xmean= ")
      .number(mle.moments->xmean)
      .text("  sigx= ")
      .number(mle.moments->sigx);
  m.text("  covx= ");
  lines.push_back(std::move(numberOrUndefined(m, mle.moments->covx)));
}

ResultLine logLine(std::string_view method, const FitValues& fit) {
  ResultLine line;
  line.text("xo= ").number(fit.xo).text(method).text("  (ln x-xo)mean= ").number(fit.lnMean);
  line.text("  sig(ln x-xo)= ").number(fit.lnSigma);
  return line;
}

// meanLabel, the mean, " sigx= ", the spread, "  covx= ", the quotient.
ResultLine& logMoments(ResultLine& line, std::string_view meanLabel, const FitMoments& m) {
  line.text(meanLabel).number(m.xmean).text(" sigx= ").number(m.sigx).text("  covx= ");
  return numberOrUndefined(line, m.covx);
}

void addLognormalLines(ResultLines& lines, const AnalysisResult& result) {
  const GraphFit& graph = *result.graph;
  lines.push_back(logLine("by GRAPH", graph));
  if (graph.moments) {
    ResultLine moments;
    logMoments(moments, "  xmean= ", *graph.moments).text("  cc= ").number(graph.cc);
    lines.push_back(std::move(moments));
  } else {
    lines.push_back(noticeLine(graph.momentsNote));
  }

  const MaxLikelihoodFit& mle = result.maxllhd;
  if (!addMaxLikelihoodStart(lines, mle)) return;
  lines.push_back(logLine("by MAXLLHD", mle));
  if (mle.moments) {
    ResultLine moments;
    moments.text(pictureNumber("  x.## =", mle.moments->meanFraction));
    lines.push_back(std::move(logMoments(moments, " xmean= ", *mle.moments)));
  } else {
    lines.push_back(noticeLine(mle.momentsNote));
  }
}

}  // namespace

ResultLine& ResultLine::text(std::string_view t, bool bright) {
  pieces.push_back(LinePiece{LinePiece::Kind::Text, std::string(t), bright});
  return *this;
}

ResultLine& ResultLine::number(float value, bool bright) {
  pieces.push_back(LinePiece{LinePiece::Kind::Number, generalNumber(value), bright});
  return *this;
}

ResultLine& ResultLine::zone() {
  pieces.push_back(LinePiece{LinePiece::Kind::Zone, {}, false});
  return *this;
}

ResultLines searchLines(const AnalysisResult& result) {
  ResultLines lines{header(result)};
  if (result.stopped() && result.stopPhase == AnalysisPhase::SampleChecks) {
    lines.push_back(noticeLine(result.stop));
    return lines;
  }
  if (!result.location) {
    if (result.stopped() && result.stopPhase == AnalysisPhase::LocationSearch)
      lines.push_back(noticeLine(result.stop));
    return lines;
  }
  addLocationSearch(lines, *result.location);
  if (result.stopped() && result.stopPhase == AnalysisPhase::LocationSearch)
    lines.push_back(noticeLine(result.stop));
  return lines;
}

ResultLines fitLines(const AnalysisResult& result, const AnalysisOptions& options) {
  ResultLines lines;
  const bool normal = result.distribution == Distribution::Normal;
  // Nothing follows a stop before the fits.
  if (result.stopped() && result.stopPhase != AnalysisPhase::GraphFit) return lines;
  if (!normal && !result.asksLocation()) return lines;
  if (normal) lines.emplace_back();
  if (result.stopped()) {
    lines.push_back(noticeLine(result.stop));
    return lines;
  }
  if (!result.graph) return lines;
  switch (result.distribution) {
    case Distribution::Normal: addNormalLines(lines, result); break;
    case Distribution::Lognormal: addLognormalLines(lines, result); break;
    case Distribution::Weibull: addWeibullLines(lines, result); break;
  }
  if (result.percentile) lines.push_back(percentileLine(options, *result.percentile));
  if (normal) lines.emplace_back();
  return lines;
}

ResultLines resultLines(const AnalysisResult& result, const AnalysisOptions& options,
                        std::string_view locationAnswer) {
  ResultLines lines = searchLines(result);
  if (result.asksLocation()) {
    lines.push_back(ResultLine().text(kLocationPrompt).text(locationAnswer));
    lines.back().role = ResultLine::Role::Prompt;
  }
  for (ResultLine& line : fitLines(result, options)) lines.push_back(std::move(line));
  return lines;
}

ResultLine percentileLine(const AnalysisOptions& options, const PercentileResult& result) {
  if (!result.estimateInRange) return noticeLine(notice::kEstimateOutOfRange);
  const std::string& label = options.percentileLabel;
  ResultLine line;
  switch (result.kind) {
    case BoundKind::Interpolated:
    case BoundKind::FractionalRank:
      line.text(label)
          .text(pictureNumber("[##% CR] = ", options.confidencePct))
          .number(result.bound)
          .zone();
      break;
    case BoundKind::LackData:
    case BoundKind::LargerSampleNeeded:
      line.text(percentileNote(result)).text(label).text(pictureNumber("[##% CR]", options.confidencePct));
      break;
  }
  line.text(label).text("[50% CR] = ").number(result.estimate);
  return line;
}

namespace {

// The rows of the lines (only the result lines when resultsOnly) on a
// screen `columns` wide: a text runs on into the next row, a number that
// does not fit goes to the next row whole, a zone moves to the next
// 14-column zone.
std::vector<std::string> rowsOf(const ResultLines& lines, int columns, bool resultsOnly) {
  std::vector<std::string> rows(1);
  int col = 1;
  auto lineFeed = [&] {
    rows.emplace_back();
    col = 1;
  };
  // The text, as much of it in each row as the row takes.
  auto put = [&](std::string_view text) {
    while (!text.empty()) {
      if (col > columns) lineFeed();
      // At least one character a row, as on a screen narrower than one.
      const size_t room = static_cast<size_t>(std::max(columns - col + 1, 1));
      const size_t n = std::min(room, text.size());
      rows.back().append(text.data(), n);
      col += static_cast<int>(n);
      text.remove_prefix(n);
    }
  };
  for (const ResultLine& line : lines) {
    if (resultsOnly && line.role != ResultLine::Role::Result) continue;
    for (const LinePiece& piece : line.pieces) {
      switch (piece.kind) {
        case LinePiece::Kind::Number:
          if (col > 1 && col - 1 + static_cast<int>(piece.text.size()) > columns) lineFeed();
          [[fallthrough]];
        case LinePiece::Kind::Text:
          put(piece.text);
          break;
        case LinePiece::Kind::Zone: {
          const int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
          if (col > columns || next > columns) {
            lineFeed();
          } else {
            rows.back().append(static_cast<size_t>(next - col), ' ');
            col = next;
          }
          break;
        }
      }
    }
    lineFeed();
  }
  for (std::string& row : rows) {
    row.erase(row.find_last_not_of(' ') + 1);
    row = cp437ToUtf8(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace

std::vector<std::string> screenRows(const ResultLines& lines, int columns) {
  return rowsOf(lines, columns, false);
}

std::vector<std::string> resultTexts(const ResultLines& lines) {
  return rowsOf(lines, std::numeric_limits<int>::max(), true);
}

}  // namespace velmora
