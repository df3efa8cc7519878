#include <algorithm>
#include <array>
#include <vector>

#include "frontend/curses_session.h"
#include "frontend/screen_window.h"
#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace velmora::tui {
namespace {

// DECSCUSR shapes: blinking underline for the normal cursor, blinking block
// for insert, as on the PC.
constexpr int kShapeUnderline = 3;
constexpr int kShapeBlock = 1;

}  // namespace

void CursesFrontend::setUpColours() {
  depth_ = ColourDepth::None;
  if (envSet("NO_COLOR") || !has_colors() || start_color() != OK) return;
  if (COLORS >= 256 && COLOR_PAIRS > kGraphPairBase) {
    depth_ = ColourDepth::Full256;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_extended_pair(kTextPairBase + fg + 16 * bg, tui::pcColourToXterm256(fg),
                           tui::pcColourToXterm256(bg));
    for (int colour = 0; colour < 16; ++colour)
      init_extended_pair(kBorderPairBase + colour, tui::pcColourToXterm256(7),
                         tui::pcColourToXterm256(colour));
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    depth_ = ColourDepth::Eight;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (!(fg == 3 && bg == 3))  // yellow on yellow has no pair of its own
          init_pair(static_cast<short>(eightColourPair(fg, bg)), static_cast<short>(fg),
                    static_cast<short>(bg));
  }
}

int CursesFrontend::graphPair(int fg, int bg) {
  if (fg < 0 || bg < 0) return 0;
  switch (depth_) {
    case ColourDepth::Eight: return eightColourPair(fg, bg);
    case ColourDepth::None: return 0;
    case ColourDepth::Full256: break;
  }
  int key = fg * 256 + bg;
  auto found = graphPairs_.find(key);
  if (found != graphPairs_.end()) return found->second;
  if (nextGraphPair_ >= COLOR_PAIRS) {
    // Out of pairs: start over; cells already drawn may change colour, so the
    // whole screen is drawn again.
    graphPairs_.clear();
    nextGraphPair_ = kGraphPairBase;
    forceFullRedraw();
  }
  int pair = nextGraphPair_++;
  init_extended_pair(pair, fg, bg);
  graphPairs_.emplace(key, pair);
  return pair;
}

void CursesFrontend::fillWith(int pair) {
  cchar_t blank;
  wchar_t space[] = {L' ', L'\0'};
  setcchar(&blank, space, A_NORMAL, 0, &pair);
  wbkgrndset(stdscr, &blank);
  werase(stdscr);
  fillPair_ = pair;
}

void CursesFrontend::setCursor(CursorState state) {
  if (state == cursor_) return;
  if (state == CursorState::Hidden) {
    curs_set(0);
  } else if (cursorShapeCap_.empty()) {
    // Without DECSCUSR the two shapes are curses' normal and very visible.
    curs_set(state == CursorState::Insert ? 2 : 1);
  } else {
    curs_set(1);
    const char* shape =
        tiparm(cursorShapeCap_.c_str(), state == CursorState::Insert ? kShapeBlock : kShapeUnderline);
    if (shape != nullptr) writeAll(outFd_, shape);
  }
  cursor_ = state;
}

void CursesFrontend::drawText(const TextScreen& text) {
  const int screenRows = text.rows();
  const int top =
      tui::firstShownRow(screenRows, LINES, text.cursorRow(), text.cursorVisible(), text.lastOutputRow());
  const int rowsShown = std::min(LINES, screenRows);
  const bool full = fullRedraw_ || text.borderColour() != shownBorder_ || screenRows != shownRows_;
  if (full) fillWith(borderPair(text.borderColour(), depth_));
  if (full || text.version() != shownVersion_ || top != shownTop_) {
    const std::vector<Cell>& cells = text.cells();
    std::array<cchar_t, TextScreen::kCols> line;
    for (int r = 0; r < rowsShown; ++r) {
      for (int c = 0; c < TextScreen::kCols; ++c) {
        const Cell& cell = cells[static_cast<size_t>(top - 1 + r) * TextScreen::kCols + c];
        tui::CellColours colours = tui::mapAttribute(cell.attr, depth_);
        attr_t attrs = A_NORMAL;
        if (colours.bold) attrs |= A_BOLD;
        if (colours.reverse) attrs |= A_REVERSE;
        int pair = textPair(cell.attr, depth_);
        wchar_t glyph[] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
        setcchar(&line[static_cast<size_t>(c)], glyph, attrs, 0, &pair);
      }
      mvadd_wchnstr(r, 0, line.data(), TextScreen::kCols);
    }
  }
  shownVersion_ = text.version();
  shownTop_ = top;
  shownBorder_ = text.borderColour();
  shownRows_ = screenRows;

  const int cursorRow = text.cursorRow();
  const bool cursorInView = text.cursorVisible() && cursorRow >= top && cursorRow < top + rowsShown;
  if (cursorInView) move(cursorRow - top, text.cursorCol() - 1);
  refresh();
  setCursor(!cursorInView                               ? CursorState::Hidden
            : text.cursorShape() == CursorShape::Insert ? CursorState::Insert
                                                        : CursorState::Normal);
}

void CursesFrontend::drawTooSmall() {
  if (fullRedraw_ || shown_ != Shown::TooSmall) {
    fillWith(0);
    mvaddnstr(0, 0, tui::tooSmallMessage(COLS, LINES).c_str(), COLS);
  }
  shownBorder_ = -1;
  refresh();
  setCursor(CursorState::Hidden);
}

}  // namespace velmora::tui
