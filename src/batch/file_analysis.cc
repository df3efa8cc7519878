#include "batch/file_analysis.h"

#include <charconv>
#include <memory>

#include "analysis/interval_analysis.h"
#include "batch/batch_files.h"
#include "input/csv_data.h"
#include "input/interval_csv.h"
#include "input/sample_reader.h"
#include "platform/file_system.h"
#include "platform/number_format.h"
#include "platform/program_error.h"

namespace velmora {

std::string badDataMessage(const std::string& path, const BadData& bad) {
  const std::string& detail = bad.detail();
  return path + (bad.overLimit() ? "" : detail.starts_with(" ") ? ":" : ": ") + detail;
}

namespace {

// The ranked sample of a value list or of pre-ranked points read from file.
Sample sampleOf(InputFile& file, const std::string& path, const AnalysisOptions& options,
                std::vector<std::string>* warnings) {
  // A file over the limit is refused, not cut.
  const ReadLimit limit{kMaxReadItems, true};
  if (options.analysisMode == AnalysisMode::PreRanked)
    return preRankedSample(
        readPreRankedPoints(file, path, options.rightCensor, options.rightCensorFrac, limit));
  std::vector<double> written;
  ValueList list = readValueList(file, path, limit, &written);
  if (warnings) warnings->insert(warnings->end(), list.warnings.begin(), list.warnings.end());
  return rankedValueSample(std::move(list.values), std::move(written), path, options);
}

}  // namespace

std::optional<Sample> readSample(const std::string& path, const AnalysisOptions& options, Status& status,
                                 std::vector<std::string>* warnings) {
  std::string why;
  try {
    if (isCsvFileName(path)) {
      if (options.analysisMode == AnalysisMode::PreRanked) {
        status = Status::badOptions(path + ": a CSV file holds observations, not pre-ranked points");
        return std::nullopt;
      }
      const std::optional<CsvSample> read = readCsvFile(path, kMaxReadItems, why);
      if (!read) {
        status = Status::fileError("cannot read " + path + ": " + why);
        return std::nullopt;
      }
      const CsvSample& rows = *read;
      if (!rows.error.empty()) {
        status = Status::badData(rows.error);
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
      status = Status::fileError("cannot read " + path + ": " + why);
      return std::nullopt;
    }
    return sampleOf(*file, path, options, warnings);
  } catch (const BadData& bad) {
    status = Status::badData(badDataMessage(path, bad));
  } catch (const ProgramError&) {
    status = Status::fileError("cannot read " + path);
  }
  return std::nullopt;
}

namespace {

// Inspection data of rows read from a file named path.
IntervalData intervalDataOf(const IntervalSample& read, const std::string& path,
                            const AnalysisRequest& request) {
  // Pre-ranked options are refused before what the rows hold.
  if (request.choices.mode == AnalysisMode::PreRanked) return intervalData({}, path, request);
  if (!read.error.empty()) return IntervalData{Status::badData(read.error), {}, {}};
  std::vector<stats::Observation> observations;
  observations.reserve(read.rows.size());
  for (const IntervalRow& r : read.rows) observations.push_back(r.observation);
  return intervalData(std::move(observations), path, request);
}

// A CSV file in the start,end,count layout, read; nothing when it is not in
// the layout (its first row is not a start,end header) or cannot be opened:
// the value,state,count reader takes it and says why.
std::optional<IntervalData> readIntervalFile(const std::string& path, const AnalysisRequest& request) {
  std::string why;
  const std::unique_ptr<InputFile> input = openHostFile(path, 0, why);
  if (!input) return std::nullopt;
  IntervalSample read;
  try {
    read = readIntervalCsv(*input, path);
  } catch (const ProgramError& error) {
    return IntervalData{
        Status::fileError("cannot read " + path + ": read error # " + std::to_string(error.code())),
        {},
        {}};
  }
  if (!read.intervalLayout) return std::nullopt;
  return intervalDataOf(read, path, request);
}

}  // namespace

SampleRecord analyzeFile(const std::string& path, const AnalysisRequest& request) {
  if (isCsvFileName(path)) {
    if (const std::optional<IntervalData> intervals = readIntervalFile(path, request))
      return analyzeIntervals(path, *intervals, request);
  }
  Status status;
  std::vector<std::string> warnings;
  // The censoring options are the same for every distribution.
  const std::optional<Sample> sample = readSample(path, readingOptions(request), status, &warnings);
  SampleRecord record = analyzeSample(path, sample, status, request);
  record.readWarnings = std::move(warnings);
  return record;
}

}  // namespace velmora
