#include "platform/text_screen.h"

#include <algorithm>

#include "platform/number_format.h"

namespace velmora {

TextScreen::TextScreen() { setRows(25); }

void TextScreen::setRows(int rows) {
  rows_ = rows == 43 ? 43 : 25;
  border_ = 0;  // a mode set loads the default palette, border included
  cells_.assign(static_cast<size_t>(rows_) * kCols, Cell{' ', attr_});
  row_ = 1;
  col_ = 1;
  touch(1);
}

void TextScreen::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attr_});
  row_ = 1;
  col_ = 1;
  touch(1);
}

void TextScreen::locate(int row, int col) {
  row_ = std::clamp(row, 1, rows_);
  col_ = std::clamp(col, 1, kCols);
  ++version_;
}

void TextScreen::setColour(int foreground, int background) {
  attr_ = static_cast<uint8_t>(((background & 7) << 4) | (foreground & 15));
}

void TextScreen::scrollUp() {
  std::move(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), Cell{' ', attr_});
}

void TextScreen::lineFeed() {
  col_ = 1;
  if (row_ < rows_) {
    ++row_;
  } else {
    scrollUp();
  }
  touch(row_);
}

void TextScreen::putChar(uint8_t ch) {
  if (col_ > kCols) lineFeed();
  cells_[static_cast<size_t>(row_ - 1) * kCols + (col_ - 1)] = Cell{ch, attr_};
  ++col_;
  touch(row_);
}

void TextScreen::print(std::string_view cp437) {
  for (char c : cp437) putChar(static_cast<uint8_t>(c));
}

void TextScreen::printNumber(float value) { printNumberText(generalNumber(value)); }

void TextScreen::printNumberText(std::string_view text) {
  // BASIC starts a number on a new line when it would not fit on this one.
  if (col_ > 1 && col_ - 1 + static_cast<int>(text.size()) > kCols) lineFeed();
  print(text);
}

void TextScreen::nextZone() {
  if (col_ > kCols) {
    lineFeed();
    return;
  }
  const int next = ((col_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  // No zone left on this line: the next item starts a new line.
  if (next > kCols) {
    lineFeed();
    return;
  }
  while (col_ < next) putChar(' ');
}

void TextScreen::newline() { lineFeed(); }

void TextScreen::writeText(int row, int col, std::string_view cp437) {
  if (row < 1 || row > rows_) return;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c < 1 || c > kCols) continue;
    cells_[static_cast<size_t>(row - 1) * kCols + (c - 1)].ch = static_cast<uint8_t>(cp437[i]);
  }
  ++version_;
}

void TextScreen::swapText(std::string& text, int row, int col) {
  if (row < 1 || row > rows_) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c < 1 || c > kCols) continue;
    Cell& cell = cells_[static_cast<size_t>(row - 1) * kCols + (c - 1)];
    const uint8_t shown = cell.ch;
    cell.ch = static_cast<uint8_t>(text[i]);
    text[i] = static_cast<char>(shown);
  }
  ++version_;
}

Cell TextScreen::cell(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return Cell{};
  return cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)];
}

void TextScreen::setCell(int row, int col, Cell cell) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  cells_[static_cast<size_t>(row - 1) * kCols + (col - 1)] = cell;
  ++version_;
}

std::string TextScreen::rowText(int row) const {
  std::string out(kCols, ' ');
  if (row < 1 || row > rows_) return out;
  for (int c = 0; c < kCols; ++c)
    out[c] = static_cast<char>(cells_[static_cast<size_t>(row - 1) * kCols + c].ch);
  return out;
}

void TextScreen::setCursorVisible(bool visible) {
  cursorVisible_ = visible;
  ++version_;
}

void TextScreen::setCursorShape(CursorShape shape) {
  cursorShape_ = shape;
  ++version_;
}

void TextScreen::setBorderColour(int colour) {
  border_ = colour;
  ++version_;
}

}  // namespace velmora
