#include "input/csv_data.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>

#include "input/csv_rows.h"
#include "input/interval_csv.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

// A row of the common form, value,state[,count] with a plain positive
// value, F, S, 1 or 0 and a whole count, without blanks, quotes or
// semicolons: read without the general path's copies, to the same value and
// double as the general path gives. False for any other row, which the
// general path then reads (and, where it is wrong, names the fault of).
struct QuickRow {
  float value = 0;
  double written = 0;
  bool failed = false;
  long count = 1;
  std::string_view text;  // the value's digits
};

// The single the digits read as, from their double d. A midpoint between
// two singles is a double, so none lies between the digits and d, their
// nearest double: the single nearest d is the single nearest the digits,
// unless d is that midpoint itself. There, and outside the normal singles,
// the digits are read again as a single (0 where that read fails).
float singleOf(std::string_view digits, double d) {
  if (d >= std::numeric_limits<float>::min() && d <= std::numeric_limits<float>::max()) {
    const auto single = static_cast<float>(d);
    const double back = single;
    // The positive single on d's side of it, by its bits.
    const auto bits = std::bit_cast<uint32_t>(single);
    const double neighbour = std::bit_cast<float>(d > back ? bits + 1 : bits - 1);
    if (back == d || 0.5 * (back + neighbour) != d) return single;
  }
  float read = 0;
  const auto r =
      std::from_chars(digits.data(), digits.data() + digits.size(), read, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == digits.data() + digits.size() ? read : 0;
}

bool quickRow(std::string_view row, QuickRow& out) {
  const size_t first = row.find(',');
  if (first == std::string_view::npos || first == 0) return false;
  const std::string_view value = row.substr(0, first);
  // A digit or point first: no sign (a negative value is an error), and no
  // word, so the row is no header; the number then the whole field, finite
  // (from_chars takes no blank, sign or hexadecimal here, and "inf" or
  // "nan" only after a letter first, which this is not).
  if (!(std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.')) return false;
  const char* end = value.data() + value.size();
  const auto wide = std::from_chars(value.data(), end, out.written, std::chars_format::general);
  if (wide.ec != std::errc() || wide.ptr != end || !std::isfinite(out.written)) return false;
  out.value = singleOf(value, out.written);
  if (!(out.value > 0)) return false;
  std::string_view rest = row.substr(first + 1);
  const size_t second = rest.find(',');
  const std::string_view state = rest.substr(0, second);
  if (state.size() != 1) return false;
  switch (state[0]) {
    case 'F': case 'f': case '1': out.failed = true; break;
    case 'S': case 's': case '0': out.failed = false; break;
    default: return false;
  }
  out.count = 1;
  if (second != std::string_view::npos) {
    const std::string_view count = rest.substr(second + 1);
    if (count.find(',') != std::string_view::npos || count.size() > 9) return false;
    if (!count.empty()) {
      const auto read = std::from_chars(count.data(), count.data() + count.size(), out.count);
      if (read.ec != std::errc() || read.ptr != count.data() + count.size() || count[0] == '+' ||
          count[0] == '-' || out.count < 1)
        return false;
    }
  }
  out.text = value;
  return true;
}

// The observations read into a CsvSample: each value with its text.
struct WithTexts {
  CsvSample& sample;
  size_t size() const { return sample.values.size(); }
  void add(float value, std::string_view text, long count) {
    for (long k = 0; k < count; ++k) {
      sample.values.push_back(value);
      sample.texts.emplace_back(text);
    }
  }
};

// Into CsvValues: each value with its double.
struct WithDoubles {
  CsvValues& sample;
  size_t size() const { return sample.values.size(); }
  void add(float value, std::string_view text, long count) {
    double written = 0;
    std::from_chars(text.data(), text.data() + text.size(), written);
    add(value, value < 0 ? -written : written, count);
  }
  void add(float value, double written, long count) {
    if (count == 1) {  // the common row, without the fill's set-up
      sample.values.push_back(value);
      sample.written.push_back(written);
      return;
    }
    sample.values.insert(sample.values.end(), static_cast<size_t>(count), value);
    sample.written.insert(sample.written.end(), static_cast<size_t>(count), written);
  }
};

template <class Sample, class Out>
Sample readRows(CsvRowReader& rows, const std::string& fileName, size_t limit) {
  Sample sample;
  Out out{sample};
  int rowNumber = 0;
  bool firstRow = true;
  auto fail = [&](const std::string& what) {
    sample = Sample{};
    sample.error = fileName + " row " + std::to_string(rowNumber) + ": " + what;
    return sample;
  };
  QuickRow quick;
  while (std::optional<std::string_view> text = rows.nextView()) {
    std::string_view row = *text;
    ++rowNumber;
    if (rowNumber > 1 && !rows.tooLong() && quickRow(row, quick)) {
      firstRow = false;
      if (out.size() + static_cast<size_t>(quick.count) > limit)
        return fail("more than " + std::to_string(limit) + " observations");
      const float value = quick.failed ? quick.value : -quick.value;
      if constexpr (std::is_same_v<Out, WithDoubles>)
        out.add(value, quick.failed ? quick.written : -quick.written, quick.count);
      else out.add(value, quick.text, quick.count);
      continue;
    }
    if (rowNumber == 1 && row.starts_with("\xEF\xBB\xBF")) row.remove_prefix(3);
    if (rowNumber == 1 && csvLooksLikeUtf16(row))
      return fail("the file is UTF-16 or not text: save it as UTF-8 or plain text");
    if (rows.tooLong()) return fail("longer than " + std::to_string(kCsvLongestRow) + " characters");
    if (csvTrimmed(row).empty()) continue;
    const std::vector<std::string> f = csvFields(row);
    const bool header = firstRow && csvIsHeader(f);
    firstRow = false;
    if (header && isIntervalHeader(f)) {
      sample = Sample{};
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
    if (out.size() + static_cast<size_t>(count) > limit)
      return fail("more than " + std::to_string(limit) + " observations");
    out.add(*failed ? *value : -*value, plain, count);
  }
  if (out.size() == 0) {
    sample.error = fileName + ": no observation";
  }
  return sample;
}

// Reads with rows taken from the text.
template <class Sample, class Out>
Sample readText(std::string_view text, const std::string& fileName, size_t limit) {
  CsvRowReader rows(csvTextSource(text));
  return readRows<Sample, Out>(rows, fileName, limit);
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
  return readText<CsvSample, WithTexts>(text, fileName, limit);
}

CsvSample readCsvSample(InputFile& file, const std::string& fileName, size_t limit) {
  CsvRowReader rows([&](char* buffer, size_t size) { return file.read(buffer, size); });
  return readRows<CsvSample, WithTexts>(rows, fileName, limit);
}

CsvValues readCsvValues(std::string_view text, const std::string& fileName, size_t limit) {
  return readText<CsvValues, WithDoubles>(text, fileName, limit);
}

CsvValues readCsvValues(InputFile& file, const std::string& fileName, size_t limit) {
  CsvRowReader rows([&](char* buffer, size_t size) { return file.read(buffer, size); });
  CsvValues read = readRows<CsvValues, WithDoubles>(rows, fileName, limit);
  // The arrays grew by doubling: a large sample is held in its own size.
  read.values.shrink_to_fit();
  read.written.shrink_to_fit();
  return read;
}

bool isCsvFileName(std::string_view fileName) {
  return fileName.size() > 4 && asciiLower(fileName.substr(fileName.size() - 4)) == ".csv";
}

}  // namespace velmora
