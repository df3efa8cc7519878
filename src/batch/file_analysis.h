// One data file through the engine as the interactive program takes it:
// read as the direct path reads it (or as pre-ranked points, or from CSV
// rows), ranked, and analysed for each distribution asked for, with the
// location answer of the command line; the result screen's lines made from
// the record; and the exact maximum-likelihood fit at the same location
// beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_result.h"
#include "batch/analyze_options.h"
#include "batch/fitted_distribution.h"
#include "batch/mle_report.h"
#include "input/sample_reader.h"
#include "model/program_state.h"
#include "stats/exact_mle.h"

namespace velmora {

struct IntervalAnalysis;

struct DistributionAnalysis {
  FittedDistribution fitted = FittedDistribution::Weibull;
  // The screens' distribution; for Exponential, which has no screen
  // analysis, the fields up to `mle` stay empty.
  Distribution distribution = Distribution::Weibull;
  AnalysisOptions options;  // as the options form derives them
  AnalysisResult result;
  std::string locationAnswer;     // shown after "xo=" (Weibull, Lognormal)
  bool locationSearched = false;  // the location came from the search
  // What the command line asked for and did not get (a location the prompt
  // takes as 0); empty when none.
  std::string note;
  // The exact fit; nothing for pre-ranked points, nor for a stopped
  // analysis where it has no fit either.
  std::optional<ExactMle> mle;
  // The exact fit's parameters with their bounds, the answers the command
  // line asked for and the fit statistics; nothing where there is no exact
  // fit. For Exponential the only fit, and `mleProblem` why it is missing.
  std::optional<MleReport> mleReport;
  std::string mleProblem;
  // Beside a searched location, the exact fit at xo = 0, for the table of
  // several distributions.
  std::optional<MleReport> mleAtZero;
  // The result screen's rows up to its last printed one, UTF-8, without
  // trailing blanks.
  std::vector<std::string> screenLines;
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
};

struct FileAnalysis {
  std::string path;
  // The data's name in titles: the file's base name in the menu's 8
  // characters, code page 437.
  std::string title;
  // Why the file was not loaded; empty when it was.
  std::string error;
  std::vector<DistributionAnalysis> analyses;  // in options.distributions order
};

FileAnalysis analyzeFile(const std::string& path, const AnalyzeOptions& options);

// The sample of a data file (read as the file menu's number plus 100 reads
// it, or as pre-ranked points) or of a CSV file, ranked, with the options'
// units not in the file; nothing, with the message in `error`, when it
// cannot be read or analysed. A file holding more than the read limit is
// refused.
std::optional<Sample> readSample(const std::string& path, const AnalysisOptions& options,
                                 std::string& error);

// The same for a data file's text held in memory (a value list, or points
// with pre-ranked options), its messages naming it `name`.
std::optional<Sample> readSampleText(std::string_view text, const std::string& name,
                                     const AnalysisOptions& options, std::string& error);

// The options derived for a fitted distribution (Exponential takes the
// Weibull's).
AnalysisOptions fittedOptions(const AnalyzeOptions& options, FittedDistribution d);

// The options a file is read with: the censoring options, the same for every
// distribution asked for.
AnalysisOptions readingOptions(const AnalyzeOptions& options);

// The analyses of a sample already read, as analyzeFile gives them for the
// file at `path`; with no sample, records of `error` for each distribution.
FileAnalysis analyzeSample(const std::string& path, const std::optional<Sample>& sample,
                           const std::string& error, const AnalyzeOptions& options);

// The analyses of inspection data held in memory as the text of a
// start,end,count CSV file named `name`, as analyzeFile gives them for such
// a file.
FileAnalysis analyzeIntervalText(std::string_view csvText, const std::string& name, const AnalyzeOptions& options);

// A bad-data message as batch gives it: the path, then what is wrong.
std::string badDataMessage(const std::string& path, const BadData& bad);

// Whether a record's analysis ran to its end; else the reason.
std::optional<std::string> analysisError(const FileAnalysis& file, const DistributionAnalysis& analysis);

// The record's note: what the command line asked for and did not get, and
// for interval data and Exponential what was left out; empty when none.
std::string recordNote(const DistributionAnalysis& analysis);

// Parameters of the exact fit: two (one for Exponential), and the location
// when the search chose it.
int mleParameterCount(const DistributionAnalysis& analysis);

}  // namespace velmora
