#include "input/csv_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/file_system.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

// Longest field quoted in a message.
constexpr size_t kQuotedFieldMax = 20;
// Bytes taken from the file at a time, and the longest row kept: a reader
// holds no more than these, whatever the size of the file.
constexpr size_t kReadPiece = 64 * 1024;
constexpr size_t kLongestRow = 4096;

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

// A word of a header: a letter first (an ASCII one, or any character beyond
// ASCII), then letters, digits, blanks and the marks column names use. "nan"
// and "inf" read as numbers, not as words.
bool isWord(const std::string& field) {
  const auto letter = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
  if (field.empty() || !letter(static_cast<unsigned char>(field[0]))) return false;
  const std::string l = lower(field);
  if (l == "nan" || l == "inf" || l == "infinity") return false;
  return std::all_of(field.begin(), field.end(), [&](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return letter(c) || std::isdigit(c) || std::string_view(" _-.()[]/%#").find(ch) != std::string_view::npos;
  });
}

// A header names the columns: a row of words (empty fields aside).
bool isHeader(const std::vector<std::string>& fields) {
  if (!isWord(fields[0])) return false;
  return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty() || isWord(f); });
}

// Text in UTF-16 shows as a byte-order mark or as NUL bytes between the
// characters.
bool looksLikeUtf16(std::string_view row) {
  return row.starts_with("\xFF\xFE") || row.starts_with("\xFE\xFF") || row.find('\0') != std::string_view::npos;
}

std::optional<bool> failedState(const std::string& field) {
  const std::string s = lower(field);
  if (s == "f" || s == "failed" || s == "1") return true;
  if (s == "s" || s == "suspended" || s == "0") return false;
  return std::nullopt;
}

// Rows of a CSV file, read piece by piece: a row ends at CR LF, LF or CR.
// A row longer than kLongestRow ends the reading (`tooLong`).
class RowReader {
 public:
  explicit RowReader(const std::function<size_t(char*, size_t)>& read) : read_(read), piece_(kReadPiece, 0) {}

  // The next row; none at the end of the file.
  std::optional<std::string> next() {
    tooLong_ = false;
    if (ended_) return std::nullopt;
    std::string row;
    bool any = false;
    for (;;) {  // every pass takes one byte or ends the row
      if (pos_ == length_) {
        length_ = read_(piece_.data(), piece_.size());
        pos_ = 0;
        if (length_ == 0) {
          ended_ = true;
          if (!any) return std::nullopt;
          return row;
        }
      }
      const char c = piece_[pos_++];
      if (afterCr_ && c == '\n') {
        afterCr_ = false;
        continue;
      }
      afterCr_ = c == '\r';
      if (c == '\r' || c == '\n') return row;
      any = true;
      if (row.size() == kLongestRow) {
        // Too long for a row: the rest is not read, the row is an error.
        tooLong_ = true;
        ended_ = true;
        return row;
      }
      row.push_back(c);
    }
  }

  // The row last returned was cut at kLongestRow characters, and the last.
  bool tooLong() const { return tooLong_; }

 private:
  std::function<size_t(char*, size_t)> read_;
  std::string piece_;
  size_t pos_ = 0, length_ = 0;
  bool ended_ = false, afterCr_ = false, tooLong_ = false;
};

CsvSample readRows(RowReader& rows, const std::string& fileName, size_t limit) {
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
    if (rowNumber == 1 && looksLikeUtf16(row))
      return fail("the file is UTF-16 or not text: save it as UTF-8 or plain text");
    if (rows.tooLong()) return fail("longer than " + std::to_string(kLongestRow) + " characters");
    if (trimmed(row).empty()) continue;
    const std::vector<std::string> f = fields(row);
    const bool header = firstRow && isHeader(f);
    firstRow = false;
    if (header) continue;
    if (f.size() < 2 && row.find('\t') != std::string_view::npos)
      return fail("fields separated by tabs: separate them by commas or semicolons");
    if (f.size() < 2) return fail("a value and its state (F or S) are wanted");
    if (f.size() > 3) return fail("more than three fields (value, state, count)");
    const std::optional<std::string> valueText = numberText(f[0]);
    if (!valueText) return fail(quoted(f[0]) + " is not a number");
    // The program reads values as singles; one beyond their range is refused.
    if (!isNumericReply(*valueText)) return fail(quoted(f[0]) + " is out of range");
    const float value = numericValue(*valueText);
    if (value == 0 && std::strtod(valueText->c_str(), nullptr) > 0)
      return fail("the value " + quoted(f[0]) + " is below the smallest number the program holds (1.4E-45)");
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

}  // namespace

CsvSample readCsvSample(std::string_view text, const std::string& fileName, size_t limit) {
  size_t at = 0;
  RowReader rows([&](char* buffer, size_t size) {
    const size_t n = std::min(size, text.size() - at);
    std::copy_n(text.data() + at, n, buffer);
    at += n;
    return n;
  });
  return readRows(rows, fileName, limit);
}

CsvSample readCsvSample(InputFile& file, const std::string& fileName, size_t limit) {
  RowReader rows([&](char* buffer, size_t size) { return file.read(buffer, size); });
  return readRows(rows, fileName, limit);
}

bool isCsvFileName(std::string_view fileName) {
  return fileName.size() > 4 && lower(fileName.substr(fileName.size() - 4)) == ".csv";
}

}  // namespace velmora
