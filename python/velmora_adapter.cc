/*
 * Turns the module's options and values into the engine's analysis requests, and the engine's
 * records into one FitRecord per distribution. The fit functions share a path: analysisRequest
 * checks the options, the input is read and analysed, and records wraps the result. Bad options
 * are thrown as AdapterError, while bad data in a fit ends up as a status inside the record. The
 * FitRecords of one sample share its SampleRecord, which the JSON, CSV and plot functions read
 * again later. exactFitOfValues leaves this path: it fits without a full analysis and so gives a
 * record with no sample.
 */
#include "velmora_adapter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <system_error>

#include "analysis/exact_fit_report.h"
#include "analysis/interval_analysis.h"
#include "batch/batch_files.h"
#include "batch/batch_plots.h"
#include "batch/file_analysis.h"
#include "input/csv_data.h"
#include "input/csv_rows.h"
#include "input/interval_csv.h"
#include "input/sample_reader.h"
#include "model/analysis_vocabulary.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/number_format.h"
#include "platform/program_error.h"
#include "report/csv_record.h"
#include "report/json_record.h"
#include "stats/goodness_of_fit.h"
#include "stats/life_data.h"
#include "stats/sort_times.h"

namespace velmora::python {
namespace {

// Longest shortest-digit text of a double, with sign and exponent.
constexpr size_t kNumberTextMax = 32;
// Longest location answer; the prompt's line holds no more.
constexpr size_t kLocationAnswerMax = 24;

// Marked noreturn so that callers can end on it without a return value.
[[noreturn]] void refuseOptions(const std::string& message) {
  throw AdapterError(Status::badOptions(message));
}

// The shortest digits that give back the double (17.88 is "17.88").
std::string shortestText(double v) {
  // Called without a precision, to_chars writes the fewest digits that read back as the same
  // double.
  char buffer[kNumberTextMax];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return "?";
  return std::string(buffer, end);
}

// The families of a distribution's name: a row of the table, or all.
std::vector<FittedDistribution> distributionsOf(const std::string& name) {
  // Lowered first, so "Weibull" and "WEIBULL" find the same row; the message below quotes the name
  // as it was given.
  const std::string v = asciiLower(name);
  if (v == "all") return allFittedDistributions();
  if (const stats::DistributionEntry* row = stats::findDistribution(v)) return {row->id};
  std::string names;
  // The list of names comes from the table, so a new row appears in the message by itself. The
  // final substr drops the last comma and space.
  for (const stats::DistributionEntry& row : stats::distributionTable())
    names += std::string(row.optionName) + ", ";
  refuseOptions("--dist wants " + names.substr(0, names.size() - 2) + " or all, not \"" + name + "\"");
}

// The request the same options of `velmora analyze` would make, with the
// command line's messages for what does not fit together.
AnalysisRequest analysisRequest(const FitOptions& o) {
  // Fields whose option is empty keep the request's defaults.
  AnalysisRequest r;
  r.percentileRanks = o.percentileRanks;
  r.distributions = distributionsOf(o.distribution);
  r.choices.confidencePct = o.confidence;
  r.choices.percentile = o.percentile;
  if (asciiLower(o.xo) == "search") {
    r.location = LocationChoice::Search;
  } else if (!o.xo.empty()) {
    // The answer the location prompt reads as typed.
    if (o.xo.size() > kLocationAnswerMax || !isNumericReply(o.xo) ||
        o.xo.find_first_of(" \t") != std::string::npos)
      refuseOptions("--xo wants 0, search or a number, not \"" + o.xo + "\"");
    // The number stays as text here: the request carries the answer as typed, and this function
    // only checks its form.
    r.location = LocationChoice::Value;
    r.locationAnswer = o.xo;
  }
  MleQuestions& q = r.questions;
  // Naming either the method or the sides counts as asking for bounds. With sides "lower" and no
  // method, boundsAsked is set and the method keeps its default.
  if (!o.bounds.empty()) {
    q.boundsAsked = true;
    if (o.bounds == "fisher") q.method = stats::BoundMethod::Fisher;
    else if (o.bounds == "lr") q.method = stats::BoundMethod::LikelihoodRatio;
    else refuseOptions("--bounds is fisher or lr, not '" + o.bounds + "'");
  }
  if (!o.sides.empty()) {
    q.boundsAsked = true;
    if (o.sides == "two") q.sides = stats::BoundSides::Two;
    else if (o.sides == "lower") q.sides = stats::BoundSides::Lower;
    else if (o.sides == "upper") q.sides = stats::BoundSides::Upper;
    else refuseOptions("--sides is two, lower or upper, not '" + o.sides + "'");
  }
  q.fixedShape = o.shape;
  q.lives = o.lives;
  q.times = o.times;
  // Comes last because it judges the finished request, including options that are valid alone but
  // not together.
  if (std::string problem = requestProblem(r); !problem.empty()) refuseOptions(problem);
  return r;
}

// The ranked sample of values in memory, each value the single a data file
// of its shortest digits reads (so that the records are those of the
// file), the doubles themselves as written; the refusals of such a file,
// with its messages, in `status`.
std::optional<Sample> valueSample(std::span<const double> values, const std::string& name,
                                  const AnalysisOptions& options, Status& status) {
  // BadData does not leave this function: a refusal comes back as an empty optional with the
  // message in status.
  try {
    // A file over the limit is refused whole, before its values are read.
    if (values.size() > kMaxExactUnits)
      throw BadData(
          name,
          " holds more than " + std::to_string(kMaxExactUnits) + " values, the most a sample may hold",
          true);
    std::vector<float> singles;
    singles.reserve(values.size());
    char buffer[kNumberTextMax];
    for (size_t i = 0; i < values.size(); ++i) {  // one conversion per value
      // Good values take this short way and no text is made for them. The digits are written out
      // only for a value that is refused.
      if (const std::optional<float> single = shortestItemSingle(values[i])) {
        singles.push_back(*single);
        continue;
      }
      // Refused: the item's message, from its text.
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, values[i]);
      if (ec != std::errc()) throw BadData(name, " line " + std::to_string(i + 1) + ": not a number");
      // Only the written part of the buffer is changed: 1e+300 becomes 1E+300.
      std::replace(buffer, end, 'e', 'E');  // a data file's exponent
      const std::string text(buffer, static_cast<size_t>(end - buffer));
      if (readItemNumber(text).kind == ItemNumberKind::Overflow)
        throw BadData(name, " line " + std::to_string(i + 1) + ": " + text + " is out of range");
      throw BadData(name, " line " + std::to_string(i + 1) + ": " + quotedItem(text) + " is not a number");
    }
    // Hands over both forms of each value, the singles and the unrounded doubles, in the same
    // order and of the same length.
    return rankedValueSample(std::move(singles), std::vector<double>(values.begin(), values.end()), name,
                             options);
  } catch (const BadData& bad) {
    status = Status::badData(badDataMessage(name, bad));
  }
  return std::nullopt;
}

// The record of a sample in memory named `name`; a sample the loading
// refuses gives a record holding its message, as a file's would.
SampleRecord analyseValues(std::span<const double> values, const std::string& name,
                           const AnalysisRequest& request, const KnownExactFit* known = nullptr) {
  // After a refusal the sample is empty and status says why; analyzeSample takes both and makes
  // the record in either case.
  Status status;
  std::optional<Sample> sample = valueSample(values, name, readingOptions(request), status);
  return analyzeSample(name, std::move(sample), status, request, known);
}

// The observations of interval rows with the CSV reader's refusals, by row
// as a start,end,count file of them numbers its rows (the header is row 1).
IntervalData intervalRows(std::span<const double> lower, std::span<const double> upper,
                          std::span<const double> counts, const std::string& name,
                          const AnalysisRequest& request) {
  // Each row is checked and sorted into one of four kinds of observation. The first bad row ends
  // the loop, so its message is the one reported.
  std::vector<stats::Observation> observations;
  observations.reserve(lower.size());
  bool anyFailure = false;
  for (size_t k = 0; k < lower.size(); ++k) {  // one observation per row
    // The header is row 1, so k = 0 is reported as row 2.
    auto fail = [&](const std::string& what) {
      return IntervalData{Status::badData(name + " row " + std::to_string(k + 2) + ": " + what), {}, {}};
    };
    const double start = lower[k], end = upper[k], count = counts[k];
    // A start of 0 is an empty start; an infinite end an empty end.
    const bool hasStart = start != 0;
    // Only plus infinity means an open end. A NaN or minus infinity still counts as an end and is
    // refused by the finite test below.
    const bool hasEnd = !(std::isinf(end) && end > 0);
    const std::string startText = hasStart ? shortestText(start) : "";
    const std::string endText = hasEnd ? shortestText(end) : "";
    // Start is checked before end, so a row with both wrong is reported for its start. An empty
    // one is skipped, which lets the infinite end through.
    for (const auto& [has, v, text, column] :
         {std::tuple{hasStart, start, startText, "start"}, std::tuple{hasEnd, end, endText, "end"}}) {
      if (!has) continue;
      if (!std::isfinite(v)) return fail(std::string(column) + " " + csvQuoted(text) + " is not a number");
      if (v < 0)
        return fail(std::string(column) + " " + csvQuoted(text) + " is negative: times are from 0");
    }
    // Written as the negation of what is allowed, so that a NaN count, for which each comparison
    // is false, is refused too.
    if (!(count >= 1 && count <= static_cast<double>(kMaxIntervalCount) && count == std::floor(count)))
      return fail("the count " + csvQuoted(shortestText(count)) + " is not a whole number from 1 to " +
                  std::to_string(kMaxIntervalCount));
    stats::Observation o;
    if (!hasStart && !hasEnd) return fail("neither start nor end: no time for the unit");
    // The order of the branches matters. (100, inf) is a unit still running at 100, (100, 100) an
    // exact failure, (0, 50) a failure before 50 and (50, 80) one between the two. The last branch
    // can rely on a start that lies below its end.
    if (!hasEnd) {
      o = stats::rightCensored(start, count);
    } else if (hasStart && start == end) {
      o = stats::exactFailure(end, count);
      anyFailure = true;
    } else if (hasStart && end < start) {
      // For start 250 and end 1 the hint is added, since an end of 0 or 1 looks like a state flag.
      const std::string flag = (endText == "0" || endText == "1")
                                   ? " (this layout holds times: a 0/1 state flag has no column here)"
                                   : "";
      return fail("end " + csvQuoted(endText) + " is before start " + csvQuoted(startText) + flag);
    } else if (!hasStart) {
      if (end == 0) return fail("a failure before time 0");
      o = stats::leftCensored(end, count);
      anyFailure = true;
    } else {
      o = stats::intervalCensored(start, end, count);
      anyFailure = true;
    }
    // Tested before the row is added: exactly kMaxIntervalRows rows pass and the next one is
    // refused. A row's own errors are reported ahead of this limit.
    if (observations.size() == kMaxIntervalRows)
      return fail("more than " + std::to_string(kMaxIntervalRows) + " rows");
    observations.push_back(o);
  }
  // Reached with no rows at all, since a bad row has already returned.
  if (observations.empty()) return IntervalData{Status::badData(name + ": no observation"), {}, {}};
  // Right-censored rows alone leave anyFailure unset, and running units by themselves give no
  // failure to fit.
  if (!anyFailure)
    return IntervalData{
        Status::badData(name + ": no failure information: every unit is still running (end empty)"),
        {},
        {}};
  return intervalData(std::move(observations), name, request);
}

// The reported parameters of a report in the order of its row: each by its
// name in mle.parameters; Weibayes reports no shape, which is the one given.
std::vector<double> reportedParameters(const stats::DistributionEntry& row, const MleReport& m,
                                       const MleQuestions& questions) {
  // The result always has one entry per parameter of the row. A name the report lacks stays NaN,
  // which record later reads as not fitted.
  std::vector<double> out;
  out.reserve(row.parameters.size());
  for (const stats::DistributionParameter& p : row.parameters) {
    double value = NAN;
    for (const stats::NamedEstimate& e : m.parameters)
      if (e.name == p.name) value = e.value.estimate;
    // The given shape fills the gap only for Weibull and only when the report has none; an
    // estimated shape is never replaced.
    if (std::isnan(value) && row.id == stats::FamilyId::Weibull && p.name == "shape" &&
        questions.fixedShape)
      value = *questions.fixedShape;
    out.push_back(value);
  }
  return out;
}

// Builds the FitRecord of analysis k. It keeps a share of the sample's record along with the
// index, so the later calls on it can find the full analysis.
FitRecord record(const std::shared_ptr<const SampleRecord>& file, size_t k) {
  const DistributionRecord& a = file->analyses[k];
  FitRecord r;
  r.distribution = std::string(fittedName(a.fitted));
  r.sample = file;
  r.index = k;
  if (Status status = recordStatus(*file, a); !status.ok()) r.error = std::move(status);
  const stats::DistributionEntry& row = stats::distributionEntry(a.fitted);
  // Gives the parameters their right number even without a report, so that readers see NaN instead
  // of a short list.
  r.mle.parameters.assign(row.parameters.size(), NAN);
  if (a.mleReport) {
    const MleReport& m = *a.mleReport;
    r.mle.xo = m.xo;
    r.mle.parameters = reportedParameters(row, m, file->request.questions);
    // One parameter that is NaN or infinite is enough to leave the record marked as not fitted.
    r.mle.fitted = std::all_of(r.mle.parameters.begin(), r.mle.parameters.end(),
                               [](double v) { return std::isfinite(v); });
    r.mle.logLikelihood = m.criteria.logLikelihood;
    r.mle.aic = m.criteria.aic;
    r.mle.aicc = m.criteria.aicc;
    r.mle.converged = m.converged;
  }
  return r;
}

// One record per distribution of a sample's record.
std::vector<FitRecord> records(SampleRecord file) {
  // Moved once into shared ownership: a sample analysed for three distributions gives three
  // FitRecords pointing at one SampleRecord, which lives as long as the last of them.
  const auto shared = std::make_shared<const SampleRecord>(std::move(file));
  std::vector<FitRecord> out;
  out.reserve(shared->analyses.size());
  for (size_t k = 0; k < shared->analyses.size(); ++k) out.push_back(record(shared, k));
  return out;
}

}  // namespace

