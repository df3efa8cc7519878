// The terminal front end's class. Its members live in curses_frontend.cc
// (taking the terminal and giving it back, and what is shown), curses_keys.cc
// (reading keys), curses_cells.cc (text screens, colour pairs and the cursor)
// and curses_graph.cc (graph screens and the status row); only these files
// see curses.
#pragma once

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/curses_options.h"
#include "frontend/graph_renderer.h"
#include "frontend/status_line.h"
#include "frontend/terminal_colours.h"
#include "frontend/terminal_guard.h"
#include "frontend/terminal_keys.h"
#include "platform/frontend.h"

namespace velmora {

class GraphicsAdapter;
class TextScreen;

namespace tui {

// A terminfo string without its padding delays ($<5>), or "".
std::string terminfoString(const char* name);
// Writes all of bytes, again after a signal; gives up when the write fails.
void writeAll(int fd, std::string_view bytes);
// True when the environment variable is set and not empty.
bool envSet(const char* name);

class CursesFrontend final : public Frontend, public TerminalOwner {
 public:
  explicit CursesFrontend(const CursesOptions& options);
  ~CursesFrontend() override;

  PcKey waitKey(Machine& machine, WaitKind kind) override;
  void discardPending() override;
  void bell() override { beep(); }
  void buzz() override { beep(); }
  void present(Machine& machine) override;
  void postStatus(std::string_view message) override { status_.post(message); }
  void postHint(std::string_view hint) override { status_.postHint(hint); }
  std::string closingNote() const override { return note_; }

  void release() override;

 private:
  // The emulated screen's own rows, below which a graph leaves the status row.
  static constexpr int kScreenRows = 25;

  enum class Shown { Nothing, Text, Graph, TooSmall };
  enum class CursorState { Unknown, Hidden, Normal, Insert };

  void openTerminal();
  void setUpColours();
  void setUpKeys();
  void buildResetBytes();
  std::optional<tui::TermKey> classify(int code) const;
  void forceFullRedraw();
  void drawText(const TextScreen& text);
  void drawGraph(const GraphicsAdapter& graphics);
  void drawTooSmall();
  // Rows of the terminal a graph may take: all but the status row.
  int graphRows() const;
  // The status text on the row below the screen (under a graph always),
  // over a row of a text screen taller than the terminal, or else in the
  // window title.
  void drawStatus(Shown shown, int screenRows, bool redrawn);
  // Whether a status covers a row of the text screen rather than having one.
  bool statusOverlaid(Shown shown, int screenRows) const;
  void drawStatusRow(const std::string& line, int row);
  void writeStatusRowDirectly(const std::string& line, bool redrawn);
  void setCursor(CursorState state);
  void fillWith(int pair);
  int graphPair(int fg, int bg);

  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool ownFiles_ = false;
  int inFd_ = -1;
  int outFd_ = -1;
  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::None;
  std::unique_ptr<tui::GraphRenderer> graph_;
  std::string cursorShapeCap_;  // DECSCUSR with a parameter, or ""
  std::string cursorResetCap_;
  int ctrlEndCode_ = 0;
  std::unordered_map<int, int> graphPairs_;
  int nextGraphPair_ = kGraphPairBase;

  tui::StatusLine status_;
  std::string note_;          // why a forced --gfx mode was not used
  int fillPair_ = 0;          // the colours around the screen, for an empty status row
  std::string directStatus_;  // the status row written past curses (pixel graphs)
  int overlayRow_ = -1;       // the text screen's row a status covers, or -1
  std::unique_ptr<tui::TerminalTitle> title_;

  // What the terminal shows now.
  Shown shown_ = Shown::Nothing;
  bool fullRedraw_ = true;
  uint64_t shownVersion_ = 0;
  int shownTop_ = 0;
  int shownBorder_ = -1;
  int shownRows_ = 0;
  CursorState cursor_ = CursorState::Unknown;
};

}  // namespace tui
}  // namespace velmora
