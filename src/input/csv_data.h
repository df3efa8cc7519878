// Samples kept as CSV: one observation per row, its value, its state (F or
// S; also failed/suspended, 1/0, in any case) and an optional count of units
// with that value and state. An optional header row comes first; fields are
// separated by commas, or by semicolons, in which case a value may also
// carry a decimal comma. Blank rows are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class InputFile;

struct CsvSample {
  // The observations in row order, a row of count k repeated k times;
  // suspended units negative, as in a data file.
  std::vector<float> values;
  // Each value as the row wrote it (decimal point, no sign, no blanks), for
  // writing it back into a data file without a change of digits.
  std::vector<std::string> texts;
  // Empty, or what is wrong: "FILE row R: ..." for the first bad row.
  std::string error;
  // The header names the start,end,count layout of inspection intervals,
  // which this layout cannot hold (the error says so).
  bool intervals = false;
};

// Reads the CSV text of the file named `fileName` (the name is only for the
// message). At most `limit` observations; more is an error, not a cut. The
// header is a first row of words; a row of more than 4096 characters is an
// error. A failed read throws ProgramError.
CsvSample readCsvSample(std::string_view text, const std::string& fileName, size_t limit);
// The same, read from the file piece by piece.
CsvSample readCsvSample(InputFile& file, const std::string& fileName, size_t limit);

// A row's state field: failed (F, failed, 1) or suspended (S, suspended,
// 0), in any case; nothing when it is neither.
std::optional<bool> csvFailedState(const std::string& field);
// A row's value field, read as the program's single: above 0 and within
// the singles' range; nothing, with the message in `problem`, when it is
// not. `plain`, when given, receives the number's text without a sign.
std::optional<float> csvSampleValue(const std::string& field, std::string& problem,
                                    std::string* plain = nullptr);
// The same observations with each value's double as written (the row's
// digits read as a double, the sign of the state) in place of its text: the
// analysis's read, which holds any number of rows in 12 bytes each.
struct CsvValues {
  std::vector<float> values;
  std::vector<double> written;
  std::string error;
  bool intervals = false;
};
CsvValues readCsvValues(std::string_view text, const std::string& fileName, size_t limit);
CsvValues readCsvValues(InputFile& file, const std::string& fileName, size_t limit);

// True when the file name ends in ".csv" (any case).
bool isCsvFileName(std::string_view fileName);

}  // namespace velmora
