#include "input/csv_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "input/csv_rows.h"
#include "input/interval_csv.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

CsvSample readRows(CsvRowReader& rows, const std::string& fileName, size_t limit) {
  CsvSample sample;
  int rowNumber = 0;
  bool firstRow = true;
  auto fail = [&](const std::string& what) {
    sample = CsvSample{};
    sample.error = fileName + " row " + std::to_string(rowNumber) + ": " + what;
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
    const bool header = firstRow && csvIsHeader(f);
    firstRow = false;
    if (header && isIntervalHeader(f)) {
      sample = CsvSample{};
      sample.intervals = true;
      sample.error =
          fileName + " holds inspection intervals (start,end,count), not values and their states";
      return sample;
    }
    if (header) continue;
    if (f.size() < 2 && row.find('\t') != std::string_view::npos)
      return fail("fields separated by tabs: separate them by commas or semicolons");
    if (f.size() < 2) return fail("a value and its state (F or S) are wanted");
    if (f.size() > 3) return fail("more than three fields (value, state, count)");
    std::string problem, plain;
    const std::optional<float> value = csvSampleValue(f[0], problem, &plain);
    if (!value) return fail(problem);
    const std::optional<bool> failed = csvFailedState(f[1]);
    if (!failed) return fail("the state " + csvQuoted(f[1]) + " is not F or S (failed/suspended, 1/0)");
    long count = 1;
    if (f.size() == 3 && !f[2].empty()) {
      const bool whole = std::all_of(f[2].begin(), f[2].end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!whole || f[2].size() > 9 || (count = std::stol(f[2])) < 1)
        return fail("the count " + csvQuoted(f[2]) + " is not a whole number from 1");
    }
    if (sample.values.size() + static_cast<size_t>(count) > limit)
      return fail("more than " + std::to_string(limit) + " observations");
    for (long k = 0; k < count; ++k) {
      sample.values.push_back(*failed ? *value : -*value);
      sample.texts.push_back(plain);
    }
  }
  if (sample.values.empty()) {
    sample.error = fileName + ": no observation";
  }
  return sample;
}

}  // namespace

std::optional<bool> csvFailedState(const std::string& field) {
  const std::string s = asciiLower(field);
  if (s == "f" || s == "failed" || s == "1") return true;
  if (s == "s" || s == "suspended" || s == "0") return false;
  return std::nullopt;
}

std::optional<float> csvSampleValue(const std::string& field, std::string& problem, std::string* plain) {
  const std::optional<std::string> valueText = csvNumberText(field);
  if (!valueText) {
    problem = csvQuoted(field) + " is not a number";
    return std::nullopt;
  }
  // The program reads values as singles; one beyond their range is refused.
  if (!isNumericReply(*valueText)) {
    problem = csvQuoted(field) + " is out of range";
    return std::nullopt;
  }
  const float value = numericValue(*valueText);
  if (value == 0 && std::strtod(valueText->c_str(), nullptr) > 0) {
    problem = "the value " + csvQuoted(field) + " is below the smallest number the program holds (1.4E-45)";
    return std::nullopt;
  }
  if (!(value > 0)) {
    problem = "the value " + csvQuoted(field) + " is not above 0";
    return std::nullopt;
  }
  if (plain) *plain = valueText->front() == '+' ? valueText->substr(1) : *valueText;
  return value;
}

CsvSample readCsvSample(std::string_view text, const std::string& fileName, size_t limit) {
  size_t at = 0;
  CsvRowReader rows([&](char* buffer, size_t size) {
    const size_t n = std::min(size, text.size() - at);
    std::copy_n(text.data() + at, n, buffer);
    at += n;
    return n;
  });
  return readRows(rows, fileName, limit);
}

CsvSample readCsvSample(InputFile& file, const std::string& fileName, size_t limit) {
  CsvRowReader rows([&](char* buffer, size_t size) { return file.read(buffer, size); });
  return readRows(rows, fileName, limit);
}

bool isCsvFileName(std::string_view fileName) {
  return fileName.size() > 4 && asciiLower(fileName.substr(fileName.size() - 4)) == ".csv";
}

}  // namespace velmora
