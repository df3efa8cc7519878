#include "input/csv_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/number_format.h"

namespace velmora {
namespace {

// Longest field quoted in a message.
constexpr size_t kQuotedFieldMax = 20;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trimmed(std::string_view field) {
  const size_t first = field.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = field.find_last_not_of(" \t");
  std::string out(field.substr(first, last + 1 - first));
  if (out.size() >= 2 && out.front() == '"' && out.back() == '"')
    out = trimmed(out.substr(1, out.size() - 2));
  return out;
}

std::string quoted(const std::string& text) {
  std::string shown = text.size() > kQuotedFieldMax ? text.substr(0, kQuotedFieldMax - 3) + "..." : text;
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return "\"" + shown + "\"";
}

std::vector<std::string> fields(std::string_view row) {
  const char separator = row.find(';') != std::string_view::npos ? ';' : ',';
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = row.find(separator, start);
    out.push_back(trimmed(row.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// The text of a plain decimal number (sign, digits, point, exponent), with a
// decimal comma read as a point; nothing when the field is not one.
std::optional<std::string> numberText(std::string text) {
  if (text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return text;
}

// A header names the columns: its first field does not start like a number.
bool isHeader(const std::string& firstField) {
  return firstField.empty() ||
         std::string_view("0123456789+-.,").find(firstField[0]) == std::string_view::npos;
}

std::optional<bool> failedState(const std::string& field) {
  const std::string s = lower(field);
  if (s == "f" || s == "failed" || s == "1") return true;
  if (s == "s" || s == "suspended" || s == "0") return false;
  return std::nullopt;
}

}  // namespace

bool isCsvFileName(std::string_view fileName) {
  return fileName.size() > 4 && lower(fileName.substr(fileName.size() - 4)) == ".csv";
}

CsvSample readCsvSample(std::string_view text, const std::string& fileName, size_t limit) {
  CsvSample sample;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int rowNumber = 0;
  bool firstRow = true;
  size_t pos = 0;
  auto fail = [&](const std::string& what) {
    sample = CsvSample{};
    sample.error = fileName + " row " + std::to_string(rowNumber) + ": " + what;
    return sample;
  };
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) pos += text.substr(pos, 2) == "\r\n" ? 2 : 1;
    ++rowNumber;
    if (trimmed(row).empty()) continue;
    const std::vector<std::string> f = fields(row);
    const bool header = firstRow && isHeader(f[0]);
    firstRow = false;
    if (header) continue;
    if (f.size() < 2) return fail("a value and its state (F or S) are wanted");
    if (f.size() > 3) return fail("more than three fields (value, state, count)");
    const std::optional<std::string> valueText = numberText(f[0]);
    if (!valueText) return fail(quoted(f[0]) + " is not a number");
    // The program reads values as singles; one beyond their range is refused.
    if (!isNumericReply(*valueText)) return fail(quoted(f[0]) + " is out of range");
    const float value = numericValue(*valueText);
    if (!(value > 0)) return fail("the value " + quoted(f[0]) + " is not above 0");
    const std::optional<bool> failed = failedState(f[1]);
    if (!failed) return fail("the state " + quoted(f[1]) + " is not F or S (failed/suspended, 1/0)");
    long count = 1;
    if (f.size() == 3 && !f[2].empty()) {
      const bool whole = std::all_of(f[2].begin(), f[2].end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!whole || f[2].size() > 9 || (count = std::stol(f[2])) < 1)
        return fail("the count " + quoted(f[2]) + " is not a whole number from 1");
    }
    if (sample.values.size() + static_cast<size_t>(count) > limit)
      return fail("more than " + std::to_string(limit) + " observations");
    std::string plain = *valueText;
    if (plain.front() == '+') plain.erase(0, 1);
    for (long k = 0; k < count; ++k) {
      sample.values.push_back(*failed ? value : -value);
      sample.texts.push_back(plain);
    }
  }
  if (sample.values.empty()) {
    sample.error = fileName + ": no observation";
  }
  return sample;
}

}  // namespace velmora
