#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "frontend/curses_session.h"
#include "platform/graphics_adapter.h"

namespace velmora::tui {
namespace {

// The status row in the PC's black on grey, as the screen's own texts are.
constexpr uint8_t kStatusAttribute = 0x70;

}  // namespace

void CursesFrontend::drawGraph(const GraphicsAdapter& graphics) {
  const bool changed = fullRedraw_ || graphics.version() != shownVersion_ || shown_ != Shown::Graph;
  shownVersion_ = graphics.version();
  shownBorder_ = -1;  // the text screen is drawn whole when it comes back
  setCursor(CursorState::Hidden);
  if (!changed) return;
  if (graph_->pixelMode() != tui::PixelMode::Symbols) {
    // curses keeps a blank screen in its books; the image goes on top and
    // stdscr stays untouched so that reading keys does not paint over it.
    fillWith(0);
    refresh();
    std::fflush(out_);
    graph_->writePixels(graphics, COLS, graphRows());
    return;
  }
  tui::SymbolImage image = graph_->renderSymbols(graphics, COLS, graphRows());
  fillWith(graphPair(image.background, image.background));
  std::vector<cchar_t> line(static_cast<size_t>(image.cols));
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x) {
      const tui::SymbolCell& cell = image.cells[static_cast<size_t>(y) * image.cols + x];
      int pair = graphPair(cell.fg, cell.bg);
      wchar_t glyph[] = {static_cast<wchar_t>(cell.ch), L'\0'};
      setcchar(&line[static_cast<size_t>(x)], glyph, cell.reverse ? A_REVERSE : A_NORMAL, 0, &pair);
    }
    mvadd_wchnstr(image.top + y, image.left, line.data(), image.cols);
  }
  refresh();
}

int CursesFrontend::graphRows() const {
  // A graph always leaves the last row to the status: the keys' hint and
  // what they wrote are the only answer a graph screen gives.
  return std::max(LINES - 1, 1);
}

bool CursesFrontend::statusOverlaid(Shown shown, int screenRows) const {
  return shown == Shown::Text && LINES < screenRows;
}

void CursesFrontend::drawStatus(Shown shown, int screenRows, bool redrawn) {
  const std::string text(status_.text(tui::StatusLine::Clock::now()));
  const bool onRow = shown == Shown::Graph ||
                     (shown == Shown::Text && tui::statusPlace(LINES, screenRows) == tui::StatusPlace::Row);
  writeAll(outFd_, title_->show(onRow ? std::string_view() : std::string_view(text)));
  const std::string line = tui::fitStatus(text, COLS);
  if (statusOverlaid(shown, screenRows)) {
    // The terminal shows only part of the screen anyway: a message covers a
    // row of it while it lasts, and the row comes back after it (present).
    if (line.empty()) return;
    int y = 0, x = 0;
    getyx(stdscr, y, x);
    overlayRow_ = tui::statusOverlayRow(LINES, cursor_ == CursorState::Hidden ? -1 : y);
    drawStatusRow(line, overlayRow_);
    return;
  }
  if (!onRow) return;
  if (shown == Shown::Graph && graph_->pixelMode() != tui::PixelMode::Symbols) {
    writeStatusRowDirectly(line, redrawn);
  } else {
    drawStatusRow(line, LINES - 1);
  }
}

void CursesFrontend::drawStatusRow(const std::string& line, int row) {
  int y = 0, x = 0;
  getyx(stdscr, y, x);
  // Empty, the row has the colours around the screen.
  const tui::CellColours colours = tui::mapAttribute(kStatusAttribute, depth_);
  attr_t attrs = A_NORMAL;
  int pair = fillPair_;
  if (!line.empty()) {
    if (colours.bold) attrs |= A_BOLD;
    if (colours.reverse) attrs |= A_REVERSE;
    pair = textPair(kStatusAttribute, depth_);
  }
  std::vector<cchar_t> cells(static_cast<size_t>(COLS));
  std::mbstate_t state{};
  const char* at = line.c_str();
  const char* end = at + line.size();
  for (cchar_t& cell : cells) {
    wchar_t glyph[] = {L' ', L'\0'};
    if (at < end) {
      const size_t length = std::mbrtowc(&glyph[0], at, static_cast<size_t>(end - at), &state);
      if (length == 0 || length > static_cast<size_t>(end - at)) {
        glyph[0] = L'?';
        at = end;
        state = {};
      } else {
        at += length;
      }
    }
    setcchar(&cell, glyph, attrs, 0, &pair);
  }
  mvadd_wchnstr(row, 0, cells.data(), COLS);
  move(y, x);
  refresh();
}

void CursesFrontend::writeStatusRowDirectly(const std::string& line, bool redrawn) {
  // The image is not in curses' books, so curses would not know where the
  // cursor stands after it; the row goes out with an absolute move instead.
  if (!redrawn && line == directStatus_) return;
  const std::string move = terminfoString("cup");
  const char* to = tiparm(move.c_str(), LINES - 1, 0);
  if (to == nullptr) return;
  std::string bytes = to;
  bytes += terminfoString("sgr0");
  bytes += terminfoString("el");
  if (!line.empty()) {
    bytes += terminfoString("rev");
    // One column short: a character in the last cell could scroll the screen.
    bytes += tui::fitStatus(line, COLS - 1);
    bytes += terminfoString("sgr0");
  }
  writeAll(outFd_, bytes);
  directStatus_ = line;
}

}  // namespace velmora::tui
