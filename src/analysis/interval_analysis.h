// Inspection data (the start,end,count CSV layout) through the exact fit:
// for each distribution the maximum-likelihood fit of the intervals with its
// bounds, lives and reliabilities, and for the plots the fit on the
// distribution's paper with Turnbull's nonparametric estimate as its points.
// GRAPH, MAXLLHD and the distribution-free bound need exact failure times
// and are left out, the record saying why.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_request.h"
#include "analysis/exact_fit_report.h"
#include "analysis/fitted_distribution.h"
#include "model/program_state.h"
#include "platform/status.h"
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

// Turnbull masses below this carry no point and no step of the record:
// innermost intervals the estimate left empty.
inline constexpr double kTurnbullEmptyMass = 1e-9;

// Inspection data read: its observations and their nonparametric estimate
// (Turnbull's), which every distribution's record shows and the plots draw.
struct IntervalData {
  Status status;  // why it cannot be analysed; ok when it can
  std::vector<stats::Observation> observations;
  std::shared_ptr<const stats::TurnbullEstimate> turnbull;
};

// The data of observations read (a file named path), with their estimate;
// pre-ranked options are refused.
IntervalData intervalData(std::vector<stats::Observation> observations, const std::string& path,
                          const AnalysisRequest& request);

// The analysis of one distribution.
struct IntervalAnalysis {
  stats::LocationScaleModel model;
  IntervalCounts counts;
  stats::LocationScaleFit fit;
  // Why there is no fit (the likelihood's or the fit's problem); empty when
  // there is one.
  std::string problem;
  // The fit's report.
  std::optional<MleReport> report;
  std::string locationAnswer;
  std::string note;  // what the request asked for and did not get
  // The plots: Turnbull's points below F = 1 above the location, the fit's
  // parameters, and the options they are drawn with (the fit's line between
  // the first and last points, no distribution-free bands).
  Sample plotSample;
  FitResults plotFit;
  AnalysisOptions plotOptions;
};

// The fit of `formDerived`'s distribution at its confidence, with the
// request's location and questions. REQUIRES: data without error.
IntervalAnalysis analyseIntervals(const IntervalData& data, const AnalysisOptions& formDerived,
                                  FittedDistribution fitted, const AnalysisRequest& request);

}  // namespace velmora
