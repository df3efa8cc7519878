// The pieces of a CSV reader shared by the sample layouts: rows read piece
// by piece with bounded memory, fields split by commas or semicolons, plain
// decimal numbers, header words and quoting of fields in messages.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Bytes taken from the file at a time, and the longest row kept: a reader
// holds no more than these, whatever the size of the file.
inline constexpr size_t kCsvReadPiece = 64 * 1024;
inline constexpr size_t kCsvLongestRow = 4096;

// Rows of a CSV file, read piece by piece: a row ends at CR LF, LF or CR.
// A row longer than kCsvLongestRow ends the reading (`tooLong`).
class CsvRowReader {
 public:
  explicit CsvRowReader(const std::function<size_t(char*, size_t)>& read);

  // The next row; none at the end of the file.
  std::optional<std::string> next();
  // The same without a copy: the row in the reader's own buffer, good until
  // the next call.
  std::optional<std::string_view> nextView();
  // The row last returned was cut at kCsvLongestRow characters, and the last.
  bool tooLong() const { return tooLong_; }

 private:
  std::function<size_t(char*, size_t)> read_;
  std::string piece_;
  std::string carried_;  // a row begun in an earlier piece
  size_t pos_ = 0, length_ = 0;
  bool ended_ = false, afterCr_ = false, tooLong_ = false;
};

// A source for CsvRowReader that hands out `text` piece by piece; the text
// must outlive it.
std::function<size_t(char*, size_t)> csvTextSource(std::string_view text);

// The field without surrounding blanks and double quotes.
std::string csvTrimmed(std::string_view field);
// The field in double quotes for a message, long ones cut, control
// characters shown as '?'.
std::string csvQuoted(const std::string& text);
// The trimmed fields of a row, separated by semicolons when the row has one,
// else by commas.
std::vector<std::string> csvFields(std::string_view row);
// The text of a plain decimal number (sign, digits, point, exponent), with a
// decimal comma read as a point; nothing when the field is not one.
std::optional<std::string> csvNumberText(std::string text);
// A count field: a whole number from 1 to `most`; nothing, with the
// message in `problem`, when it is not one.
std::optional<long> csvCount(const std::string& text, long most, std::string& problem);
// A header names the columns: a row of words (empty fields aside).
bool csvIsHeader(const std::vector<std::string>& fields);
// Text in UTF-16 shows as a byte-order mark or as NUL bytes between the
// characters.
bool csvLooksLikeUtf16(std::string_view row);

}  // namespace velmora