double shortestDouble(float v) {
  char buffer[kNumberTextMax];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return v;
  // Starts from the widened value, which remains the answer if the parsing fails.
  double value = v;
  std::from_chars(buffer, end, value);
  return value;
}

// Needs a record that has a sample, as do recordJson and recordCsvRow; one from exactFitOfValues
// has none.
void walkRecord(const FitRecord& r, RecordSink& sink) {
  writeRecordFields(*r.sample, r.sample->analyses[r.index], sink);
}

std::string recordJson(const FitRecord& r) {
  return jsonRecordText(*r.sample, r.sample->analyses[r.index]);
}

std::string recordCsvRow(const FitRecord& r) {
  return csvRecordRow(*r.sample, r.sample->analyses[r.index]);
}

std::vector<FitRecord> fitValues(std::span<const double> values, const std::string& name,
                                 const FitOptions& options, const KnownExactFit* known) {
  // Bad options are thrown before the values are looked at.
  const AnalysisRequest request = analysisRequest(options);
  return records(analyseValues(values, name, request, known));
}

std::vector<FitRecord> fitIntervals(std::span<const double> lower, std::span<const double> upper,
                                    std::span<const double> counts, const std::string& name,
                                    const FitOptions& options) {
  const AnalysisRequest request = analysisRequest(options);
  // intervalRows indexes all three spans by the length of lower, so this must come first.
  if (upper.size() != lower.size() || counts.size() != lower.size())
    refuseOptions("lower, upper and counts must hold one value for each row");
  return records(analyzeIntervals(name, intervalRows(lower, upper, counts, name, request), request));
}

