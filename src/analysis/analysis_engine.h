// The analyses as functions from a ranked sample and the options to a result
// record, without a screen. Weibull and Lognormal run in two steps, the
// location search and then the fits at the chosen location, so that the
// location prompt can stand between them; Normal needs no location. Each
// numerical phase can also be called on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/analysis_result.h"
#include "analysis/percentile_rank_cache.h"
#include "stats/percentile_bound.h"

namespace velmora {

struct AnalysisOptions;
struct FitResults;
struct Sample;

// Step 1 for options.distribution: the header counts, the sample checks and, for
// Weibull and Lognormal, the location search. The result has stopped when
// the checks fail or no location gives a positive cc; otherwise Weibull and
// Lognormal wait for a location (asksLocation()). REQUIRES: the sample
// ranked (or read as pre-ranked points, options.analysisMode 2).
AnalysisResult startAnalysis(const Sample& sample, const AnalysisOptions& options);

// A location as the prompt accepts it: below 0 or above 0.99999 x1 (x1 the
// smallest magnitude of the sample, location->x1) it becomes 0.
float acceptedLocation(float xo, float x1);

// Step 2: the GRAPH fit at xo (Normal: always 0), the MAXLLHD fit unless the
// points are pre-ranked, and the percentile estimate and bound. xo is used
// as given (see acceptedLocation). Does nothing to a result that has stopped.
// At a location the search has summed, GRAPH takes the search's sums.
// REQUIRES: the sample of step 1.
// The percentile bound's ranks come from `ranks` when given.
void fitAtLocation(AnalysisResult& result, const Sample& sample, const AnalysisOptions& options, float xo,
                   const PercentileRankCache* ranks = nullptr);

// Both steps; xo (ignored by Normal) is first accepted as the prompt
// accepts it.
AnalysisResult analyseSample(const Sample& sample, const AnalysisOptions& options, float xo = 0);

// The phases on their own. The location search is searchLocation
// (location_search.h).

// GRAPH: the sums of the failure points at xo, cc and the line with its
// moments. No fit, with the notice, when the line is undefined or has no
// positive slope (kNoLine) or a Weibull scale leaves the single range
// (kScaleOutOfRange).
struct GraphOutcome {
  std::optional<GraphFit> fit;
  std::string_view problem;
};
GraphOutcome fitGraph(const Sample& sample, Distribution distribution, float xo);

// MAXLLHD with the suspended units, started from the GRAPH fit: the Weibull
// shape iteration, or for Normal and Lognormal the closed form without
// suspended units and Newton-Raphson with them. Never NotRun.
MaxLikelihoodFit fitMaxLikelihood(const Sample& sample, Distribution distribution, const GraphFit& graph);

// The percentile estimate and its lower bound at the options' percentile and
// confidence for the fit's parameters.
PercentileResult estimatePercentile(const Sample& sample, const AnalysisOptions& options,
                                    Distribution distribution, const FitValues& fit,
                                    const PercentileRankCache* ranks = nullptr);

// The probability paper of a fit's parameters, for the percentile bound.
ProbabilityPaper fittedPaper(Distribution distribution, const FitValues& fit);

// The failure points on the probability paper of the distribution at xo
// into sample.plotX and sample.plotY (grown to at least 100 entries), for
// the plots.
void fillPlotPoints(Sample& sample, Distribution distribution, float xo);
// The same from the ordinates an analysis of the sample took
// (AnalysisResult::ordinates), bit for bit.
void fillPlotPoints(Sample& sample, const PaperOrdinates& ordinates, float xo);

// The fit results that the plots read after an analysis: the final fit, the
// location table's cc values and the percentile bound. Zero where the
// analysis stopped before a value.
FitResults plotFitResults(const AnalysisResult& result);

}  // namespace velmora
