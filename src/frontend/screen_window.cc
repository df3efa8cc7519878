#include "frontend/screen_window.h"

#include <algorithm>

namespace velmora::tui {

int firstShownRow(int screenRows, int termRows, int cursorRow, bool cursorVisible, int lastOutputRow) {
  if (termRows <= 0 || termRows >= screenRows) return 1;
  const int maxTop = screenRows - termRows + 1;
  auto withBottom = [&](int row) { return std::clamp(row - termRows + 1, 1, maxTop); };
  // "lower" is further down the screen (the larger row number).
  const int lower = std::max(cursorRow, lastOutputRow);
  const int upper = std::min(cursorRow, lastOutputRow);
  if (lower - upper + 1 <= termRows || !cursorVisible) return withBottom(lower);
  // Both do not fit: the cursor is where the user types, so it stays in view,
  // with the window reaching towards the output.
  if (cursorRow == upper) return std::clamp(cursorRow, 1, maxTop);
  return withBottom(cursorRow);
}

bool terminalTooSmall(int cols, int rows) { return cols < kMinCols || rows < kMinRows; }

std::string tooSmallMessage(int cols, int rows) {
  return "Please make this terminal at least " + std::to_string(kMinCols) + " x " +
         std::to_string(kMinRows) + " (it is " + std::to_string(cols) + " x " + std::to_string(rows) + ").";
}

}  // namespace velmora::tui
