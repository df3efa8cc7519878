// The analysis's CSV read: rows of the common form take a quick path, which
// must give what the general path gives for the same row (its values, texts
// and doubles, its message where the row is wrong), and rows must come out
// the same whatever pieces the file is read in.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "input/csv_data.h"
#include "input/csv_rows.h"

namespace velmora {
namespace {

// The first row of a file always takes the general path; after a blank
// first row the same row is the second, which the quick path reads where it
// can. The messages differ in the row's number alone.
TEST(CsvValues, TheQuickPathReadsAsTheGeneralPath) {
  const char* rows[] = {
      "1.5,F", "17.88,S", "1e5,s", "1E+3,f", "1e-3,1", "00012,0", ".5,F", "5.,S", "3,F,2", "3,S,",
      "3,F,000000007", "1.000000059604644775390625,F", "16777217,S", "3.4028235e38,F",
      // Midpoints between singles (2^24 + 1, 1 + 2^-24), a hair off them, the
      // ends of the normal singles, and digits that from_chars takes.
      "16777217.0000000001,F", "1.00000005960464477539062501,S", "1.0000000596046447753906249,F",
      "1.1754943508e-38,F", "1.1754942e-38,S", "3.40282356e38,F", "3.4028235677973366e38,S",
      "1e400,F", "1e-400,S", "5e-324,F", "1.5x,F", "1E5,F", "0.000001,S",
      // Wrong, or for the general path: each with the general path's outcome.
      "3,F,0", "3,F,+2", "3,F,-1", "3,F,1234567890", "3,F,2,9", "3,X", "3,failed", "3,suspended",
      "1e,F", "1e39,F", "3.4028236e38,F", "1e-50,F", "1e-45,F", "1e-38,S", "0,F", "0.0e7,S", "-3,F",
      "+3,F", "nan,F", "inf,S", "0x10,F", "1,F\t", " 1,F", "1 ,F", "1;F", "\"2\",F", "1,5", "7",
      "1,F,3,", ",F", "1..2,F", "1e5e5,F", "1-2,F", "1,,3"};
  for (const char* row : rows) {
    const std::string text = std::string(row) + "\n";
    const CsvSample general = readCsvSample(text, "a.csv", 100);
    const CsvSample quick = readCsvSample("\n" + text, "a.csv", 100);
    const CsvValues values = readCsvValues("\n" + text, "a.csv", 100);
    std::string error = quick.error;
    if (const size_t at = error.find("row 2"); at != std::string::npos) error.replace(at, 5, "row 1");
    EXPECT_EQ(error, general.error) << row;
    EXPECT_EQ(values.error, quick.error) << row;
    EXPECT_EQ(quick.values, general.values) << row;
    EXPECT_EQ(quick.texts, general.texts) << row;
    ASSERT_EQ(values.values, general.values) << row;
    // The double of each value is its text's, with the state's sign.
    for (size_t i = 0; i < general.values.size(); ++i) {
      double written = 0;
      const std::string& t = general.texts[i];
      std::from_chars(t.data(), t.data() + t.size(), written);
      EXPECT_EQ(values.written[i], general.values[i] < 0 ? -written : written) << row;
    }
  }
}

TEST(CsvValues, TheLimitCountsEveryUnitOfARow) {
  EXPECT_EQ(readCsvValues("v,s\n1,F\n2,S,3\n", "a.csv", 4).values, (std::vector<float>{1, -2, -2, -2}));
  EXPECT_EQ(readCsvValues("v,s\n1,F\n2,S,4\n", "a.csv", 4).error, "a.csv row 3: more than 4 observations");
  EXPECT_TRUE(readCsvValues("v,s\n1,F\n2,S,4\n", "a.csv", 4).values.empty());
}

// Rows split at CR LF, LF and CR, across pieces of any size; a row of
// kCsvLongestRow characters is whole, one more ends the read.
TEST(CsvRowReader, RowsAreTheSameInPiecesOfAnySize) {
  const std::string longest(kCsvLongestRow, '7');
  const std::string text = "a,b\r\n\r\n1,F\r2,S\n\n" + longest + "\r\n3,F" + "\r\n" + longest + "8\nlast";
  const std::vector<std::string> expected = {"a,b", "", "1,F", "2,S", "", longest, "3,F", longest};
  for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{4095}, text.size()}) {
    size_t at = 0;
    CsvRowReader rows([&](char* buffer, size_t size) {
      const size_t n = std::min({size, piece, text.size() - at});
      std::copy_n(text.data() + at, n, buffer);
      at += n;
      return n;
    });
    std::vector<std::string> got;
    bool tooLong = false;
    while (const std::optional<std::string_view> row = rows.nextView()) {
      got.emplace_back(*row);
      tooLong = rows.tooLong();
    }
    EXPECT_EQ(got, expected) << piece;
    EXPECT_TRUE(tooLong) << piece;
  }
}

}  // namespace
}  // namespace velmora
