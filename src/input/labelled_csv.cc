#include "input/labelled_csv.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "input/csv_data.h"
#include "input/csv_rows.h"
#include "input/interval_csv.h"
#include "platform/cp437.h"
#include "platform/file_system.h"

namespace velmora {
namespace {

// Where each named column is; -1 when the header has none.
struct Columns {
  int value = -1, state = -1, start = -1, end = -1, count = -1, label = -1;
  size_t fields = 0;
};

std::string layouts(std::string_view column) {
  const std::string c(column);
  return "value,state[,count]," + c + " or start,end[,count]," + c;
}

std::optional<Columns> headerColumns(const std::vector<std::string>& header, std::string_view column,
                                     std::string& problem) {
  Columns c;
  c.fields = header.size();
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = asciiLower(header[i]);
    int* slot = name == column    ? &c.label
                : name == "value" ? &c.value
                : name == "state" ? &c.state
                : name == "start" ? &c.start
                : name == "end"   ? &c.end
                : name == "count" ? &c.count
                                  : nullptr;
    if (!slot) {
      problem = "the column " + csvQuoted(header[i]) + " is not one of " + layouts(column);
      return std::nullopt;
    }
    if (*slot >= 0) {
      problem = "the column " + csvQuoted(header[i]) + " is named twice";
      return std::nullopt;
    }
    *slot = static_cast<int>(i);
  }
  const bool values = c.value >= 0 && c.state >= 0 && c.start < 0 && c.end < 0;
  const bool intervals = c.start >= 0 && c.end >= 0 && c.value < 0 && c.state < 0;
  if (c.label < 0 || !(values || intervals)) {
    problem = "the header names the columns " + layouts(column);
    return std::nullopt;
  }
  return c;
}

LabelledSample readRows(CsvRowReader& rows, const std::string& fileName, std::string_view column) {
  LabelledSample sample;
  int rowNumber = 0;
  std::optional<Columns> columns;
  auto fail = [&](const std::string& what) {
    sample.rows.clear();
    sample.status = Status::badData(fileName + " row " + std::to_string(rowNumber) + ": " + what);
    return sample;
  };
  while (std::optional<std::string> text = rows.next()) {
    std::string_view row = *text;
    ++rowNumber;
    if (rowNumber == 1 && row.starts_with("\xEF\xBB\xBF")) row.remove_prefix(3);
    if (rowNumber == 1 && csvLooksLikeUtf16(row))
      return fail("the file is UTF-16 or not text: save it as UTF-8 or plain text");
    if (rows.tooLong()) return fail("longer than " + std::to_string(kCsvLongestRow) + " characters");
    if (csvTrimmed(row).empty()) continue;
    const std::vector<std::string> f = csvFields(row);
    std::string problem;
    if (!columns) {
      if (!csvIsHeader(f))
        return fail("a header row naming the columns " + layouts(column) + " comes first");
      columns = headerColumns(f, column, problem);
      if (!columns) return fail(problem);
      sample.intervalLayout = columns->start >= 0;
      continue;
    }
    if (f.size() > columns->fields)
      return fail("more fields than the header's " + std::to_string(columns->fields));
    auto field = [&](int at) {
      return at >= 0 && static_cast<size_t>(at) < f.size() ? f[at] : std::string();
    };
    LabelledRow out;
    out.label = field(columns->label);
    out.row = rowNumber;
    if (sample.intervalLayout) {
      const std::optional<stats::Observation> o =
          intervalObservation(field(columns->start), field(columns->end), field(columns->count), problem);
      if (!o) return fail(problem);
      out.observation = *o;
    } else {
      const std::optional<float> value = csvSampleValue(field(columns->value), problem);
      if (!value) return fail(problem);
      const std::optional<bool> failed = csvFailedState(field(columns->state));
      if (!failed)
        return fail("the state " + csvQuoted(field(columns->state)) +
                    " is not F or S (failed/suspended, 1/0)");
      const std::string countText = field(columns->count);
      long count = 1;
      if (!countText.empty()) {
        const std::optional<long> c = csvCount(countText, kMaxIntervalCount, problem);
        if (!c) return fail(problem);
        count = *c;
      }
      out.value = *failed ? *value : -*value;
      out.observation = *failed ? stats::exactFailure(*value, static_cast<double>(count))
                                : stats::rightCensored(*value, static_cast<double>(count));
    }
    if (sample.rows.size() == kMaxIntervalRows)
      return fail("more than " + std::to_string(kMaxIntervalRows) + " rows");
    sample.rows.push_back(std::move(out));
  }
  if (!columns) {
    sample.status = Status::badData(fileName + ": no header row naming the columns " + layouts(column));
  } else if (sample.rows.empty()) {
    sample.status = Status::badData(fileName + ": no observation");
  }
  return sample;
}

LabelledSample readLabelled(const std::function<size_t(char*, size_t)>& read, const std::string& fileName,
                            std::string_view column) {
  CsvRowReader rows(read);
  return readRows(rows, fileName, column);
}

}  // namespace

LabelledSample readLabelledCsv(std::string_view text, const std::string& fileName,
                               std::string_view column) {
  return readLabelled(csvTextSource(text), fileName, column);
}

LabelledSample readLabelledCsv(InputFile& file, const std::string& fileName, std::string_view column) {
  return readLabelled([&](char* buffer, size_t size) { return file.read(buffer, size); }, fileName, column);
}

bool csvHeaderNames(std::string_view text, std::string_view column) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (;;) {
    const size_t end = text.find_first_of("\r\n");
    const std::string_view row = text.substr(0, end);
    if (!csvTrimmed(row).empty()) {
      const std::vector<std::string> f = csvFields(row);
      return csvIsHeader(f) && std::any_of(f.begin(), f.end(), [&](const std::string& name) {
               return asciiLower(name) == column;
             });
    }
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string> labelsInOrder(const std::vector<LabelledRow>& rows) {
  std::vector<std::string> out;
  for (const LabelledRow& r : rows)
    if (!r.label.empty() && std::find(out.begin(), out.end(), r.label) == out.end()) out.push_back(r.label);
  return out;
}

}  // namespace velmora
