#include "batch/file_analysis.h"

#include <memory>

#include "analysis/interval_analysis.h"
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

namespace {

// The CSV sample of the bytes `open` gives; nothing when they cannot be
// opened or read, with the reason in `why`.
std::optional<CsvValues> readCsvInput(const std::string& path, const FileOpener& open, size_t limit,
                                      std::string& why) {
  const std::unique_ptr<InputFile> file = open(why);
  if (!file) return std::nullopt;
  try {
    return readCsvValues(*file, path, limit);
  } catch (const ProgramError& error) {
    why = "read error # " + std::to_string(error.code());
    return std::nullopt;
  }
}

}  // namespace

std::optional<Sample> readSample(const std::string& path, const FileOpener& open,
                                 const AnalysisOptions& options, Status& status,
                                 std::vector<std::string>* warnings) {
  std::string why;
  try {
    if (isCsvFileName(path)) {
      if (options.analysisMode == AnalysisMode::PreRanked) {
        status = Status::badOptions(path + ": a CSV file holds observations, not pre-ranked points");
        return std::nullopt;
      }
      std::optional<CsvValues> read = readCsvInput(path, open, kMaxExactUnits, why);
      if (!read) {
        status = Status::fileError("cannot read " + path + ": " + why);
        return std::nullopt;
      }
      if (!read->error.empty()) {
        status = Status::badData(read->error);
        return std::nullopt;
      }
      // Each value as a data file would hold it, in the row's own digits.
      return rankedValueSample(std::move(read->values), std::move(read->written), path, options);
    }
    const std::unique_ptr<InputFile> file = open(why);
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

// The rows of a CSV file in the start,end,count layout; nothing when it is
// not in the layout (its first row is not a start,end header) or cannot be
// opened: the value,state,count reader takes it and says why.
std::optional<IntervalSample> readIntervalRows(const std::string& path, const FileOpener& open,
                                               Status& status) {
  std::string why;
  const std::unique_ptr<InputFile> input = open(why);
  if (!input) return std::nullopt;
  IntervalSample read;
  try {
    read = readIntervalCsv(*input, path);
  } catch (const ProgramError& error) {
    status = Status::fileError("cannot read " + path + ": read error # " + std::to_string(error.code()));
    read.intervalLayout = true;
    return read;
  }
  if (!read.intervalLayout) return std::nullopt;
  return read;
}

// Rows of exact failures and units still running alone are ordinary life
// data: the value list they hold (each row's count of its time, negative
// for a unit still running), in the file's order, as the value,state,count
// layout would give it; nothing for rows of another kind or more units than
// a value list holds.
std::optional<std::vector<double>> lifeDataValues(const IntervalSample& read) {
  std::vector<double> values;
  double units = 0;
  for (const IntervalRow& r : read.rows) {
    const stats::Observation& o = r.observation;
    const bool exact = o.lower == o.upper && o.lower > 0;
    const bool running = o.upper == stats::kUnbounded && o.lower > 0;
    units += o.weight;
    if (!(exact || running) || units > kMaxReadItems) return std::nullopt;
    values.insert(values.end(), static_cast<size_t>(o.weight), running ? -o.lower : o.lower);
  }
  if (values.empty()) return std::nullopt;
  return values;
}

// The ranked sample of such values: each the single a data file's item of
// its shortest digits reads as, and the doubles as written.
std::optional<Sample> lifeDataSample(std::vector<double> written, const std::string& path,
                                     const AnalysisOptions& options, Status& status) {
  std::vector<float> values;
  values.reserve(written.size());
  for (double v : written) {
    const std::optional<float> single = shortestItemSingle(v);
    if (!single) {
      status = Status::badData(path + ": a time beyond the range the analysis holds");
      return std::nullopt;
    }
    values.push_back(*single);
  }
  try {
    return rankedValueSample(std::move(values), std::move(written), path, options);
  } catch (const BadData& bad) {
    status = Status::badData(badDataMessage(path, bad));
  }
  return std::nullopt;
}

}  // namespace

SampleRecord analyzeFile(const std::string& path, const AnalysisRequest& request) {
  return analyzeInput(
      path, [&path](std::string& why) { return openHostFile(path, 0, why); }, request);
}

SampleRecord analyzeInput(const std::string& path, const FileOpener& open, const AnalysisRequest& request) {
  if (isCsvFileName(path)) {
    Status status;
    if (const std::optional<IntervalSample> read = readIntervalRows(path, open, status)) {
      if (!status.ok()) return analyzeIntervals(path, IntervalData{status, {}, {}}, request);
      // Exact failures and units still running alone: the whole analysis,
      // as for the value,state layout.
      if (read->error.empty() && request.choices.mode != AnalysisMode::PreRanked) {
        if (std::optional<std::vector<double>> values = lifeDataValues(*read)) {
          std::optional<Sample> sample =
              lifeDataSample(std::move(*values), path, readingOptions(request), status);
          return analyzeSample(path, std::move(sample), status, request);
        }
      }
      return analyzeIntervals(path, intervalDataOf(*read, path, request), request);
    }
  }
  Status status;
  std::vector<std::string> warnings;
  // The censoring options are the same for every distribution.
  std::optional<Sample> sample = readSample(path, open, readingOptions(request), status, &warnings);
  SampleRecord record = analyzeSample(path, std::move(sample), status, request);
  record.readWarnings = std::move(warnings);
  return record;
}

}  // namespace velmora
