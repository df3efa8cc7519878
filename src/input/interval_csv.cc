#include "input/interval_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "input/csv_rows.h"
#include "platform/cp437.h"
#include "platform/file_system.h"

namespace velmora {
namespace {

// Where each named column is; -1 when the header has none.
struct Columns {
  int start = -1, end = -1, count = -1;
  size_t fields = 0;
};

// The columns of a header row; the message of one the layout does not have.
std::optional<Columns> headerColumns(const std::vector<std::string>& header, std::string& problem) {
  Columns c;
  c.fields = header.size();
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = asciiLower(header[i]);
    int* slot = name == "start" ? &c.start : name == "end" ? &c.end : name == "count" ? &c.count : nullptr;
    if (!slot) {
      // A state or censoring flag is the usual extra column; its 0 and 1
      // mean opposite things in different programs, so none is guessed.
      problem = "the column " + csvQuoted(header[i]) +
                " is not one of start,end,count: in this layout the times themselves say what happened "
                "(start = end a failure, end empty still running, start empty or 0 failed before end)";
      return std::nullopt;
    }
    if (*slot >= 0) {
      problem = "the column " + csvQuoted(header[i]) + " is named twice";
      return std::nullopt;
    }
    *slot = static_cast<int>(i);
  }
  return c;
}

// A time field: empty (nothing), or a finite number from 0; else the
// message in `problem`.
std::optional<double> timeField(const std::string& field, const char* column, std::string& problem) {
  if (field.empty()) return std::nullopt;
  const std::optional<std::string> text = csvNumberText(field);
  const double v = text ? std::strtod(text->c_str(), nullptr) : NAN;
  if (!text || !std::isfinite(v)) {
    problem = std::string(column) + " " + csvQuoted(field) + " is not a number";
  } else if (v < 0) {
    problem = std::string(column) + " " + csvQuoted(field) + " is negative: times are from 0";
  }
  return v;
}

}  // namespace

std::optional<stats::Observation> intervalObservation(const std::string& startField,
                                                      const std::string& endField,
                                                      const std::string& countText, std::string& problem) {
  const std::optional<double> start = timeField(startField, "start", problem);
  if (!problem.empty()) return std::nullopt;
  const std::optional<double> end = timeField(endField, "end", problem);
  if (!problem.empty()) return std::nullopt;
  long count = 1;
  if (!countText.empty()) {
    const std::optional<long> c = csvCount(countText, kMaxIntervalCount, problem);
    if (!c) return std::nullopt;
    count = *c;
  }
  const bool startless = !start || *start == 0;
  auto refuse = [&](std::string what) {
    problem = std::move(what);
    return std::nullopt;
  };
  if (!start && !end) return refuse("neither start nor end: no time for the unit");
  if (!end) {
    if (*start == 0) return refuse("start 0 and no end: a unit running at 0 tells nothing");
    return stats::rightCensored(*start, static_cast<double>(count));
  }
  if (start && *start == *end) {
    if (*end == 0) return refuse("a failure at time 0");
    return stats::exactFailure(*end, static_cast<double>(count));
  }
  if (start && *end < *start) {
    std::string flag = (endField == "0" || endField == "1")
                           ? " (this layout holds times: a 0/1 state flag has no column here)"
                           : "";
    return refuse("end " + csvQuoted(endField) + " is before start " + csvQuoted(startField) + flag);
  }
  if (startless) {
    if (*end == 0) return refuse("a failure before time 0");
    return stats::leftCensored(*end, static_cast<double>(count));
  }
  return stats::intervalCensored(*start, *end, static_cast<double>(count));
}

namespace {

IntervalSample readRows(CsvRowReader& rows, const std::string& fileName) {
  IntervalSample sample;
  int rowNumber = 0;
  std::optional<Columns> columns;
  bool anyFailure = false;
  auto fail = [&](const std::string& what) {
    sample.rows.clear();
    sample.error = fileName + " row " + std::to_string(rowNumber) + ": " + what;
    return sample;
  };
  while (std::optional<std::string> text = rows.next()) {
    std::string_view row = *text;
    ++rowNumber;
    if (rowNumber == 1 && row.starts_with("\xEF\xBB\xBF")) row.remove_prefix(3);
    if (!columns && csvLooksLikeUtf16(row)) return sample;  // not this layout: the other reader says why
    if (rows.tooLong()) return fail("longer than " + std::to_string(kCsvLongestRow) + " characters");
    if (csvTrimmed(row).empty()) continue;
    const std::vector<std::string> f = csvFields(row);
    if (!columns) {
      // The first row decides the layout.
      if (!csvIsHeader(f) || !isIntervalHeader(f)) return sample;
      sample.intervalLayout = true;
      std::string problem;
      columns = headerColumns(f, problem);
      if (!columns) return fail(problem);
      continue;
    }
    if (f.size() > columns->fields)
      return fail("more fields than the header's " + std::to_string(columns->fields));
    auto field = [&](int at) {
      return at >= 0 && static_cast<size_t>(at) < f.size() ? f[at] : std::string();
    };
    std::string problem;
    const std::optional<stats::Observation> o =
        intervalObservation(field(columns->start), field(columns->end), field(columns->count), problem);
    if (!o) return fail(problem);
    if (o->upper != stats::kUnbounded) anyFailure = true;
    if (sample.rows.size() == kMaxIntervalRows)
      return fail("more than " + std::to_string(kMaxIntervalRows) + " rows");
    sample.rows.push_back({*o, rowNumber});
  }
  if (!columns) return sample;
  if (sample.rows.empty()) {
    sample.error = fileName + ": no observation";
  } else if (!anyFailure) {
    sample.rows.clear();
    sample.error = fileName + ": no failure information: every unit is still running (end empty)";
  }
  return sample;
}

}  // namespace

bool isIntervalHeader(const std::vector<std::string>& headerFields) {
  const auto named = [&](const char* name) {
    return std::any_of(headerFields.begin(), headerFields.end(),
                       [&](const std::string& f) { return asciiLower(f) == name; });
  };
  return named("start") && named("end");
}

IntervalSample readIntervalCsv(const std::function<size_t(char*, size_t)>& read,
                               const std::string& fileName) {
  CsvRowReader rows(read);
  return readRows(rows, fileName);
}

IntervalSample readIntervalCsv(std::string_view text, const std::string& fileName) {
  return readIntervalCsv(csvTextSource(text), fileName);
}

IntervalSample readIntervalCsv(InputFile& file, const std::string& fileName) {
  return readIntervalCsv([&](char* buffer, size_t size) { return file.read(buffer, size); }, fileName);
}

}  // namespace velmora
