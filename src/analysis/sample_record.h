// The record of one sample: for each distribution of a request, the
// screens' analysis (the location answer as the prompt takes it, GRAPH,
// MAXLLHD and the percentile bound), the exact maximum-likelihood fit at the
// same location with its bounds, lives, reliabilities and measures of fit,
// and what the plots read. The writers of report/ and the Python module
// read these records; nothing here prints.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_request.h"
#include "analysis/analysis_result.h"
#include "analysis/exact_fit_report.h"
#include "analysis/fitted_distribution.h"
#include "model/program_state.h"
#include "platform/status.h"
#include "stats/turnbull.h"

namespace velmora {

struct IntervalAnalysis;
struct IntervalData;

struct DistributionRecord {
  FittedDistribution fitted = FittedDistribution::Weibull;
  // The screens' distribution; for Exponential, which has no screen
  // analysis, `result` holds the counts alone.
  Distribution distribution = Distribution::Weibull;
  AnalysisOptions options;  // as the options form derives them
  AnalysisResult result;
  std::string locationAnswer;     // shown after "xo=" (Weibull, Lognormal)
  bool locationSearched = false;  // the location came from the search
  // The sample holds more values than the screens' analysis takes
  // (kMaxReadItems): the record holds the exact fit alone, as for the
  // families without screens.
  bool screensLeftOut = false;
  // What the request asked for and did not get (a location the prompt
  // takes as 0); empty when none.
  std::string note;
  // The exact fit with its bounds and answers: one fit serves every field.
  // Nothing for pre-ranked points, for a stopped screen analysis without a
  // fit, and where the fit has none (`mleProblem` says why).
  std::optional<MleReport> mleReport;
  std::string mleProblem;
  // Beside a searched location, the exact fit at xo = 0, for the table of
  // several distributions.
  std::optional<MleReport> mleAtZero;
  // The ranked sample with the plot points of this fit (with plots only),
  // and what the plots read of the fit.
  Sample sample;
  FitResults fit;
  // The options the plots take where they differ from `options` (interval
  // data: the fit's line through Turnbull's points, no bands).
  std::optional<AnalysisOptions> plotOptions;
  // Inspection data (interval_analysis.h): its counts and fit; nothing for
  // exact data.
  std::shared_ptr<const IntervalAnalysis> interval;
  // Whether the plots of this record were written (set by whoever draws
  // them); ok when they were, or were not asked for.
  Status plotStatus;
};

struct SampleRecord {
  std::string path;  // the sample's name: its file's path as given
  // The group of the file's rows the record is of (analyze --by); empty for
  // the whole file.
  std::string group;
  // The data's name in titles: the file's base name in the menu's 8
  // characters, code page 437.
  std::string title;
  // Why the sample could not be read; ok when it was.
  Status status;
  // What reading noticed in data it still read (numbers that a comma joins,
  // as a decimal comma writes them): messages naming the file and line.
  std::vector<std::string> readWarnings;
  AnalysisRequest request;
  std::vector<DistributionRecord> analyses;  // in request.distributions order
  // Inspection data: Turnbull's nonparametric estimate of F, the same for
  // every distribution; nothing for exact data.
  std::shared_ptr<const stats::TurnbullEstimate> nonparametric;
};

// The options derived for a fitted distribution (Exponential takes the
// Weibull's).
AnalysisOptions fittedOptions(const AnalysisRequest& request, FittedDistribution d);

// The options a sample is read and ranked with: the censoring options, the
// same for every distribution asked for.
AnalysisOptions readingOptions(const AnalysisRequest& request);

// The record of a ranked sample named `path` (its values as written kept in
// sample.writtenValues for the exact fit); without a sample, records that
// hold `readStatus`, why it could not be read. `known`: an exact fit already
// made of the sample's values as written, which its distribution's exact
// fit at location 0 takes instead of fitting again.
SampleRecord analyzeSample(const std::string& path, const std::optional<Sample>& sample,
                           const Status& readStatus, const AnalysisRequest& request,
                           const KnownExactFit* known = nullptr);
// The same of a sample handed over: one beyond the screens gives up its
// values as written once the exact fit has taken them.
SampleRecord analyzeSample(const std::string& path, std::optional<Sample>&& sample, const Status& readStatus,
                           const AnalysisRequest& request, const KnownExactFit* known = nullptr);

// The record of inspection data named `path`.
SampleRecord analyzeIntervals(const std::string& path, const IntervalData& data,
                              const AnalysisRequest& request);

// The failures and suspensions the exact fit takes: the values as the file
// writes them, where the sample holds them and ranking changed none of them
// (no right-censoring, no units added); else the ranked singles.
struct ExactData {
  std::vector<double> failures, suspensions;
  bool asWritten = false;  // the values as written, not the ranked singles
};
ExactData exactData(const Sample& sample, const AnalysisOptions& options);

// Whether a record's analysis ran to its end: ok, or why not (the sample's
// reading, a stopped analysis, no exact fit where it is the whole analysis).
Status analysisStatus(const SampleRecord& sample, const DistributionRecord& record);
// The same, and then whether its plots were written.
Status recordStatus(const SampleRecord& sample, const DistributionRecord& record);

// Why a family without screens has no GRAPH, MAXLLHD or percentile bound.
std::string exactFitOnlyNote(FittedDistribution d);

// Whether the record holds the exact fit alone: a family without screens,
// or a sample too large for them.
bool holdsExactFitOnly(const DistributionRecord& record);
// Why such a record has no GRAPH, MAXLLHD or percentile bound.
std::string exactFitOnlyNote(const DistributionRecord& record);

// The record's note: what the request asked for and did not get, and for
// interval data and Exponential what was left out; empty when none.
std::string recordNote(const DistributionRecord& record);

// The location the exact fit holds, and the parameters it counts for the
// criteria: two (one for Exponential and Weibayes), and the location when
// the search chose it.
int mleParameterCount(const DistributionRecord& record);

}  // namespace velmora