std::optional<FitRecord> exactFitOfValues(std::span<const double> values, const std::string& distribution,
                                          KnownExactFit* known, bool keepInputs) {
  // Returns nothing instead of throwing, as for a fit with a problem below; only a wrong
  // distribution is an error here.
  if (values.size() > kMaxExactUnits) return std::nullopt;
  const stats::DistributionEntry* row = stats::findDistribution(distribution);
  if (!row || exactFitOnly(row->id))
    refuseOptions("the exact fit alone is for weibull, normal or lognormal");
  const FittedDistribution d = row->id;
  // The values as a data file of them is read for the exact fit: the same
  // doubles, the failures in order.
  std::vector<double> failures, suspensions;
  // The sign marks the unit: 500 is a failure at 500 and -500 a suspension at 500. Zero counts as
  // a failure.
  for (const double v : values) (v < 0 ? suspensions : failures).push_back(std::fabs(v));
  stats::sortTimes(failures);
  // With keepInputs the result comes from knownExactFit, for later use by a full analysis;
  // otherwise the last member stays null.
  KnownExactFit fitted = keepInputs ? knownExactFit(failures, suspensions, d)
                                    : KnownExactFit{d, exactFitAlone(failures, suspensions, d, 0), nullptr};
  const stats::LocationScaleFit& m = fitted.fit;
  if (!m.problem.empty()) return std::nullopt;
  FitRecord r;
  r.distribution = std::string(fittedName(d));
  // The parameters as the whole analysis reports them at location 0 (its
  // bounds carry ln sigma: sigma = e^(ln sigma), the shape its reciprocal,
  // the scale e^mu).
  const double sigma = std::exp(std::log(m.sigma));
  // Weibull reports shape and then scale: sigma 0.5 gives shape 2, and mu 0 gives scale 1. The
  // other two report mu and sigma as they are.
  const std::vector<double> parameters = d == FittedDistribution::Weibull
                                             ? std::vector<double>{1 / sigma, 0 + std::exp(m.mu)}
                                             : std::vector<double>{m.mu, sigma};
  // Two parameters: the location is not searched.
  const stats::InformationCriteria criteria =
      stats::informationCriteria(m.logLikelihood, 2, static_cast<double>(values.size()));
  r.mle = {.fitted = true,
           .xo = 0,
           .parameters = parameters,
           .logLikelihood = m.logLikelihood,
           .aic = criteria.aic,
           .aicc = criteria.aicc,
           .converged = m.converged};
  // Must stay behind the last use of m, which refers into the object moved from here.
  if (known) *known = std::move(fitted);
  return r;
}

