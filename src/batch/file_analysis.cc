#include "batch/file_analysis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "analysis/analysis_engine.h"
#include "batch/batch_files.h"
#include "batch/interval_analysis.h"
#include "input/csv_data.h"
#include "input/sample_reader.h"
#include "model/file_choice.h"
#include "model/option_choices.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/number_format.h"
#include "platform/program_error.h"
#include "ranking/ranking.h"
#include "report/result_lines.h"

namespace velmora {
namespace {

constexpr size_t kMenuNameWidth = 8;

std::string menuTitle(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  std::string title = cp437FileName(stem).value_or(shownPath(stem));
  for (char& c : title)
    if (c == ' ') c = '_';
  title.resize(kMenuNameWidth, ' ');
  return title;
}

// The location for the fits and its answer at the prompt.
float chooseLocation(const AnalysisResult& result, const AnalyzeOptions& options, std::string& answer,
                     std::string& note) {
  if (!result.asksLocation()) return 0;
  const float x1 = result.location->x1;
  switch (options.location) {
    case LocationChoice::Empty: answer.clear(); return 0;
    case LocationChoice::Value: {
      answer = options.locationAnswer;
      const float typed = numericValue(answer);
      const float xo = acceptedLocation(typed, x1);
      // The prompt takes such a location as 0 without a word; batch says so.
      if (xo == 0 && typed != 0) {
        std::string smallest = generalNumber(x1);
        smallest.erase(0, smallest.find_first_not_of(' '));
        smallest.erase(smallest.find_last_not_of(' ') + 1);
        note = "--xo=" + answer +
               (typed < 0 ? " is below 0" : " is not below the smallest value, " + smallest) +
               ": the fits use xo = 0";
      }
      return xo;
    }
    case LocationChoice::Search:
      // The suggestion as the screen shows it, typed at the prompt: the
      // same run by hand gives the same lines.
      answer = generalNumber(result.location->suggestion);
      answer.erase(0, answer.find_first_not_of(' '));
      answer.erase(answer.find_last_not_of(' ') + 1);
      return acceptedLocation(numericValue(answer), x1);
  }
  return 0;
}

// The failures and suspensions the exact fit takes: the values as the file
// writes them, where the sample holds them and ranking changed none of them
// (no right-censoring, no units added); else the ranked singles.
struct ExactData {
  std::vector<double> failures, suspensions;
};

ExactData exactData(const Sample& sample, const AnalysisOptions& options) {
  ExactData data;
  const bool asWritten = !sample.writtenValues.empty() && options.rightCensor == 0 &&
                         options.rightCensorFrac == 1 &&
                         sample.writtenValues.size() == sample.dataValues.size();
  if (asWritten) {
    for (double v : sample.writtenValues)
      (v < 0 ? data.suspensions : data.failures).push_back(std::fabs(v));
    std::sort(data.failures.begin(), data.failures.end());
    return data;
  }
  const size_t n = static_cast<size_t>(sample.pointCount);
  for (size_t j = 0; j < n && j < sample.pointValues.size(); ++j)
    data.failures.push_back(sample.pointValues[j]);
  for (float v : sample.dataValues)
    if (v < 0) data.suspensions.push_back(-static_cast<double>(v));
  return data;
}

ExactMle exactFit(const ExactData& data, Distribution distribution, float xo) {
  return exactMaxLikelihood(lifeScale(distribution), data.failures, data.suspensions, xo);
}

// The exact fit's report at the analysis's location, and beside a searched
// one the fit at 0 for the table of several distributions.
void addExactReports(DistributionAnalysis& a, const ExactData& v, double xo,
                     const AnalyzeOptions& options) {
  const double confidence = a.options.confidencePct / 100.0;
  a.mleReport = exactFitReport(v.failures, v.suspensions, a.fitted, xo, options.mle, confidence,
                               a.locationSearched, &a.mleProblem);
  if (a.locationSearched && options.distributions.size() > 1) {
    MleQuestions plain = options.mle;
    plain.lives.clear();
    plain.times.clear();
    a.mleAtZero = exactFitReport(v.failures, v.suspensions, a.fitted, 0, plain, confidence, false);
  }
}

// Exponential has no screen analysis: the exact fit alone, at the location
// the command line gives or the Exponential's own estimate of it.
DistributionAnalysis analyseExponential(const Sample& ranked, const AnalysisOptions& formDerived,
                                        const AnalyzeOptions& options) {
  DistributionAnalysis a;
  a.fitted = FittedDistribution::Exponential;
  a.options = formDerived;
  a.sample = ranked;
  a.result.observed = ranked.sampleSize;
  a.result.failed = ranked.pointCount;
  if (formDerived.analysisMode == AnalysisMode::PreRanked) {
    a.mleProblem = "pre-ranked points have no exact fit";
    return a;
  }
  const ExactData v = exactData(ranked, formDerived);
  double xo = 0;
  if (options.location == LocationChoice::Value) {
    a.locationAnswer = options.locationAnswer;
    const double typed = numericValue(options.locationAnswer);
    const double first =
        v.failures.empty() ? INFINITY : *std::min_element(v.failures.begin(), v.failures.end());
    if (typed < 0 || !(typed < first)) {
      char smallest[32];
      std::snprintf(smallest, sizeof smallest, "%.7g", first);
      a.note = "--xo=" + options.locationAnswer +
               (typed < 0 ? " is below 0" : std::string(" is not below the first failure, ") + smallest) +
               ": the fit uses xo = 0";
    } else {
      xo = typed;
    }
  } else if (options.location == LocationChoice::Search) {
    if (const std::optional<double> found = exponentialLocation(v.failures, v.suspensions)) {
      xo = *found;
      a.locationSearched = true;
    } else {
      a.note = "--xo=search needs two failures for Exponential: the fit uses xo = 0";
    }
  }
  a.result.xo = static_cast<float>(xo);
  addExactReports(a, v, xo, options);
  return a;
}

DistributionAnalysis analyse(const Sample& ranked, const AnalysisOptions& formDerived,
                             const AnalyzeOptions& options) {
  DistributionAnalysis a;
  a.fitted = fittedDistribution(formDerived.distribution);
  a.distribution = formDerived.distribution;
  a.options = formDerived;
  a.sample = ranked;
  a.result = startAnalysis(a.sample, a.options);
  const float xo = chooseLocation(a.result, options, a.locationAnswer, a.note);
  a.locationSearched = a.result.asksLocation() && options.location == LocationChoice::Search;
  fitAtLocation(a.result, a.sample, a.options, xo);

  // Only the text form prints the result screen's lines.
  if (options.format == OutputFormat::Text)
    a.screenLines = resultTexts(resultLines(a.result, a.options, a.locationAnswer));

  a.fit = plotFitResults(a.result);
  // The plot points are filled where a plot is drawn (batch_plots).
  // The exact fit stands on its own: where the single-precision analysis
  // stopped it is reported all the same when it has a fit.
  if (a.options.analysisMode != AnalysisMode::PreRanked) {
    const ExactData data = exactData(a.sample, a.options);
    ExactMle mle = exactFit(data, a.distribution, a.result.xo);
    if (!a.result.stopped() || mle.problem.empty()) {
      a.mle = std::move(mle);
      addExactReports(a, data, a.result.xo, options);
    }
  }
  return a;
}

// A distribution of a file that could not be read.
DistributionAnalysis unanalysed(const AnalysisOptions& o, FittedDistribution fitted) {
  DistributionAnalysis a;
  a.fitted = fitted;
  a.distribution = o.distribution;
  a.options = o;
  a.result.distribution = o.distribution;
  return a;
}

// Inspection data: the record's counts and exact fit from the interval
// analysis, no screen fits.
DistributionAnalysis intervalAnalysis(const IntervalFile& file, const AnalysisOptions& o,
                                      FittedDistribution d, const AnalyzeOptions& options) {
  auto ia = std::make_shared<IntervalAnalysis>(analyseIntervals(file, o, d, options));
  DistributionAnalysis a = unanalysed(o, d);
  a.result.observed = static_cast<float>(ia->counts.units);
  a.result.failed = static_cast<float>(ia->counts.failures());
  a.locationAnswer = ia->locationAnswer;
  a.note = ia->note;
  a.mle = ia->mle;
  a.mleReport = ia->report;
  a.screenLines = ia->screenLines;
  a.sample = ia->plotSample;
  a.fit = ia->plotFit;
  if (ia->problem.empty()) a.plotOptions = ia->plotOptions;
  a.interval = std::move(ia);
  return a;
}

}  // namespace

std::optional<std::string> analysisError(const FileAnalysis& file, const DistributionAnalysis& analysis) {
  if (!file.error.empty()) return file.error;
  if (analysis.result.stopped()) return std::string(analysis.result.stop);
  if (analysis.interval && !analysis.interval->problem.empty())
    return "no exact fit: " + analysis.interval->problem;
  // Exponential's exact fit is its whole analysis.
  if (!analysis.interval && analysis.fitted == FittedDistribution::Exponential && !analysis.mleReport)
    return analysis.mleProblem.empty() ? std::string("no exact fit") : analysis.mleProblem;
  return std::nullopt;
}

std::string recordNote(const DistributionAnalysis& analysis) {
  if (!analysis.interval) return analysis.note;
  return analysis.note.empty() ? std::string(kIntervalDataNote)
                               : std::string(kIntervalDataNote) + "; " + analysis.note;
}

int mleParameterCount(const DistributionAnalysis& analysis) {
  if (analysis.interval) return analysis.interval->fit.parameters;
  return (analysis.fitted == FittedDistribution::Exponential ? 1 : 2) + (analysis.locationSearched ? 1 : 0);
}

std::string badDataMessage(const std::string& path, const BadData& bad) {
  const std::string& detail = bad.detail();
  return path + (bad.overLimit() ? "" : detail.starts_with(" ") ? ":" : ": ") + detail;
}

namespace {

// The ranked sample of a value list, with the values as written (in file
// order) for the exact fit.
Sample rankedValueSample(std::vector<float> values, std::vector<double> written, const std::string& path,
                         const AnalysisOptions& options) {
  if (valueListIsEmpty(values.size(), options)) throw BadData(path, " holds no value");
  Sample sample = valueListSample(std::move(values), options);
  rankSample(sample, options.rightCensor, options.rightCensorFrac);
  // The units not in the file are suspended at the censor value.
  written.resize(sample.dataValues.size(), -static_cast<double>(options.censorValue));
  sample.writtenValues = std::move(written);
  return sample;
}

// The ranked sample of a value list or of pre-ranked points read from file.
Sample sampleOf(InputFile& file, const std::string& path, const AnalysisOptions& options) {
  // A file over the limit is refused, not cut.
  const ReadLimit limit{kMaxReadItems, true};
  if (options.analysisMode == AnalysisMode::PreRanked)
    return preRankedSample(
        readPreRankedPoints(file, path, options.rightCensor, options.rightCensorFrac, limit));
  std::vector<double> written;
  std::vector<float> values = readValueList(file, path, limit, &written);
  return rankedValueSample(std::move(values), std::move(written), path, options);
}

}  // namespace

std::optional<Sample> readSample(const std::string& path, const AnalysisOptions& options,
                                 std::string& error) {
  std::string why;
  try {
    if (isCsvFileName(path)) {
      if (options.analysisMode == AnalysisMode::PreRanked) {
        error = path + ": a CSV file holds observations, not pre-ranked points";
        return std::nullopt;
      }
      const std::optional<CsvSample> read = readCsvFile(path, kMaxReadItems, why);
      if (!read) {
        error = "cannot read " + path + ": " + why;
        return std::nullopt;
      }
      const CsvSample& rows = *read;
      if (!rows.error.empty()) {
        error = rows.error;
        return std::nullopt;
      }
      // Each value as a data file would hold it, in the row's own digits.
      std::vector<float> values;
      std::vector<double> written;
      values.reserve(rows.values.size());
      for (size_t i = 0; i < rows.values.size(); ++i) {
        const std::string text = (rows.values[i] < 0 ? "-" : "") + rows.texts[i];
        values.push_back(numericValue(text));
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        written.push_back(value);
      }
      return rankedValueSample(std::move(values), std::move(written), path, options);
    }
    const std::unique_ptr<InputFile> file = openHostFile(path, 0, why);
    if (!file) {
      error = "cannot read " + path + ": " + why;
      return std::nullopt;
    }
    return sampleOf(*file, path, options);
  } catch (const BadData& bad) {
    error = badDataMessage(path, bad);
  } catch (const ProgramError&) {
    error = "cannot read " + path;
  }
  return std::nullopt;
}

std::optional<Sample> readSampleText(std::string_view text, const std::string& name,
                                     const AnalysisOptions& options, std::string& error) {
  try {
    MemoryInputFile file{std::string(text)};
    return sampleOf(file, name, options);
  } catch (const BadData& bad) {
    error = badDataMessage(name, bad);
  }
  return std::nullopt;
}

AnalysisOptions fittedOptions(const AnalyzeOptions& options, FittedDistribution d) {
  OptionChoices choices = options.choices;
  // Exponential takes the Weibull's derived options: its censoring and
  // confidence are the same.
  choices.distribution = screenDistribution(d).value_or(Distribution::Weibull);
  return deriveOptions(choices);
}

AnalysisOptions readingOptions(const AnalyzeOptions& options) {
  return fittedOptions(options, options.distributions.front());
}

FileAnalysis analyzeSample(const std::string& path, const std::optional<Sample>& sample,
                           const std::string& error, const AnalyzeOptions& options) {
  FileAnalysis file;
  file.path = path;
  file.title = menuTitle(path);
  file.error = sample ? "" : error;
  for (FittedDistribution d : options.distributions) {
    const AnalysisOptions o = fittedOptions(options, d);
    if (!sample) {
      file.analyses.push_back(unanalysed(o, d));
    } else if (d == FittedDistribution::Exponential) {
      file.analyses.push_back(analyseExponential(*sample, o, options));
    } else {
      file.analyses.push_back(analyse(*sample, o, options));
    }
  }
  return file;
}

namespace {

// The analyses of inspection data already read.
FileAnalysis intervalFileAnalysis(const std::string& path, const IntervalFile& intervals,
                                  const AnalyzeOptions& options) {
  FileAnalysis file;
  file.path = path;
  file.title = menuTitle(path);
  file.error = intervals.error;
  for (FittedDistribution d : options.distributions) {
    const AnalysisOptions o = fittedOptions(options, d);
    file.analyses.push_back(file.error.empty() ? intervalAnalysis(intervals, o, d, options)
                                               : unanalysed(o, d));
  }
  return file;
}

}  // namespace

FileAnalysis analyzeIntervalText(std::string_view csvText, const std::string& name,
                                 const AnalyzeOptions& options) {
  IntervalFile intervals = intervalFileOf(readIntervalCsv(csvText, name), name, options);
  if (!intervals.intervalLayout) {
    intervals.intervalLayout = true;
    intervals.error = name + ": no start,end,count header";
  }
  return intervalFileAnalysis(name, intervals, options);
}

FileAnalysis analyzeFile(const std::string& path, const AnalyzeOptions& options) {
  if (isCsvFileName(path)) {
    if (IntervalFile intervals = readIntervalFile(path, options); intervals.intervalLayout)
      return intervalFileAnalysis(path, intervals, options);
  }
  std::string error;
  // The censoring options are the same for every distribution.
  const std::optional<Sample> sample = readSample(path, readingOptions(options), error);
  return analyzeSample(path, sample, error, options);
}

}  // namespace velmora
