// The terminal front end: ncursesw shows the text screen and reads the keys;
// graph screens go out as braille or block symbols with their text as
// characters, or as sixel and kitty pixels through libchafa. Only
// curses_frontend.cc and graph_renderer.cc see curses and chafa; this header
// and the pure pieces below need neither.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/keyboard.h"

namespace velmora {

// How graph screens reach the terminal (--gfx=).
enum class GfxMode { Auto, Sixel, Kitty, Symbols };

// The mode named by a --gfx value (auto, sixel, kitty, symbols).
std::optional<GfxMode> parseGfxMode(std::string_view name);

struct CursesOptions {
  GfxMode gfx = GfxMode::Auto;
};

// No terminal to run on, or one that curses does not know; what() is the
// message for the user.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Takes over the terminal (stdin and stdout when both are terminals, else
// /dev/tty) and returns the front end. Throws TerminalUnavailable.
// Only one can be active at a time; its destructor gives the terminal back.
std::unique_ptr<Frontend> makeCursesFrontend(const CursesOptions& options);

// Gives the terminal back as it was before the front end started: the
// shell's screen, modes and cursor. Safe to call any number of times and when
// no front end was started.
void restoreTerminal();

// The pure pieces of the terminal front end, kept apart so tests reach them.
namespace tui {

// What the terminal can show of colour: none (NO_COLOR or a monochrome
// terminal), the eight ANSI colours, or the xterm 256-colour palette.
enum class ColourDepth { None, Eight, Full256 };

// How one PC attribute is drawn: terminal colour numbers (xterm-256 index, or
// ANSI 0..7; -1 leaves the terminal's own colour) and the video attributes.
struct CellColours {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const CellColours&) const = default;
};
CellColours mapAttribute(uint8_t attr, ColourDepth depth);

// The xterm-256 colour of each of the 16 PC colours, and the ANSI colour of
// each of the 8 dark ones.
int pcColourToXterm256(int colour);
int pcColourToAnsi(int colour);

// First screen row (1-based) shown on a terminal of termRows rows. When the
// screen does not fit, the window follows the lower of the cursor and the
// latest output; when the two cannot both be shown, a visible cursor wins.
int firstShownRow(int screenRows, int termRows, int cursorRow, bool cursorVisible,
                  int lastOutputRow);

// The front end needs 80 x 24; smaller terminals get a request to enlarge.
inline constexpr int kMinCols = 80;
inline constexpr int kMinRows = 24;
bool terminalTooSmall(int cols, int rows);
std::string tooSmallMessage(int cols, int rows);

// Function and editing keys as curses reports them, without curses' codes.
enum class TermKey {
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Ins, Del, CtrlEnd,
  ShiftTab, Enter, Backspace,
};

// What a key read from the terminal means to the front end.
enum class KeyAction { Key, PrintScreen, Interrupt, Ignore };
struct KeyDecision {
  KeyAction action = KeyAction::Ignore;
  PcKey key;
  bool operator==(const KeyDecision&) const = default;
};

// A character typed (Unicode): control codes, ASCII, or a code-page-437
// character; Ctrl-P prints the screen, Ctrl-C interrupts.
KeyDecision decodeChar(char32_t ch);
KeyDecision decodeTermKey(TermKey key);
// The key for Esc followed at once by ch: Alt with a letter, or nothing.
std::optional<PcKey> decodeAlt(char32_t ch);

}  // namespace tui
}  // namespace velmora