std::vector<std::vector<FitRecord>> fitSamples(std::span<const double> values, std::span<const size_t> ends,
                                               std::span<const std::string> names,
                                               const FitOptions& options,
                                               std::span<const KnownExactFit* const> known,
                                               const std::function<bool()>& stop) {
  // Declared outside the loop because name below is a reference that may bind to it.
  const std::string unnamed = "values";
  // One request serves all the samples, so the options are checked once, before any fitting.
  const AnalysisRequest request = analysisRequest(options);
  std::vector<std::vector<FitRecord>> out;
  out.reserve(ends.size());
  size_t begin = 0;
  for (size_t k = 0; k < ends.size(); ++k) {  // one pass per sample
    // Asked before each sample. A stop leaves the result shorter than ends, holding the samples
    // finished so far.
    if (stop && stop()) break;
    const size_t end = ends[k];
    // Each end is where the next sample begins: ends 3 and 5 give values 0 to 2 and 3 to 4. The
    // check comes before subspan, which requires a range inside the values.
    if (end < begin || end > values.size()) refuseOptions("the samples' ends are out of order");
    const std::string& name = k < names.size() ? names[k] : unnamed;
    out.push_back(records(analyseValues(values.subspan(begin, end - begin), name, request,
                                        k < known.size() ? known[k] : nullptr)));
    begin = end;
  }
  return out;
}

