#include "batch/file_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "analysis/analysis_engine.h"
#include "batch/batch_files.h"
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

// The ranked sample's failures and suspended units, as positive magnitudes.
struct LifeValues {
  std::vector<double> failures, suspensions;
};

LifeValues lifeValues(const Sample& sample) {
  LifeValues v;
  const size_t n = static_cast<size_t>(sample.pointCount);
  for (size_t j = 0; j < n && j < sample.pointValues.size(); ++j)
    v.failures.push_back(sample.pointValues[j]);
  for (float x : sample.dataValues)
    if (x < 0) v.suspensions.push_back(-static_cast<double>(x));
  return v;
}

ExactMle exactFit(const LifeValues& v, Distribution distribution, float xo) {
  return exactMaxLikelihood(lifeScale(distribution), v.failures, v.suspensions, xo);
}

// The exact fit's report at the analysis's location, and beside a searched
// one the fit at 0 for the table of several distributions.
void addExactReports(DistributionAnalysis& a, const LifeValues& v, double xo,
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
  const LifeValues v = lifeValues(ranked);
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
  a.fitted = formDerived.distribution == Distribution::Normal      ? FittedDistribution::Normal
             : formDerived.distribution == Distribution::Lognormal ? FittedDistribution::Lognormal
                                                                   : FittedDistribution::Weibull;
  a.distribution = formDerived.distribution;
  a.options = formDerived;
  a.sample = ranked;
  a.result = startAnalysis(a.sample, a.options);
  const float xo = chooseLocation(a.result, options, a.locationAnswer, a.note);
  a.locationSearched = a.result.asksLocation() && options.location == LocationChoice::Search;
  fitAtLocation(a.result, a.sample, a.options, xo);

  a.screenLines = resultTexts(resultLines(a.result, a.options, a.locationAnswer));

  a.fit = plotFitResults(a.result);
  if (!a.result.stopped()) fillPlotPoints(a.sample, a.distribution, a.result.xo);
  // The exact fit stands on its own: where the single-precision analysis
  // stopped it is reported all the same when it has a fit.
  if (a.options.analysisMode != AnalysisMode::PreRanked) {
    const LifeValues v = lifeValues(a.sample);
    ExactMle mle = exactFit(v, a.distribution, a.result.xo);
    if (!a.result.stopped() || mle.problem.empty()) {
      a.mle = std::move(mle);
      addExactReports(a, v, a.result.xo, options);
    }
  }
  return a;
}

}  // namespace

std::optional<std::string> analysisError(const FileAnalysis& file, const DistributionAnalysis& analysis) {
  if (!file.error.empty()) return file.error;
  if (analysis.result.stopped()) return std::string(analysis.result.stop);
  // Exponential's exact fit is its whole analysis.
  if (analysis.fitted == FittedDistribution::Exponential && !analysis.mleReport)
    return analysis.mleProblem.empty() ? std::string("no exact fit") : analysis.mleProblem;
  return std::nullopt;
}

int mleParameterCount(const DistributionAnalysis& analysis) {
  return (analysis.fitted == FittedDistribution::Exponential ? 1 : 2) + (analysis.locationSearched ? 1 : 0);
}

std::optional<Sample> readSample(const std::string& path, const AnalysisOptions& options, std::string& error) {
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
      values.reserve(rows.values.size());
      for (size_t i = 0; i < rows.values.size(); ++i)
        values.push_back(numericValue((rows.values[i] < 0 ? "-" : "") + rows.texts[i]));
      if (valueListIsEmpty(values.size(), options)) throw BadData(path, " holds no value");
      Sample sample = valueListSample(std::move(values), options);
      rankSample(sample, options.rightCensor, options.rightCensorFrac);
      return sample;
    }
    const std::unique_ptr<InputFile> file = openHostFile(path, 0, why);
    if (!file) {
      error = "cannot read " + path + ": " + why;
      return std::nullopt;
    }
    // A file over the limit is refused, not cut.
    const ReadLimit limit{kMaxReadItems, true};
    if (options.analysisMode == AnalysisMode::PreRanked)
      return preRankedSample(readPreRankedPoints(*file, path, options.rightCensor, options.rightCensorFrac, limit));
    std::vector<float> values = readValueList(*file, path, limit);
    if (valueListIsEmpty(values.size(), options)) throw BadData(path, " holds no value");
    Sample sample = valueListSample(std::move(values), options);
    rankSample(sample, options.rightCensor, options.rightCensorFrac);
    return sample;
  } catch (const BadData& bad) {
    const std::string& detail = bad.detail();
    error = path + (bad.overLimit() ? "" : detail.starts_with(" ") ? ":" : ": ") + detail;
  } catch (const ProgramError&) {
    error = "cannot read " + path;
  }
  return std::nullopt;
}

FileAnalysis analyzeFile(const std::string& path, const AnalyzeOptions& options) {
  FileAnalysis file;
  file.path = path;
  file.title = menuTitle(path);

  std::vector<AnalysisOptions> perDistribution;
  for (FittedDistribution d : options.distributions) {
    OptionChoices choices = options.choices;
    // Exponential takes the Weibull's derived options: its censoring and
    // confidence are the same.
    choices.distribution = screenDistribution(d).value_or(Distribution::Weibull);
    perDistribution.push_back(deriveOptions(choices));
  }
  // The censoring options are the same for every distribution.
  const std::optional<Sample> sample = readSample(path, perDistribution.front(), file.error);
  for (size_t i = 0; i < perDistribution.size(); ++i) {
    const AnalysisOptions& o = perDistribution[i];
    const FittedDistribution d = options.distributions[i];
    if (sample) {
      file.analyses.push_back(d == FittedDistribution::Exponential ? analyseExponential(*sample, o, options)
                                                                   : analyse(*sample, o, options));
      file.analyses.back().fitted = d;
    } else {
      DistributionAnalysis a;
      a.fitted = d;
      a.distribution = o.distribution;
      a.options = o;
      a.result.distribution = o.distribution;
      file.analyses.push_back(std::move(a));
    }
  }
  return file;
}

}  // namespace velmora
