// The rows of result lines on a screen of a given width: a text runs on into
// the next row, a number that does not fit moves to the next row whole, a
// zone pads to the next 14-column zone or ends the row; trailing blanks go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/result_lines.h"

namespace velmora {
namespace {

struct RowsCase {
  const char* name;
  int columns;
  std::vector<std::string> expected;
};

ResultLines sampleLines() {
  ResultLine first;
  first.text("abcdefghij").zone().text("klm");
  ResultLine second;
  second.text("x= ").number(12.5f).text("  y");
  ResultLine warning;
  warning.role = ResultLine::Role::Warning;
  warning.text("note");
  return {first, second, warning};
}

TEST(ScreenRows, WrapsTextNumbersAndZonesByTheWidth) {
  const RowsCase cases[] = {
      {"Wide", 80, {"abcdefghij    klm", "x=  12.5   y", "note"}},
      // The number fits after "x= " only on a row of nine.
      {"NumberMovesWhole", 8, {"abcdefgh", "ij", "klm", "x=", " 12.5", "y", "note"}},
      // The zone would pass the width: the row ends there.
      {"ZonePastTheWidth", 12, {"abcdefghij", "klm", "x=  12.5   y", "note"}},
      // A text runs on; the number (" 12.5 ", its sign's blank and a
      // trailing one) starts a row and, wider than the screen, runs on too.
      {"Narrow", 4, {"abcd", "efgh", "ij", "klm", "x=", " 12.", "5", "y", "note"}},
      {"OneColumn", 1, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "x", "=", "", "",
                        "1", "2", ".", "5", "", "", "", "y", "n", "o", "t", "e"}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screenRows(sampleLines(), c.columns), c.expected);
  }
}

TEST(ScreenRows, ResultTextsLeaveOutWarningsAndPrompts) {
  EXPECT_EQ(resultTexts(sampleLines()), (std::vector<std::string>{"abcdefghij    klm", "x=  12.5   y"}));
}

}  // namespace
}  // namespace velmora
