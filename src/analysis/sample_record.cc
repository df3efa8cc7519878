#include "analysis/sample_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "analysis/analysis_engine.h"
#include "analysis/interval_analysis.h"
#include "model/file_choice.h"
#include "model/option_choices.h"
#include "platform/file_system.h"
#include "platform/number_format.h"
#include "stats/sort_times.h"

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
float chooseLocation(const AnalysisResult& result, const AnalysisRequest& request, std::string& answer,
                     std::string& note) {
  if (!result.asksLocation()) return 0;
  const float x1 = result.location->x1;
  switch (request.location) {
    case LocationChoice::Empty: answer.clear(); return 0;
    case LocationChoice::Value: {
      answer = request.locationAnswer;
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

}  // namespace

ExactData exactData(const Sample& sample, const AnalysisOptions& options) {
  ExactData data;
  const bool asWritten = !sample.writtenValues.empty() && options.rightCensor == 0 &&
                         options.rightCensorFrac == 1 &&
                         sample.writtenValues.size() == sample.dataValues.size();
  if (asWritten) {
    data.asWritten = true;
    const size_t suspended = static_cast<size_t>(
        std::count_if(sample.writtenValues.begin(), sample.writtenValues.end(), [](double v) { return v < 0; }));
    data.suspensions.reserve(suspended);
    data.failures.reserve(sample.writtenValues.size() - suspended);
    for (double v : sample.writtenValues)
      (v < 0 ? data.suspensions : data.failures).push_back(std::fabs(v));
    stats::sortTimes(data.failures);
    return data;
  }
  const size_t n = static_cast<size_t>(sample.pointCount);
  for (size_t j = 0; j < n && j < sample.pointValues.size(); ++j)
    data.failures.push_back(sample.pointValues[j]);
  for (float v : sample.dataValues)
    if (v < 0) data.suspensions.push_back(-static_cast<double>(v));
  return data;
}

namespace {

// The exact fit's report at the analysis's location, and beside a searched
// one the fit at 0 for the table of several distributions.
void addExactReports(DistributionRecord& a, const ExactData& v, double xo, const AnalysisRequest& request,
                     const KnownExactFit* known) {
  const double confidence = a.options.confidencePct / 100.0;
  // A known fit is of the values as written.
  a.mleReport = exactFitReport(v.failures, v.suspensions, a.fitted, xo, request.questions, confidence,
                               a.locationSearched, &a.mleProblem, v.asWritten ? known : nullptr);
  if (a.locationSearched && request.distributions.size() > 1) {
    MleQuestions plain = request.questions;
    plain.lives.clear();
    plain.times.clear();
    a.mleAtZero = exactFitReport(v.failures, v.suspensions, a.fitted, 0, plain, confidence, false);
  }
}

// A family without a screen analysis: the exact fit alone, at the location
// the request gives, or for Exponential its own estimate of it.
DistributionRecord analyseExactOnly(const Sample& ranked, const ExactData& v, const AnalysisOptions& formDerived,
                                    FittedDistribution d, const AnalysisRequest& request, bool beyond) {
  DistributionRecord a;
  a.fitted = d;
  a.options = formDerived;
  a.screensLeftOut = !exactFitOnly(d);
  if (a.screensLeftOut) {
    a.distribution = formDerived.distribution;
    a.result.distribution = formDerived.distribution;
  }
  // No plots are drawn of a sample beyond the screens: the record keeps no
  // copy of it.
  if (!beyond) a.sample = ranked;
  a.result.observed = ranked.sampleSize;
  a.result.failed = ranked.pointCount;
  if (formDerived.analysisMode == AnalysisMode::PreRanked) {
    a.mleProblem = "pre-ranked points have no exact fit";
    return a;
  }
  double xo = 0;
  const bool located = stats::distributionEntry(d).positiveSupport;
  if (!located) {
    // A family on the whole line has no location.
  } else if (request.location == LocationChoice::Value) {
    a.locationAnswer = request.locationAnswer;
    const double typed = numericValue(request.locationAnswer);
    const double first =
        v.failures.empty() ? INFINITY : *std::min_element(v.failures.begin(), v.failures.end());
    if (typed < 0 || !(typed < first)) {
      char smallest[32];
      std::snprintf(smallest, sizeof smallest, "%.7g", first);
      a.note = "--xo=" + request.locationAnswer +
               (typed < 0 ? " is below 0" : std::string(" is not below the first failure, ") + smallest) +
               ": the fit uses xo = 0";
    } else {
      xo = typed;
    }
  } else if (request.location == LocationChoice::Search && a.screensLeftOut) {
    a.note = "--xo=search: the location search is the screens', for at most " +
             std::to_string(kMaxReadItems) + " values; the fit uses xo = 0";
  } else if (request.location == LocationChoice::Search && d != FittedDistribution::Exponential) {
    a.note =
        "--xo=search: the location search is for Weibull, Lognormal and Exponential; the fit uses xo = 0";
  } else if (request.location == LocationChoice::Search) {
    if (const std::optional<double> found = exponentialLocation(v.failures, v.suspensions)) {
      xo = *found;
      a.locationSearched = true;
    } else {
      a.note = "--xo=search needs two failures for Exponential: the fit uses xo = 0";
    }
  }
  a.result.xo = static_cast<float>(xo);
  addExactReports(a, v, xo, request, nullptr);
  return a;
}

// Whether a sample holds more of the file's values than the screens'
// analysis takes (the units the options add aside, as a data file of
// kMaxReadItems values takes them).
bool beyondScreens(const Sample& sample, const AnalysisOptions& options) {
  size_t added = 0;
  if (options.censorValue > 0 && options.extraCount > 0)
    added = static_cast<size_t>(std::max(0L, roundHalfEven(options.extraCount)));
  const size_t values = sample.dataValues.size();
  return values > added && values - added > static_cast<size_t>(kMaxReadItems);
}

// Whether the record's exact fit is Weibayes on exact data: the Weibull
// shape fixed on the command line.
bool weibayesAsked(const AnalysisRequest& request, const DistributionRecord& a) {
  return request.questions.fixedShape && a.fitted == FittedDistribution::Weibull && !a.interval &&
         a.options.analysisMode != AnalysisMode::PreRanked;
}

DistributionRecord analyse(const Sample& ranked, const ExactData& v, const AnalysisOptions& formDerived,
                           const AnalysisRequest& request, const KnownExactFit* known) {
  DistributionRecord a;
  a.fitted = fittedDistribution(formDerived.distribution);
  a.distribution = formDerived.distribution;
  a.options = formDerived;
  a.sample = ranked;
  a.result = startAnalysis(a.sample, a.options);
  const float xo = chooseLocation(a.result, request, a.locationAnswer, a.note);
  a.locationSearched = a.result.asksLocation() && request.location == LocationChoice::Search;
  fitAtLocation(a.result, a.sample, a.options, xo, request.percentileRanks.get());

  a.fit = plotFitResults(a.result);
  // The plot points are filled where a plot is drawn (batch_plots).
  // The exact fit stands on its own: where the single-precision analysis
  // stopped it is reported all the same when it has a fit.
  if (a.options.analysisMode != AnalysisMode::PreRanked) {
    addExactReports(a, v, a.result.xo, request, known);
    // Weibayes is the answer asked for, and holds where the screens stop
    // (most often with no failure at all): the record says what the screens
    // left out. Else a stopped analysis records the exact fit only where it
    // has one.
    if (a.result.stopped() && weibayesAsked(request, a) && a.mleReport)
      a.note = "the screens stop at \"" + std::string(a.result.stop) +
               "\"; the record holds the Weibayes fit alone";
    else if (a.result.stopped() && !weibayesAsked(request, a) && !a.mleReport) a.mleProblem.clear();
  }
  return a;
}

// A distribution of a file that could not be read.
DistributionRecord unanalysed(const AnalysisOptions& o, FittedDistribution fitted) {
  DistributionRecord a;
  a.fitted = fitted;
  a.distribution = o.distribution;
  a.options = o;
  a.result.distribution = o.distribution;
  return a;
}

// Inspection data: the record's counts and exact fit from the interval
// analysis, no screen fits.
DistributionRecord intervalRecord(const IntervalData& data, const AnalysisOptions& o, FittedDistribution d,
                                  const AnalysisRequest& request) {
  auto ia = std::make_shared<IntervalAnalysis>(analyseIntervals(data, o, d, request));
  DistributionRecord a = unanalysed(o, d);
  a.result.observed = static_cast<float>(ia->counts.units);
  a.result.failed = static_cast<float>(ia->counts.failures());
  a.locationAnswer = ia->locationAnswer;
  a.note = ia->note;
  a.mleReport = ia->report;
  a.mleProblem = ia->problem;
  a.sample = ia->plotSample;
  a.fit = ia->plotFit;
  if (ia->problem.empty()) a.plotOptions = ia->plotOptions;
  a.interval = std::move(ia);
  return a;
}

}  // namespace

Status analysisStatus(const SampleRecord& sample, const DistributionRecord& a) {
  if (!sample.status.ok()) return sample.status;
  // With the shape fixed the Weibayes fit is the analysis asked for.
  if (weibayesAsked(sample.request, a))
    return a.mleReport ? Status()
                       : Status::noFit("no Weibayes fit: " +
                                       (a.mleProblem.empty() ? std::string(a.result.stop) : a.mleProblem));
  if (a.result.stopped()) return Status::badData(std::string(a.result.stop));
  if (a.interval && !a.interval->problem.empty())
    return Status::noFit("no exact fit: " + a.interval->problem);
  // The exact fit is the whole analysis of the families without screens.
  if (!a.interval && holdsExactFitOnly(a) && !a.mleReport)
    return Status::noFit(a.mleProblem.empty() ? std::string("no exact fit") : a.mleProblem);
  return {};
}

Status recordStatus(const SampleRecord& sample, const DistributionRecord& a) {
  Status status = analysisStatus(sample, a);
  return status.ok() ? a.plotStatus : status;
}

std::string exactFitOnlyNote(FittedDistribution d) {
  return std::string(fittedName(d)) +
         " has the exact fit only: the screens' GRAPH, MAXLLHD and percentile bound are for Normal, "
         "Lognormal and Weibull";
}

bool holdsExactFitOnly(const DistributionRecord& a) { return exactFitOnly(a.fitted) || a.screensLeftOut; }

std::string exactFitOnlyNote(const DistributionRecord& a) {
  if (!a.screensLeftOut) return exactFitOnlyNote(a.fitted);
  return "the screens' GRAPH, MAXLLHD and percentile bound take at most " + std::to_string(kMaxReadItems) +
         " values: the record holds the exact fit alone";
}

std::string recordNote(const DistributionRecord& a) {
  if (!a.interval) return a.note;
  return a.note.empty() ? std::string(kIntervalDataNote) : std::string(kIntervalDataNote) + "; " + a.note;
}

int mleParameterCount(const DistributionRecord& a) {
  if (a.mleReport) return a.mleReport->parameterCount;
  if (a.interval) return a.interval->fit.parameters;
  return static_cast<int>(stats::distributionEntry(a.fitted).parameters.size()) +
         (a.locationSearched ? 1 : 0);
}

AnalysisOptions fittedOptions(const AnalysisRequest& request, FittedDistribution d) {
  OptionChoices choices = request.choices;
  // The families without screens take the Weibull's derived options: their
  // censoring and confidence are the same.
  choices.distribution = screenDistribution(d).value_or(Distribution::Weibull);
  return deriveOptions(choices);
}

AnalysisOptions readingOptions(const AnalysisRequest& request) {
  return fittedOptions(request, request.distributions.front());
}

namespace {

// The record of a sample whose exact data `v` is already taken from it.
SampleRecord sampleRecord(const std::string& path, const std::optional<Sample>& sample, const ExactData& v,
                          const Status& readStatus, const AnalysisRequest& request,
                          const KnownExactFit* known) {
  SampleRecord file;
  file.path = path;
  file.title = menuTitle(path);
  file.status = sample ? Status() : readStatus;
  file.request = request;
  for (FittedDistribution d : request.distributions) {
    const AnalysisOptions o = fittedOptions(request, d);
    if (!sample) {
      file.analyses.push_back(unanalysed(o, d));
    } else if (const bool beyond = beyondScreens(*sample, o); exactFitOnly(d) || beyond) {
      file.analyses.push_back(analyseExactOnly(*sample, v, o, d, request, beyond));
    } else {
      file.analyses.push_back(analyse(*sample, v, o, request, known));
    }
  }
  return file;
}

// The exact fit's data, the same for every distribution: their censoring
// options are the same. None for pre-ranked points, which have no exact fit.
ExactData sampleExactData(const std::optional<Sample>& sample, const AnalysisRequest& request) {
  const AnalysisOptions o = readingOptions(request);
  if (!sample || o.analysisMode == AnalysisMode::PreRanked) return {};
  return exactData(*sample, o);
}

}  // namespace

SampleRecord analyzeSample(const std::string& path, const std::optional<Sample>& sample,
                           const Status& readStatus, const AnalysisRequest& request,
                           const KnownExactFit* known) {
  return sampleRecord(path, sample, sampleExactData(sample, request), readStatus, request, known);
}

SampleRecord analyzeSample(const std::string& path, std::optional<Sample>&& sample, const Status& readStatus,
                           const AnalysisRequest& request, const KnownExactFit* known) {
  const ExactData v = sampleExactData(sample, request);
  // Beyond the screens the values as written are the exact data's alone:
  // a large sample is not held twice.
  if (sample && v.asWritten && beyondScreens(*sample, readingOptions(request)))
    std::vector<double>().swap(sample->writtenValues);
  return sampleRecord(path, sample, v, readStatus, request, known);
}

SampleRecord analyzeIntervals(const std::string& path, const IntervalData& data,
                              const AnalysisRequest& request) {
  SampleRecord file;
  file.path = path;
  file.title = menuTitle(path);
  file.status = data.status;
  file.request = request;
  if (file.status.ok()) file.nonparametric = data.turnbull;
  for (FittedDistribution d : request.distributions) {
    const AnalysisOptions o = fittedOptions(request, d);
    file.analyses.push_back(file.status.ok() ? intervalRecord(data, o, d, request) : unanalysed(o, d));
  }
  return file;
}

}  // namespace velmora
