#include "input/repair_data.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "input/csv_rows.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

// Most rows a file of events holds; a test or a fleet's history is far
// shorter, and the bound keeps a wrong file from filling the memory.
constexpr size_t kMaxEventRows = 1'000'000;

std::string where(const std::string& path, int line) {
  return path + ": line " + std::to_string(line) + ": ";
}

std::optional<double> numberOf(const std::string& field) {
  const std::optional<std::string> text = csvNumberText(field);
  if (!text) return std::nullopt;
  return std::strtod(text->c_str(), nullptr);
}

// The column named by one of `names` in a header; -1 when none.
int columnOf(const std::vector<std::string>& header, std::initializer_list<const char*> names) {
  for (size_t i = 0; i < header.size(); ++i)
    for (const char* name : names)
      if (asciiLower(header[i]) == name) return static_cast<int>(i);
  return -1;
}

// The field in `column` of a row; empty past its end or for no column (-1).
std::string fieldAt(const std::vector<std::string>& fields, int column) {
  return column >= 0 && static_cast<size_t>(column) < fields.size() ? fields[column] : std::string();
}

// Reads every row through `take` (fields and line); the first failing
// status ends it. A read error and a row too long are file errors.
template <typename Take>
Status eachRow(InputFile& file, const std::string& path, Take take) {
  CsvRowReader rows([&file](char* buffer, size_t size) { return file.read(buffer, size); });
  int line = 0;
  try {
    while (std::optional<std::string> row = rows.next()) {
      ++line;
      if (rows.tooLong())
        return Status::badData(where(path, line) + "a row longer than " + std::to_string(kCsvLongestRow) +
                               " characters");
      if (line == 1 && csvLooksLikeUtf16(*row))
        return Status::badData(path + ": the file is in UTF-16; save it as UTF-8 or ASCII");
      // A spreadsheet's UTF-8 byte-order mark is no part of the first field.
      if (line == 1 && row->starts_with("\xEF\xBB\xBF")) row->erase(0, 3);
      if (static_cast<size_t>(line) > kMaxEventRows)
        return Status::badData(path + ": more than " + std::to_string(kMaxEventRows) + " rows");
      // A Ctrl-Z ends a data file, as the file menu reads them.
      const size_t stop = row->find('\x1A');
      const bool ended = stop != std::string::npos;
      if (ended) row->resize(stop);
      std::vector<std::string> fields = csvFields(*row);
      const bool blank =
          std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
      if (!blank) {
        if (Status s = take(fields, line); !s.ok()) return s;
      }
      if (ended) break;
    }
  } catch (const ProgramError& error) {
    return Status::fileError(path + ": read error # " + std::to_string(error.code()));
  }
  return {};
}

}  // namespace

Status readGrowthData(InputFile& file, const std::string& path, bool csv, GrowthData& out) {
  int timeColumn = 0, eventColumn = csv ? 1 : -1;
  // A header that names the event column: each row says its event, as in
  // the life-data and fleet files; without one a row may give its time
  // alone (a failure).
  bool namedEvent = false;
  bool first = true;
  const Status status =
      eachRow(file, path, [&](const std::vector<std::string>& fields, int line) -> Status {
        if (!csv) {
          // A data file: every field is one time.
          for (const std::string& f : fields) {
            if (f.empty()) continue;
            const std::optional<double> t = numberOf(f);
            if (!t) return Status::badData(where(path, line) + csvQuoted(f) + " is not a number");
            out.times.push_back(*t);
            out.lines.push_back(line);
          }
          return {};
        }
        if (std::exchange(first, false) && csvIsHeader(fields)) {
          timeColumn = columnOf(fields, {"time", "value", "t"});
          eventColumn = columnOf(fields, {"event", "state"});
          namedEvent = eventColumn >= 0;
          if (timeColumn < 0) return Status::badData(path + ": the header names no column time (or value)");
          return {};
        }
        const auto field = [&](int column) { return fieldAt(fields, column); };
        const std::optional<double> t = numberOf(field(timeColumn));
        if (!t)
          return Status::badData(where(path, line) + "the time " + csvQuoted(field(timeColumn)) +
                                 " is not a number");
        const std::string event = asciiLower(field(eventColumn));
        if (event.empty() && namedEvent)
          return Status::badData(where(path, line) + "no event given (F a failure, E the end of the test " +
                                 "or S)");
        if (event.empty() || event == "f") {
          out.times.push_back(*t);
          out.lines.push_back(line);
        } else if (event == "s") {
          ++out.suspendedRows;
        } else if (event == "e") {
          if (out.end)
            return Status::badData(where(path, line) + "a second end of the test (the first on line " +
                                   std::to_string(out.endLine) + ")");
          out.end = *t;
          out.endLine = line;
        } else {
          return Status::badData(where(path, line) + "the event " + csvQuoted(field(eventColumn)) +
                                 " is none of F (a failure), E (the end of the test) or S");
        }
        return {};
      });
  return status;
}

Status readSystemEvents(InputFile& file, const std::string& path, std::vector<SystemEvent>& out) {
  int systemColumn = 0, timeColumn = 1, eventColumn = 2;
  bool first = true;
  return eachRow(file, path, [&](const std::vector<std::string>& fields, int line) -> Status {
    if (std::exchange(first, false) && csvIsHeader(fields)) {
      systemColumn = columnOf(fields, {"system", "id", "unit"});
      timeColumn = columnOf(fields, {"time", "t"});
      eventColumn = columnOf(fields, {"event", "state"});
      if (systemColumn < 0 || timeColumn < 0 || eventColumn < 0)
        return Status::badData(path + ": the header needs the columns system, time and event");
      return {};
    }
    const auto field = [&](int column) { return fieldAt(fields, column); };
    SystemEvent e;
    e.system = field(systemColumn);
    e.line = line;
    if (e.system.empty()) return Status::badData(where(path, line) + "no system named");
    const std::optional<double> t = numberOf(field(timeColumn));
    if (!t)
      return Status::badData(where(path, line) + "the time " + csvQuoted(field(timeColumn)) +
                             " is not a number");
    e.time = *t;
    const std::string event = asciiLower(field(eventColumn));
    if (event != "f" && event != "e")
      return Status::badData(where(path, line) + "the event " + csvQuoted(field(eventColumn)) +
                             " is neither F (a failure) nor E (the end of observation)");
    e.end = event == "e";
    out.push_back(std::move(e));
    return {};
  });
}

}  // namespace velmora
