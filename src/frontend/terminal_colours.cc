#include "frontend/terminal_colours.h"

#include <array>
#include <cstddef>

namespace velmora::tui {
namespace {

// The PC's 16 colours in the xterm 256-colour cube: the same on every colour
// theme, and with a real brown for colour 6.
constexpr std::array<int, 16> kXterm256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                           240, 63, 83, 87, 203, 207, 227, 231};
// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
// The PC colours as RGB, and their brightness (Rec. 601 weights, times
// 1000) to choose reverse video where there is no colour.
constexpr std::array<uint32_t, 16> kPcRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int luminance(int colour) {
  uint32_t rgb = kPcRgb[static_cast<size_t>(colour)];
  return static_cast<int>((rgb >> 16) * 299 + ((rgb >> 8) & 255) * 587 + (rgb & 255) * 114);
}

}  // namespace

int pcColourToXterm256(int colour) { return kXterm256[static_cast<size_t>(colour & 15)]; }
int pcColourToAnsi(int colour) { return kPcToAnsi[static_cast<size_t>(colour & 7)]; }

CellColours mapAttribute(uint8_t attr, ColourDepth depth) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;  // bit 7 (blink) is not shown
  CellColours out;
  switch (depth) {
    case ColourDepth::Full256:
      out.fg = pcColourToXterm256(fg);
      out.bg = pcColourToXterm256(bg);
      break;
    case ColourDepth::Eight:
      out.fg = pcColourToAnsi(fg);
      out.bg = pcColourToAnsi(bg);
      out.bold = fg >= 8;
      break;
    case ColourDepth::None:
      out.reverse = luminance(fg) < luminance(bg);
      out.bold = !out.reverse && fg >= 8;
      break;
  }
  return out;
}

// With eight colours the terminal has 64 pairs, pair 0 being its own default
// colours: 63 to define. Every fg/bg combination gets one except yellow on
// yellow, which looks the same as white on yellow for a blank and differs only
// in text that is hidden anyway; black on black takes its number.
int eightColourPair(int fg, int bg) {
  constexpr int kYellow = 3, kWhite = 7;
  if (fg == kYellow && bg == kYellow) fg = kWhite;
  int index = bg * 8 + fg;
  return index == 0 ? kYellow * 8 + kYellow : index;
}

int textPair(uint8_t attr, ColourDepth depth) {
  CellColours colours = mapAttribute(attr, depth);
  switch (depth) {
    case ColourDepth::Full256: return kTextPairBase + (attr & 15) + 16 * ((attr >> 4) & 7);
    case ColourDepth::Eight: return eightColourPair(colours.fg, colours.bg);
    case ColourDepth::None: break;
  }
  return 0;
}

int borderPair(int colour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Full256: return kBorderPairBase + (colour & 15);
    case ColourDepth::Eight: return eightColourPair(7, pcColourToAnsi(colour));
    case ColourDepth::None: break;
  }
  return 0;
}

}  // namespace velmora::tui