std::vector<FitRecord> analyzePaths(const std::vector<std::string>& paths, const FitOptions& options) {
  const AnalysisRequest request = analysisRequest(options);
  std::vector<FitRecord> out;
  for (const std::string& path : paths) {
    // The results are flat: all distributions of the first path, then those of the second, in the
    // order given.
    std::vector<FitRecord> file = records(analyzeFile(path, request));
    std::move(file.begin(), file.end(), std::back_inserter(out));
  }
  return out;
}

std::string csvHeaderLine() { return csvHeader(); }

std::vector<double> readData(const std::string& path) {
  std::string why;
  std::vector<float> values;
  if (isCsvFileName(path)) {
    const std::optional<CsvSample> rows = readCsvFile(path, kMaxExactUnits, why);
    // No result means the file could not be read; a result with an error means its contents were
    // refused. The two are thrown as different kinds of status.
    if (!rows) throw AdapterError(Status::fileError("cannot read " + path + ": " + why));
    if (!rows->error.empty()) throw AdapterError(Status::badData(rows->error));
    values = rows->values;
  } else {
    const std::unique_ptr<InputFile> file = openHostFile(path, 0, why);
    if (!file) throw AdapterError(Status::fileError("cannot read " + path + ": " + why));
    // Bad contents keep their own message here, while other program errors become a plain reading
    // failure.
    try {
      values = readValueList(*file, path, ReadLimit{kMaxReadItems, true}).values;
    } catch (const BadData& bad) {
      throw AdapterError(Status::badData(badDataMessage(path, bad)));
    } catch (const ProgramError&) {
      throw AdapterError(Status::fileError("cannot read " + path));
    }
  }
  std::vector<double> out;
  out.reserve(values.size());
  // The readers give singles, and this restores the digits as they would be written.
  for (const float v : values) out.push_back(shortestDouble(v));
  return out;
}

