// The PC's text attributes in terminal colours: the xterm 256-colour palette,
// the eight ANSI colours, or video attributes alone; and the curses colour
// pair numbers the terminal front end gives them. Pure logic, no curses.
#pragma once

#include <cstdint>

namespace velmora::tui {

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

// Colour pairs with 256 colours: text pairs (16 x 8 PC colours) from 1;
// border pairs (grey on each of the 16 colours) next; graph pairs after them.
inline constexpr int kTextPairBase = 1;
inline constexpr int kBorderPairBase = kTextPairBase + 128;
inline constexpr int kGraphPairBase = kBorderPairBase + 16;

// The pair of ANSI colours fg on bg where the terminal has eight colours and
// 64 pairs.
int eightColourPair(int fg, int bg);

// The pair of a PC text attribute, and of the border around the screen in a
// PC colour; 0 (the terminal's own colours) without colour.
int textPair(uint8_t attr, ColourDepth depth);
int borderPair(int colour, ColourDepth depth);

}  // namespace velmora::tui
