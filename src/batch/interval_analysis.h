// Inspection data (the start,end,count CSV layout) through the exact fit:
// for each distribution the maximum-likelihood fit of the intervals with its
// bounds, lives and reliabilities, and for the plots the fit on the
// distribution's paper with Turnbull's nonparametric estimate as its points.
// GRAPH, MAXLLHD and the distribution-free bound need exact failure times
// and are left out, the record saying why.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/file_analysis.h"
#include "stats/location_scale_fit.h"
#include "stats/turnbull.h"

namespace velmora {

inline constexpr std::string_view kIntervalDataNote =
    "interval data: GRAPH, MAXLLHD and the distribution-free bound need exact failure times";

// Units of each kind of observation (sums of the counts).
struct IntervalCounts {
  double units = 0, exact = 0, leftCensored = 0, intervals = 0, rightCensored = 0;
  double failures() const { return exact + leftCensored + intervals; }
};
IntervalCounts intervalCounts(std::span<const stats::Observation> observations);

struct IntervalAnalysis {
  stats::LocationScaleModel model;
  IntervalCounts counts;
  // The fit; its problem (or the likelihood's) says why there is none.
  stats::LocationScaleFit fit;
  std::string problem;
};

// The model of a distribution at location xo (Weibayes with a fixed shape).
stats::LocationScaleModel intervalModel(Distribution distribution, double xo,
                                        std::optional<double> fixedShape);

// The analysis of one distribution: the fit, the record's exact-fit fields
// and text, and the plot's sample (Turnbull's points below F = 1, above
// the location) and fit.
DistributionAnalysis analyseIntervals(std::span<const stats::Observation> observations,
                                      const stats::TurnbullEstimate& turnbull,
                                      const AnalysisOptions& formDerived, const AnalyzeOptions& options);

// Analyses the file at file.path when it is in the interval layout (its
// first row a start,end header), into file's analyses or its error; false,
// with file untouched, when it is not, so that the value,state,count reader
// takes it.
bool analyzeIntervalFile(FileAnalysis& file, const AnalyzeOptions& options,
                         const std::vector<AnalysisOptions>& perDistribution);

}  // namespace velmora
