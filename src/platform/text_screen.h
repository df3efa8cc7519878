// The text screen of the emulated PC: 80 columns by 25 or 43 rows of cells,
// each a code-page-437 byte and an attribute (foreground 0..15 in the low
// nibble, background 0..7 in the high one). Printing works as BASIC's PRINT:
// text at the cursor in the current colour, wrapping at column 80 and
// scrolling at the bottom. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
};

enum class CursorShape { Normal, Insert };

class TextScreen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kZoneWidth = 14;

  TextScreen();

  // 25 or 43 rows, as a video mode set: the screen is cleared and the
  // border goes back to black.
  void setRows(int rows);
  int rows() const { return rows_; }
  int cols() const { return kCols; }

  // Blanks in the current colour everywhere; cursor to (1, 1).
  void clear();
  void locate(int row, int col);
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_ > kCols ? kCols : col_; }

  void setColour(int foreground, int background);
  uint8_t attribute() const { return attr_; }

  // BASIC print items: text, a number in the general form, the move to the
  // next 14-column zone (","), and the line end.
  void print(std::string_view cp437);
  void printNumber(float value);
  // A number's text as printNumber prints it: on a new row when it would not
  // fit on this one.
  void printNumberText(std::string_view text);
  void nextZone();
  void newline();

  // Characters straight into the cells: attributes and cursor stay.
  void writeText(int row, int col, std::string_view cp437);
  // Puts the text on the screen and gives the text what was there before.
  void swapText(std::string& text, int row, int col);

  Cell cell(int row, int col) const;
  void setCell(int row, int col, Cell cell);
  uint8_t charAt(int row, int col) const { return cell(row, col).ch; }
  std::string rowText(int row) const;  // the row's 80 bytes
  const std::vector<Cell>& cells() const { return cells_; }

  void setCursorVisible(bool visible);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorShape(CursorShape shape);
  CursorShape cursorShape() const { return cursorShape_; }

  void setBorderColour(int colour);
  int borderColour() const { return border_; }

  // Row of the most recent output, so that a front end one row short of the
  // screen can show the rows that matter.
  int lastOutputRow() const { return lastOutputRow_; }
  // Changes with every change of the screen.
  uint64_t version() const { return version_; }

 private:
  void putChar(uint8_t ch);
  void lineFeed();
  void scrollUp();
  void touch(int row) {
    lastOutputRow_ = row;
    ++version_;
  }

  int rows_ = 25;
  std::vector<Cell> cells_;
  int row_ = 1;
  int col_ = 1;  // kCols + 1 while a wrap is pending
  uint8_t attr_ = 7;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::Normal;
  int border_ = 0;
  int lastOutputRow_ = 1;
  uint64_t version_ = 0;
};

}  // namespace velmora
