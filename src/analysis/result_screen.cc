#include "analysis/result_screen.h"

#include "analysis/analysis_report.h"
#include "stats/percentile_bound.h"
#include "analysis/sample_checks.h"
#include "model/program_state.h"
#include "platform/number_format.h"
#include "platform/text_screen.h"

namespace velmora {
namespace {

// The location table, the suggested location with its cc and the warning.
void printLocationSearch(TextScreen& text, const LocationGrid& grid) {
  text.print(" xo             cc");
  text.newline();
  for (int k = 0; k < kLocationSteps; ++k) {
    text.printNumber(grid.xo[k]);
    text.nextZone();
    printNumberOrUndefined(text, grid.cc[k]);
    text.newline();
  }
  if (grid.bestK == 0) return;
  text.print("xo= ");
  text.printNumber(grid.suggestion);
  text.print("  has cc= ");
  printNumberOrUndefined(text, grid.suggestionCc);
  text.newline();
  printLocationWarning(text);
}

// The line before a MAXLLHD fit's own: its notice when it broke down, the
// convergence failure when it did not settle. False when it has no lines.
bool printMaxLikelihoodStart(TextScreen& text, const MaxLikelihoodFit& mle) {
  switch (mle.status) {
    case MaxLikelihoodStatus::NotRun: return false;
    case MaxLikelihoodStatus::Failed: printNotice(text, notice::kMaxLikelihoodFailed); return false;
    default:
      if (!mle.converged) printConvergenceFailure(text, mle.passes);
      return true;
  }
}

void printWeibullFit(TextScreen& text, std::string_view method, const FitValues& fit) {
  text.print("xo= ");
  text.printNumber(fit.xo);
  text.print(method);
  text.print("  shape= ");
  text.printNumber(fit.shape);
  text.print("  scale(=x.63)= ");
  text.printNumber(fit.scale);
}

// "  xmean= ", the mean, "  sigx= ", the spread, "  covx= ", the quotient; the line ends.
void printWeibullMoments(TextScreen& text, const FitMoments& m) {
  text.print("  xmean= ");
  text.printNumber(m.xmean);
  text.print("  sigx= ");
  text.printNumber(m.sigx);
  text.print("  covx= ");
  printNumberOrUndefined(text, m.covx);
  text.newline();
}

void printWeibullLines(TextScreen& text, const AnalysisResult& result) {
  const GraphFit& graph = *result.graph;
  printWeibullFit(text, "by GRAPH", graph);
  text.print("  cc= ");
  text.printNumber(graph.cc);
  text.newline();
  if (graph.moments) {
    printWeibullMoments(text, *graph.moments);
  } else {
    printNotice(text, graph.momentsNote);
  }

  const MaxLikelihoodFit& mle = result.maxllhd;
  if (!printMaxLikelihoodStart(text, mle)) return;
  printWeibullFit(text, "by MAXLLHD", mle);
  text.newline();
  if (mle.moments) {
    text.print(pictureNumber("  x.## =", mle.moments->meanFraction));
    printWeibullMoments(text, *mle.moments);
  } else {
    printNotice(text, mle.momentsNote);
  }
}

void printNormalLines(TextScreen& text, const AnalysisResult& result) {
  const GraphFit& graph = *result.graph;
  text.print("by GRAPH  xmean= ");
  text.printNumber(graph.moments->xmean);
  text.print(" sigx= ");
  text.printNumber(graph.moments->sigx);
  text.print(" covx= ");
  printNumberOrUndefined(text, graph.moments->covx);
  text.print(" cc= ");
  text.printNumber(graph.cc);
  text.newline();

  const MaxLikelihoodFit& mle = result.maxllhd;
  if (!printMaxLikelihoodStart(text, mle)) return;
  text.print("by MAXLLHD  x.50 = xmean= ");
  text.printNumber(mle.moments->xmean);
  text.print("  sigx= ");
  text.printNumber(mle.moments->sigx);
  text.print("  covx= ");
  printNumberOrUndefined(text, mle.moments->covx);
  text.newline();
}

void printLogLine(TextScreen& text, std::string_view method, const FitValues& fit) {
  text.print("xo= ");
  text.printNumber(fit.xo);
  text.print(method);
  text.print("  (ln x-xo)mean= ");
  text.printNumber(fit.lnMean);
  text.print("  sig(ln x-xo)= ");
  text.printNumber(fit.lnSigma);
  text.newline();
}

// meanLabel, the mean, " sigx= ", the spread, "  covx= ", the quotient.
void printLogMoments(TextScreen& text, std::string_view meanLabel, const FitMoments& m) {
  text.print(meanLabel);
  text.printNumber(m.xmean);
  text.print(" sigx= ");
  text.printNumber(m.sigx);
  text.print("  covx= ");
  printNumberOrUndefined(text, m.covx);
}

void printLognormalLines(TextScreen& text, const AnalysisResult& result) {
  const GraphFit& graph = *result.graph;
  printLogLine(text, "by GRAPH", graph);
  if (graph.moments) {
    printLogMoments(text, "  xmean= ", *graph.moments);
    text.print("  cc= ");
    text.printNumber(graph.cc);
    text.newline();
  } else {
    printNotice(text, graph.momentsNote);
  }

  const MaxLikelihoodFit& mle = result.maxllhd;
  if (!printMaxLikelihoodStart(text, mle)) return;
  printLogLine(text, "by MAXLLHD", mle);
  if (mle.moments) {
    text.print(pictureNumber("  x.## =", mle.moments->meanFraction));
    printLogMoments(text, " xmean= ", *mle.moments);
    text.newline();
  } else {
    printNotice(text, mle.momentsNote);
  }
}

}  // namespace

void printSearchLines(TextScreen& text, const AnalysisResult& result) {
  printHeader(text, result.observed, result.failed, result.suspended(), distributionName(result.distribution));
  if (result.stopped() && result.stopPhase == AnalysisPhase::SampleChecks) {
    printNotice(text, result.stop);
    return;
  }
  if (!result.location) return;
  printLocationSearch(text, *result.location);
  if (result.stopped() && result.stopPhase == AnalysisPhase::LocationSearch) {
    printNotice(text, result.stop);
  }
}

void printFitLines(TextScreen& text, const AnalysisResult& result, const AnalysisOptions& options) {
  const bool normal = result.distribution == Distribution::Normal;
  // Nothing follows a stop before the fits.
  if (result.stopped() && result.stopPhase != AnalysisPhase::GraphFit) return;
  if (!normal && !result.asksLocation()) return;
  if (normal) text.newline();
  if (result.stopped()) {
    printNotice(text, result.stop);
    return;
  }
  if (!result.graph) return;
  switch (result.distribution) {
    case Distribution::Normal: printNormalLines(text, result); break;
    case Distribution::Lognormal: printLognormalLines(text, result); break;
    default: printWeibullLines(text, result); break;
  }
  if (result.percentile) printPercentileLine(text, options, *result.percentile);
  if (normal) text.newline();
}

void printResultLines(TextScreen& text, const AnalysisResult& result, const AnalysisOptions& options,
                      std::string_view locationAnswer) {
  printSearchLines(text, result);
  if (result.asksLocation()) {
    text.print(kLocationPrompt);
    text.print(locationAnswer);
    text.newline();
  }
  printFitLines(text, result, options);
}

}  // namespace velmora
