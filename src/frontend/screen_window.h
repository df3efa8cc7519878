// Which part of the emulated screen a terminal shows: the rows of a screen
// taller than the terminal, and the least size the front end works in.
// Pure logic, no curses.
#pragma once

#include <string>

namespace velmora::tui {

// First screen row (1-based) shown on a terminal of termRows rows. When the
// screen does not fit, the window follows the lower of the cursor and the
// latest output; when the two cannot both be shown, a visible cursor wins.
int firstShownRow(int screenRows, int termRows, int cursorRow, bool cursorVisible, int lastOutputRow);

// The front end needs 80 x 24; smaller terminals get a request to enlarge.
inline constexpr int kMinCols = 80;
inline constexpr int kMinRows = 24;
bool terminalTooSmall(int cols, int rows);
std::string tooSmallMessage(int cols, int rows);

}  // namespace velmora::tui
