/*
 * Reads a file into groups of observations for the tables and comparisons. A CSV file is loaded
 * whole as text, because its header must be examined before a reader is chosen: labelled rows when
 * a column is asked for or a group column is present, then the interval layout, then value,state.
 * Other files go through readSample. Whichever reader runs, its rows end as exact, censored or
 * interval observations in SampleGroup, and a failure returns nothing with the reason in the
 * status.
 */
#include "batch/group_input.h"

#include <charconv>

#include "input/csv_data.h"
#include "input/interval_csv.h"
#include "input/labelled_csv.h"
#include "input/sample_groups.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

// The column a whole-file table reads past when the header names it: the
// groups of compare's files pooled.
constexpr std::string_view kGroupColumn = "group";
// Units of a value,state CSV that a table reads at most (its rows, counts
// summed), as many as an interval CSV's rows.
constexpr size_t kMaxTableUnits = kMaxIntervalRows;

// Reads blocks of up to 64 KiB until a read gives 0 bytes. A ProgramError thrown by a read passes
// through to the catch in readGroups.
std::string wholeText(InputFile& file) {
  std::string text;
  char buffer[1 << 16];
  for (size_t n; (n = file.read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

}  // namespace

// The lambda copies the path, so the opener may outlive the caller's string.
FileOpener hostFileOpener(const std::string& path) {
  return [path](std::string& why) { return openHostFile(path, 0, why); };
}

std::optional<std::vector<SampleGroup>> readGroups(const std::string& path, const FileOpener& open,
                                                   const std::string& column, Status& status) {
  const bool csv = isCsvFileName(path);
  if (!column.empty() && !csv) {
    status = Status::badData(path + ": a data file has no " + column +
                             " column; groups come from a CSV file with a header value,state," + column +
                             " or start,end,count," + column);
    return std::nullopt;
  }
  std::string why;
  try {
    if (csv) {
      const std::unique_ptr<InputFile> file = open(why);
      if (!file) {
        status = Status::fileError("cannot read " + path + ": " + why);
        return std::nullopt;
      }
      const std::string text = wholeText(*file);
      // Pooling applies only when no column was asked for. The labelled reader then takes the
      // rows, and their labels are dropped: rows labelled A, B, A become one unlabelled group of
      // three observations.
      const bool pooled = column.empty() && csvHeaderNames(text, kGroupColumn);
      if (!column.empty() || pooled) {
        const LabelledSample read = readLabelledCsv(text, path, pooled ? kGroupColumn : column);
        if (!read.status.ok()) {
          status = read.status;
          return std::nullopt;
        }
        if (pooled) {
          SampleGroup all;
          for (const LabelledRow& r : read.rows) all.observations.push_back(r.observation);
          return std::vector<SampleGroup>{std::move(all)};
        }
        std::vector<SampleGroup> groups = sampleGroups(read, path, column, status);
        // The caller's status is tested here, and success never sets it in this function, so pass
        // in one that is ok.
        if (!status.ok()) return std::nullopt;
        return groups;
      }
      // Both remaining layouts are parsed from the same text, so the file is opened once. The
      // interval reader goes first, and its error counts only when it recognises its own layout.
      const IntervalSample intervals = readIntervalCsv(text, path);
      if (intervals.intervalLayout) {
        if (!intervals.error.empty()) {
          status = Status::badData(intervals.error);
          return std::nullopt;
        }
        SampleGroup all;
        for (const IntervalRow& r : intervals.rows) all.observations.push_back(r.observation);
        return std::vector<SampleGroup>{std::move(all)};
      }
      // A value,state CSV: each value in the row's own digits, far more
      // units than one analysis reads.
      const CsvSample values = readCsvSample(text, path, kMaxTableUnits);
      if (!values.error.empty()) {
        status = Status::badData(values.error);
        return std::nullopt;
      }
      SampleGroup all;
      all.observations.reserve(values.values.size());
      for (size_t i = 0; i < values.values.size(); ++i) {
        double v = 0;
        std::from_chars(values.texts[i].data(), values.texts[i].data() + values.texts[i].size(), v);
        // The sign of the parsed value only marks a suspended unit; the time comes from the text
        // as a double. A value of -120.5 with the text 120.5 becomes a unit censored at 120.5.
        all.observations.push_back(values.values[i] < 0 ? stats::rightCensored(v) : stats::exactFailure(v));
      }
      return std::vector<SampleGroup>{std::move(all)};
    }
    // A data file: its values as written, suspended units negative.
    const std::optional<Sample> sample = readSample(path, open, readingOptions(AnalysisRequest{}), status);
    if (!sample) return std::nullopt;
    SampleGroup all;
    // Here the sign is in the written value itself, so it is taken off: -120.5 is also censored at
    // 120.5.
    for (double v : sample->writtenValues)
      all.observations.push_back(v < 0 ? stats::rightCensored(-v) : stats::exactFailure(v));
    return std::vector<SampleGroup>{std::move(all)};
  } catch (const ProgramError& error) {
    status = Status::fileError("cannot read " + path + ": read error # " + std::to_string(error.code()));
  }
  return std::nullopt;
}

}  // namespace velmora