std::vector<DistributionInfo> distributionInfos() {
  std::vector<DistributionInfo> out;
  for (const stats::DistributionEntry& row : stats::distributionTable()) {
    // The last field is true for the families that have more than the exact fit.
    DistributionInfo info{std::string(row.optionName),
                          std::string(row.displayName),
                          {},
                          row.positiveSupport,
                          !exactFitOnly(row.id)};
    for (const stats::DistributionParameter& p : row.parameters) info.parameters.emplace_back(p.name);
    out.push_back(std::move(info));
  }
  return out;
}

std::string probabilityPageSvg(const FitRecord& r) {
  const DistributionRecord& a = r.sample->analyses[r.index];
  // As `velmora analyze --plots`: the families without screens have no graphs.
  if (exactFitOnly(a.fitted))
    refuseOptions(r.distribution + " has no plots: the graphs are for Normal, Lognormal and Weibull");
  if (a.screensLeftOut)
    refuseOptions("the sample has no plots: the graphs are of the screens' analysis, for at most " +
                  std::to_string(kMaxReadItems) + " values");
  // The refusals about the family and the sample size come first, being more precise than the
  // general status tested here.
  if (const Status status = analysisStatus(*r.sample, a); !status.ok()) throw AdapterError(status);
  std::vector<PlotOutput> outputs;
  if (Status drawn = plotFiles(*r.sample, a, "", outputs); !drawn.ok())
    throw AdapterError(std::move(drawn));
  // plotFiles can return several outputs; only the one with this exact name is wanted, and the
  // others are dropped.
  for (const PlotOutput& output : outputs)
    if (output.path == "probability-page.svg") return output.bytes;
  throw AdapterError(Status::badData("no probability page was drawn"));
}

}  // namespace velmora::python
