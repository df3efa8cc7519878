#include "input/csv_rows.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/cp437.h"

namespace velmora {
namespace {

// Longest field quoted in a message.
constexpr size_t kQuotedFieldMax = 20;

// A word of a header: a letter first (an ASCII one, or any character beyond
// ASCII), then letters, digits, blanks and the marks column names use. "nan"
// and "inf" read as numbers, not as words.
bool isWord(const std::string& field) {
  const auto letter = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
  if (field.empty() || !letter(static_cast<unsigned char>(field[0]))) return false;
  const std::string l = asciiLower(field);
  if (l == "nan" || l == "inf" || l == "infinity") return false;
  return std::all_of(field.begin(), field.end(), [&](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return letter(c) || std::isdigit(c) ||
           std::string_view(" _-.()[]/%#").find(ch) != std::string_view::npos;
  });
}

}  // namespace

CsvRowReader::CsvRowReader(const std::function<size_t(char*, size_t)>& read)
    : read_(read), piece_(kCsvReadPiece, 0) {}

std::optional<std::string> CsvRowReader::next() {
  const std::optional<std::string_view> row = nextView();
  if (!row) return std::nullopt;
  return std::string(*row);
}

std::optional<std::string_view> CsvRowReader::nextView() {
  tooLong_ = false;
  if (ended_) return std::nullopt;
  carried_.clear();
  bool any = false;
  for (;;) {  // every pass takes the rest of the piece or ends the row
    if (pos_ == length_) {
      length_ = read_(piece_.data(), piece_.size());
      pos_ = 0;
      if (length_ == 0) {
        ended_ = true;
        if (!any) return std::nullopt;
        return std::string_view(carried_);
      }
    }
    if (afterCr_) {
      afterCr_ = false;
      if (piece_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* begin = piece_.data() + pos_;
    const char* end = piece_.data() + length_;
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    const size_t taken = static_cast<size_t>(stop - begin);
    if (taken > 0) any = true;
    if (carried_.size() + taken > kCsvLongestRow) {
      // Too long for a row: the rest is not read, the row is an error.
      carried_.append(begin, kCsvLongestRow - carried_.size());
      tooLong_ = true;
      ended_ = true;
      return std::string_view(carried_);
    }
    if (stop == end) {
      carried_.append(begin, taken);
      pos_ = length_;
      continue;
    }
    pos_ += taken + 1;
    afterCr_ = *stop == '\r';
    if (carried_.empty()) return std::string_view(begin, taken);
    carried_.append(begin, taken);
    return std::string_view(carried_);
  }
}

std::function<size_t(char*, size_t)> csvTextSource(std::string_view text) {
  return [text, at = size_t{0}](char* buffer, size_t size) mutable {
    const size_t n = std::min(size, text.size() - at);
    std::copy_n(text.data() + at, n, buffer);
    at += n;
    return n;
  };
}

std::string csvTrimmed(std::string_view field) {
  const size_t first = field.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = field.find_last_not_of(" \t");
  std::string out(field.substr(first, last + 1 - first));
  if (out.size() >= 2 && out.front() == '"' && out.back() == '"')
    out = csvTrimmed(out.substr(1, out.size() - 2));
  return out;
}

std::string csvQuoted(const std::string& text) {
  std::string shown = text.size() > kQuotedFieldMax ? text.substr(0, kQuotedFieldMax - 3) + "..." : text;
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return "\"" + shown + "\"";
}

std::vector<std::string> csvFields(std::string_view row) {
  const char separator = row.find(';') != std::string_view::npos ? ';' : ',';
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = row.find(separator, start);
    out.push_back(csvTrimmed(row.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

std::optional<std::string> csvNumberText(std::string text) {
  if (text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return text;
}

std::optional<long> csvCount(const std::string& text, long most, std::string& problem) {
  const bool whole =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const long count = whole && text.size() <= 9 ? std::stol(text) : 0;
  if (count < 1 || count > most) {
    problem = "the count " + csvQuoted(text) + " is not a whole number from 1 to " + std::to_string(most);
    return std::nullopt;
  }
  return count;
}

bool csvIsHeader(const std::vector<std::string>& fields) {
  if (!isWord(fields[0])) return false;
  return std::all_of(fields.begin(), fields.end(),
                     [](const std::string& f) { return f.empty() || isWord(f); });
}

bool csvLooksLikeUtf16(std::string_view row) {
  return row.starts_with("\xFF\xFE") || row.starts_with("\xFE\xFF") ||
         row.find('\0') != std::string_view::npos;
}

}  // namespace velmora
