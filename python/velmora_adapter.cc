#include "velmora_adapter.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "batch/analyze_options.h"
#include "batch/batch_files.h"
#include "batch/batch_plots.h"
#include "batch/file_analysis.h"
#include "input/csv_data.h"
#include "input/sample_reader.h"
#include "model/analysis_vocabulary.h"
#include "platform/file_system.h"
#include "platform/program_error.h"
#include "report/csv_record.h"
#include "report/json_record.h"
#include "stats/exact_moments.h"

namespace velmora::python {
namespace {

namespace fs = std::filesystem;

// Longest shortest-digit text of a double, with sign and exponent.
constexpr size_t kNumberTextMax = 32;

// The options of the command line these options would be written as; the
// command line's own checks and messages.
AnalyzeOptions commandOptions(const FitOptions& o, const std::vector<std::string>& files) {
  std::vector<std::string> args = {"--dist=" + o.distribution,
                                   "--confidence=" + std::to_string(o.confidence),
                                   "--percentile=" + std::to_string(o.percentile)};
  if (!o.xo.empty()) args.push_back("--xo=" + o.xo);
  args.insert(args.end(), o.more.begin(), o.more.end());
  args.push_back("--");
  args.insert(args.end(), files.begin(), files.end());
  AnalyzeOptions out;
  if (const Status parsed = parseAnalyzeOptions(args, out); !parsed.ok()) throw DataError(parsed.message());
  return out;
}

// A data file's text of the values: one per line, each in the shortest
// digits that give back the double (so 17.88 is written "17.88").
std::string valueListText(std::span<const double> values) {
  std::string text;
  text.reserve(values.size() * 12);
  char buffer[kNumberTextMax];
  for (const double v : values) {
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) throw DataError("a value cannot be written as a number");
    for (char* c = buffer; c != end; ++c)
      if (*c == 'e') *c = 'E';
    text.append(buffer, end);
    text += "\r\n";
  }
  return text;
}

// The analyses of a sample in memory, read as the data file of its values
// named `name` would be; a sample the reading refuses gives analyses holding
// its message, as a file's would.
SampleRecord analyseValues(std::span<const double> values, const std::string& name,
                           const AnalyzeOptions& options) {
  Status status;
  const std::optional<Sample> sample =
      readSampleText(valueListText(values), name, readingOptions(options.request), status);
  return analyzeSample(name, sample, status, options.request);
}

FitRecord record(const SampleRecord& file, const DistributionRecord& a, const AnalyzeOptions&,
                 RecordForm form) {
  FitRecord r;
  r.distribution = std::string(fittedName(a.fitted));
  if (form == RecordForm::Csv) r.csvRow = csvRecordRow(file, a);
  else r.json = jsonRecordText(file, a);
  if (const Status status = recordStatus(file, a); !status.ok()) r.error = status.message();
  if (a.fitted != FittedDistribution::Exponential && a.mleReport) {
    const MleReport& m = *a.mleReport;
    r.mle = {.fitted = true,
             .xo = m.xo,
             .mu = m.mu,
             .sigma = m.sigma,
             .shape = 1 / m.sigma,
             .scale = std::exp(m.mu) + m.xo,
             .logLikelihood = m.criteria.logLikelihood,
             .aic = m.criteria.aic,
             .converged = m.converged};
  }
  if (a.fitted == FittedDistribution::Exponential && a.mleReport) {
    // The mean life above the location; on the log scale mu = ln(mean), sigma = 1.
    const MleReport& m = *a.mleReport;
    double mean = 0;
    for (const auto& p : m.parameters)
      if (p.name == "mean") mean = p.value.estimate;
    r.mle = {.fitted = mean > 0,
             .xo = m.xo,
             .mu = std::log(mean),
             .sigma = 1,
             .shape = 1,
             .scale = mean,  // the slot of the mean life for Exponential
             .logLikelihood = m.criteria.logLikelihood,
             .aic = m.criteria.aic,
             .converged = m.converged};
  }
  return r;
}

// The double a reader of the file means by a single value: the one of its
// shortest digits (17.88f gives 17.88, not 17.8799991607666).
double shortestDouble(float v) {
  char buffer[kNumberTextMax];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return v;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace

std::vector<FitRecord> fitValues(std::span<const double> values, const std::string& name,
                                 const FitOptions& options) {
  const AnalyzeOptions command = commandOptions(options, {name});
  const SampleRecord file = analyseValues(values, name, command);
  std::vector<FitRecord> records;
  for (const DistributionRecord& a : file.analyses)
    records.push_back(record(file, a, command, RecordForm::Json));
  return records;
}

std::vector<FitRecord> fitIntervals(std::span<const double> lower, std::span<const double> upper,
                                    std::span<const double> counts, const std::string& name,
                                    const FitOptions& options) {
  const AnalyzeOptions command = commandOptions(options, {name});
  // The rows as a start,end,count file writes them, each number in its
  // shortest exact digits.
  auto number = [](double v) {
    char buffer[kNumberTextMax];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) throw DataError("a time cannot be written as a number");
    return std::string(buffer, end);
  };
  std::string text = "start,end,count\n";
  for (size_t k = 0; k < lower.size() && k < upper.size() && k < counts.size(); ++k) {
    text += (lower[k] > 0 ? number(lower[k]) : std::string()) + "," +
            (std::isinf(upper[k]) ? std::string() : number(upper[k])) + "," + number(counts[k]) + "\n";
  }
  const SampleRecord file = analyzeIntervalText(text, name, command.request);
  std::vector<FitRecord> records;
  for (const DistributionRecord& a : file.analyses)
    records.push_back(record(file, a, command, RecordForm::Json));
  return records;
}

std::optional<FitRecord> exactFitOfValues(std::span<const double> values, const std::string& distribution) {
  if (values.size() > static_cast<size_t>(kMaxReadItems)) return std::nullopt;
  FittedDistribution d = FittedDistribution::Weibull;
  if (distribution == "normal") d = FittedDistribution::Normal;
  else if (distribution == "lognormal") d = FittedDistribution::Lognormal;
  else if (distribution != "weibull")
    throw DataError("the exact fit alone is for weibull, normal or lognormal");
  // The values as a data file of them is read for the exact fit: the same
  // doubles, the failures in order.
  std::vector<double> failures, suspensions;
  for (const double v : values) (v < 0 ? suspensions : failures).push_back(std::fabs(v));
  std::sort(failures.begin(), failures.end());
  const stats::LocationScaleFit m = exactFitAlone(failures, suspensions, d, 0);
  if (!m.problem.empty()) return std::nullopt;
  FitRecord r;
  r.distribution = std::string(fittedName(d));
  // Two parameters: the location is not searched.
  r.mle = {.fitted = true,
           .xo = 0,
           .mu = m.mu,
           .sigma = m.sigma,
           .shape = 1 / m.sigma,
           .scale = std::exp(m.mu),
           .logLikelihood = m.logLikelihood,
           .aic = 2.0 * 2 - 2 * m.logLikelihood,
           .converged = m.converged};
  return r;
}

std::vector<std::vector<FitRecord>> fitSamples(std::span<const double> values, std::span<const size_t> ends,
                                               std::span<const std::string> names,
                                               const FitOptions& options) {
  const std::string unnamed = "values";
  const AnalyzeOptions command = commandOptions(options, {unnamed});
  std::vector<std::vector<FitRecord>> out;
  out.reserve(ends.size());
  size_t begin = 0;
  for (size_t k = 0; k < ends.size(); ++k) {  // one pass per sample
    const size_t end = ends[k];
    if (end < begin || end > values.size()) throw DataError("the samples' ends are out of order");
    const std::string& name = k < names.size() ? names[k] : unnamed;
    const SampleRecord file = analyseValues(values.subspan(begin, end - begin), name, command);
    std::vector<FitRecord>& records = out.emplace_back();
    for (const DistributionRecord& a : file.analyses)
      records.push_back(record(file, a, command, RecordForm::Json));
    begin = end;
  }
  return out;
}

std::vector<FitRecord> analyzePaths(const std::vector<std::string>& paths, const FitOptions& options,
                                    RecordForm form) {
  const AnalyzeOptions command =
      commandOptions(options, paths.empty() ? std::vector<std::string>{"-"} : paths);
  std::vector<FitRecord> records;
  for (const std::string& path : paths) {
    const SampleRecord file = analyzeFile(path, command.request);
    for (const DistributionRecord& a : file.analyses) records.push_back(record(file, a, command, form));
  }
  return records;
}

std::string csvHeaderLine() { return csvHeader(); }

std::vector<double> readData(const std::string& path) {
  std::string why;
  std::vector<float> values;
  if (isCsvFileName(path)) {
    const std::optional<CsvSample> rows = readCsvFile(path, kMaxReadItems, why);
    if (!rows) throw FileError("cannot read " + path + ": " + why);
    if (!rows->error.empty()) throw DataError(rows->error);
    values = rows->values;
  } else {
    const std::unique_ptr<InputFile> file = openHostFile(path, 0, why);
    if (!file) throw FileError("cannot read " + path + ": " + why);
    try {
      values = readValueList(*file, path, ReadLimit{kMaxReadItems, true}).values;
    } catch (const BadData& bad) {
      throw DataError(badDataMessage(path, bad));
    } catch (const ProgramError&) {
      throw FileError("cannot read " + path);
    }
  }
  std::vector<double> out;
  out.reserve(values.size());
  for (const float v : values) out.push_back(shortestDouble(v));
  return out;
}

std::string probabilityPageSvg(std::span<const double> values, const std::string& name,
                               const FitOptions& options) {
  const AnalyzeOptions command = commandOptions(options, {name});
  if (command.request.distributions.size() != 1)
    throw DataError("a plot page is drawn for one distribution, not all");
  const SampleRecord file = analyseValues(values, name, command);
  const DistributionRecord& a = file.analyses.front();
  if (const Status status = analysisStatus(file, a); !status.ok()) throw DataError(status.message());
  std::vector<PlotOutput> outputs;
  if (const Status drawn = plotFiles(file, a, "", outputs); !drawn.ok()) throw DataError(drawn.message());
  for (const PlotOutput& output : outputs)
    if (output.path == "probability-page.svg") return output.bytes;
  throw DataError("no probability page was drawn");
}

}  // namespace velmora::python
