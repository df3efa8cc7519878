#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

std::string trimmed(const TextScreen& s, int row) {
  std::string t = s.rowText(row);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

TEST(TextScreen, PrintListZonesAndJoins) {
  TextScreen s;
  // PRINT 0; ","; 0.9948798 — a number, the move to the next zone, a number.
  s.printNumber(0);
  s.nextZone();
  s.printNumber(0.9948798f);
  s.newline();
  EXPECT_EQ(trimmed(s, 1), " 0" + std::string(13, ' ') + ".9948798");  // zone 2 starts at column 15
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorCol(), 1);
  // A print ending in a separator keeps the line; the next print continues it.
  s.print("xo= ");
  s.printNumber(2.5f);
  s.print("has");
  EXPECT_EQ(trimmed(s, 2), "xo=  2.5 has");
}

TEST(TextScreen, ZoneFromInsideAZoneAndPastTheLastZone) {
  TextScreen s;
  s.print(std::string(20, 'a'));
  s.nextZone();
  EXPECT_EQ(s.cursorCol(), 29);
  s.locate(1, 72);
  s.nextZone();  // no zone after column 71 on this line
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorCol(), 1);
}

TEST(TextScreen, WrapsAtColumn80WithoutABlankLine) {
  TextScreen s;
  s.print(std::string(80, 'x'));
  s.newline();
  s.print("y");
  EXPECT_EQ(trimmed(s, 1), std::string(80, 'x'));
  EXPECT_EQ(trimmed(s, 2), "y");
}

TEST(TextScreen, ScrollsAtTheBottom) {
  TextScreen s;
  for (int i = 1; i <= 26; ++i) {
    s.print("line" + std::to_string(i));
    s.newline();
  }
  EXPECT_EQ(trimmed(s, 1), "line3");
  EXPECT_EQ(trimmed(s, 24), "line26");
  EXPECT_EQ(s.cursorRow(), 25);
}

TEST(TextScreen, NumberThatDoesNotFitStartsANewLine) {
  TextScreen s;
  s.print(std::string(75, '-'));
  s.printNumber(31.43284f);  // " 31.43284 " is 10 characters
  EXPECT_EQ(trimmed(s, 2), " 31.43284");
}

TEST(TextScreen, WriteTextKeepsAttributesAndCursor) {
  TextScreen s;
  s.setColour(15, 1);
  s.clear();
  s.locate(5, 5);
  s.setColour(7, 0);
  s.writeText(2, 79, "abc");  // the part past column 80 is dropped
  EXPECT_EQ(s.cell(2, 79).ch, 'a');
  EXPECT_EQ(s.cell(2, 80).ch, 'b');
  EXPECT_EQ(s.cell(2, 79).attr, 0x1F);
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorCol(), 5);
}

TEST(TextScreen, SwapTextTwiceRestoresScreenAndText) {
  TextScreen s;
  s.writeText(3, 10, "HELLO");
  std::string text = "ab\x10";
  s.swapText(text, 3, 10);
  EXPECT_EQ(s.rowText(3).substr(9, 5), "ab\x10LO");
  EXPECT_EQ(text, "HEL");
  s.swapText(text, 3, 10);
  EXPECT_EQ(s.rowText(3).substr(9, 5), "HELLO");
  EXPECT_EQ(text, "ab\x10");
  std::string empty;
  s.swapText(empty, 3, 10);
  EXPECT_EQ(s.rowText(3).substr(9, 5), "HELLO");
}

TEST(TextScreen, FortyThreeRows) {
  TextScreen s;
  s.setRows(43);
  EXPECT_EQ(s.rows(), 43);
  s.writeText(43, 1, "z");
  EXPECT_EQ(s.charAt(43, 1), 'z');
  s.setBorderColour(1);
  s.setRows(25);
  EXPECT_EQ(s.charAt(25, 1), ' ');
  EXPECT_EQ(s.borderColour(), 0);  // back to text mode: the blue graph border is gone
}

}  // namespace
}  // namespace velmora
