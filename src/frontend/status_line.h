// The terminal's status line: what the status sink was told, kept for a few
// seconds or until the next key, and where the terminal can show it (the row
// below the emulated screen, or the window title). Pure logic, no curses.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::tui {

class StatusLine {
 public:
  using Clock = std::chrono::steady_clock;
  // Long enough to read a file name twice.
  static constexpr std::chrono::seconds kShowFor{5};

  // A message replaces the one before; a hint waits while a message shows,
  // and comes back, with a fresh time, when a message goes (by a key or its
  // time) until forgetHint.
  void post(std::string_view message);
  void postHint(std::string_view hint);
  // The user pressed a key: the line empties, but for the hint after a
  // message.
  void keyPressed();
  // The screen the hint was for has gone.
  void forgetHint();
  // The text to show at now: the message, else the hint, else nothing. A
  // text's time starts when it is first asked for; an expired one is dropped.
  std::string_view text(Clock::time_point now);
  // How long the text shown at the last call stays; nothing when none shows.
  std::optional<Clock::duration> timeLeft(Clock::time_point now) const;

 private:
  struct Entry {
    std::string text;
    std::optional<Clock::time_point> until;
  };
  // The entry shown after dropping expired ones, or nullptr.
  Entry* current(Clock::time_point now);

  Entry message_;
  Entry hint_;
  std::string lastHint_;  // the hint that comes back after a message
};

enum class StatusPlace { Row, Title };

// Where the status goes: the last terminal row when the terminal has rows
// below the screenRows of the emulated screen, else the window title.
StatusPlace statusPlace(int termRows, int screenRows);

// The terminal row (0-based) over which a status shows where the terminal
// has no row to spare for it: the last, unless the cursor is there (then the
// first), so that what the user types stays in sight. cursorRow is -1 when
// the cursor is hidden.
int statusOverlayRow(int termRows, int cursorRow);

// The first cols characters of a UTF-8 text, control characters as blanks.
std::string fitStatus(std::string_view text, int cols);

// The window title for a status text: the program's name, with the text
// after it when there is one.
std::string statusTitle(std::string_view text);

// Whether a terminal of this TERM takes a window title from the xterm
// sequence (ESC ] 2 ; title BEL) when its description has no title string.
bool terminalTakesXtermTitle(std::string_view term);

// The window title as the status line: the user's title is left alone until
// there is something to say; where the terminal keeps a title stack (xterm)
// it is saved first and put back at the end.
class TerminalTitle {
 public:
  // For a terminal of this TERM whose description gives titleStart and
  // titleEnd (tsl and fsl, with its parameter applied; empty when it has
  // none). A terminal with neither and no xterm family has no title.
  TerminalTitle(std::string_view term, std::string titleStart, std::string titleEnd);
  // The bytes that make the title show the status text; empty when the title
  // stays as it is.
  std::string show(std::string_view text);
  // The bytes that give the user's title back (where there is no stack, the
  // program's name stays); empty when the title was never touched.
  std::string restore() const;

 private:
  std::string start_, end_;  // empty start_: no title
  bool stack_ = false;
  bool pushed_ = false;
  std::string shown_;  // empty until a status went into the title
};

}  // namespace velmora::tui
