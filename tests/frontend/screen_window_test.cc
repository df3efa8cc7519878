// The rows of the emulated screen a short terminal shows, and the least
// terminal size.
#include "frontend/screen_window.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace velmora::tui {
namespace {

struct WindowCase {
  int screenRows, termRows, cursorRow;
  bool cursorVisible;
  int lastOutputRow;
  int expectedTop;
};

class RowWindow : public testing::TestWithParam<WindowCase> {};

// "Screen25OnTerm24_Cursor1_Output25", with "_Hidden" for a hidden cursor.
std::string windowCaseName(const testing::TestParamInfo<WindowCase>& info) {
  const WindowCase& c = info.param;
  return "Screen" + std::to_string(c.screenRows) + "OnTerm" + std::to_string(c.termRows) + "_Cursor" +
         std::to_string(c.cursorRow) + "_Output" + std::to_string(c.lastOutputRow) +
         (c.cursorVisible ? "" : "_Hidden");
}

TEST_P(RowWindow, ShowsTheRowsThatMatter) {
  const WindowCase& c = GetParam();
  EXPECT_EQ(firstShownRow(c.screenRows, c.termRows, c.cursorRow, c.cursorVisible, c.lastOutputRow),
            c.expectedTop);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowWindow,
                         testing::Values(
                             // 25 rows on 24: rows 1-24, or 2-25 while the cursor or the output is on 25.
                             WindowCase{25, 24, 1, true, 1, 1}, WindowCase{25, 24, 24, true, 24, 1},
                             WindowCase{25, 24, 25, true, 3, 2}, WindowCase{25, 24, 3, false, 25, 2},
                             WindowCase{25, 24, 25, false, 25, 2}, WindowCase{25, 24, 12, true, 20, 1},
                             // Cursor on 1 and output on 25 cannot both show: a visible cursor wins.
                             WindowCase{25, 24, 1, true, 25, 1}, WindowCase{25, 24, 1, false, 25, 2},
                             // Tall enough terminals show the screen from row 1.
                             WindowCase{25, 25, 25, true, 25, 1}, WindowCase{25, 50, 25, true, 25, 1},
                             WindowCase{43, 43, 43, true, 43, 1},
                             // 43 rows on 24: the window follows, within rows 1..20 as its top.
                             WindowCase{43, 24, 5, true, 20, 1}, WindowCase{43, 24, 30, true, 30, 7},
                             WindowCase{43, 24, 43, true, 43, 20}, WindowCase{43, 24, 10, true, 40, 10},
                             WindowCase{43, 24, 40, true, 10, 17}, WindowCase{43, 24, 10, false, 40, 17},
                             WindowCase{43, 30, 43, false, 1, 14}),
                         windowCaseName);

TEST(TerminalSize, EightyByTwentyFourIsTheLeast) {
  struct Case {
    int cols, rows;
    bool tooSmall;
  };
  const Case cases[] = {{80, 24, false},  {79, 24, true}, {80, 23, true},
                        {200, 60, false}, {40, 10, true}, {80, 25, false}};
  for (const Case& c : cases)
    EXPECT_EQ(terminalTooSmall(c.cols, c.rows), c.tooSmall) << c.cols << "x" << c.rows;
}

TEST(TerminalSize, RequestFitsOneLineOfASmallTerminal) {
  std::string message = tooSmallMessage(79, 23);
  EXPECT_NE(message.find("80 x 24"), std::string::npos);
  EXPECT_LE(message.size(), 79u);
}

}  // namespace
}  // namespace velmora::tui
