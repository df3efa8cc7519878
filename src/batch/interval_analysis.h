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

#include "batch/analyze_options.h"
#include "batch/fitted_distribution.h"
#include "batch/mle_report.h"
#include "input/interval_csv.h"
#include "model/program_state.h"
#include "stats/exact_mle.h"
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

// A file in the interval layout, read, with its nonparametric estimate when
// the command line asks for plots.
struct IntervalFile {
  // False when the file is not in the layout (its first row is not a
  // start,end header) or cannot be opened: the value,state,count reader
  // takes it and says why.
  bool intervalLayout = false;
  std::string error;  // why it cannot be analysed; empty when it can
  std::vector<stats::Observation> observations;
  stats::TurnbullEstimate turnbull;
};
IntervalFile readIntervalFile(const std::string& path, const AnalyzeOptions& options);
// The same for rows already read (a file named path).
IntervalFile intervalFileOf(const IntervalSample& read, const std::string& path, const AnalyzeOptions& options);

// The analysis of one distribution.
struct IntervalAnalysis {
  stats::LocationScaleModel model;
  IntervalCounts counts;
  stats::LocationScaleFit fit;
  // Why there is no fit (the likelihood's or the fit's problem); empty when
  // there is one.
  std::string problem;
  // The fit in the fields of exact data's records, and its report.
  ExactMle mle;
  std::optional<MleReport> report;
  std::string locationAnswer;
  std::string note;  // what the command line asked for and did not get
  std::vector<std::string> screenLines;
  // The plots: Turnbull's points below F = 1 above the location, the fit's
  // parameters, and the options they are drawn with (the fit's line between
  // the first and last points, no distribution-free bands).
  Sample plotSample;
  FitResults plotFit;
  AnalysisOptions plotOptions;
};

// The model of a distribution at location xo (Weibayes with a fixed shape).
stats::LocationScaleModel intervalModel(FittedDistribution distribution, double xo,
                                        std::optional<double> fixedShape);

// The fit of `formDerived`'s distribution at its confidence, with the
// command line's location and questions. REQUIRES: observations and
// turnbull of a file without error.
IntervalAnalysis analyseIntervals(const IntervalFile& file, const AnalysisOptions& formDerived,
                                  FittedDistribution fitted, const AnalyzeOptions& options);

}  // namespace velmora
