// Graph screens on a terminal: as cells of braille or (through libchafa)
// block symbols that curses draws, with the screen's text as characters, or
// as sixel or kitty pixels that libchafa writes straight to the terminal.
// The header keeps chafa's types out of sight.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "frontend/gfx_mode.h"
#include "frontend/terminal_colours.h"

namespace velmora {

class GraphicsAdapter;
struct GraphColourRoles;

namespace tui {

enum class PixelMode { Symbols, Sixel, Kitty };

// The way graphs go out: inside tmux only symbols get through; a forced mode
// is taken as asked; auto takes what the terminal is known to speak.
PixelMode choosePixelMode(GfxMode requested, bool inTmux, bool detectedKitty, bool detectedSixel);

// The braille character (U+2800 + dot bits) whose dots are the pixels other
// than background of the 2 x 4 block at cell (cellX, cellY) of dots, an
// image width pixels a row; pixels outside the image are unlit.
char32_t brailleCell(std::span<const uint8_t> dots, int width, int cellX, int cellY, uint8_t background);

// Whether the fonts of a terminal of this TERM have the braille patterns.
bool terminalHasBraille(std::string_view term);

// True when a primary device attributes reply (ESC [ ? 6x ; ... c) lists
// sixel graphics (attribute 4).
bool deviceAttributesHaveSixel(std::string_view reply);

// Line-preserving reduction of an indexed image to outWidth x outHeight: each
// output pixel takes the most frequent colour other than background in its
// block of source pixels (the smaller colour number on a tie), so that lines
// one pixel wide survive the shrinking. Needs pixels.size() == width * height.
std::vector<uint8_t> poolPixels(std::span<const uint8_t> pixels, int width, int height, int outWidth,
                                int outHeight, uint8_t background);

// Every other dot along each curve of one colour, for a curve that must look
// unlike a solid one where colours cannot tell them apart: the dots of
// `colour` (width a row) are walked through their 8-neighbours from the
// first dot of each curve in reading order, and those an odd number of steps
// from it become background (0).
void thinAlongCurves(std::vector<uint8_t>& dots, int width, uint8_t colour);

// Nearest xterm-256 colour (16..255, the cube and the grey ramp) and nearest
// ANSI colour (0..7) of a 0xRRGGBB colour.
int nearestXterm256(uint32_t rgb);
int nearestAnsi(uint32_t rgb);

// RGB of an xterm-256 colour number, and of an ANSI colour 0..7 (xterm's).
uint32_t xterm256ToRgb(int index);
uint32_t ansiToRgb(int index);

// The most frequent colour of a cell's block of pixels and the most frequent
// other one (equal to the first when the block has one colour; the smaller
// colour number on a tie). width is the row length of pixels.
struct CellColourPair {
  uint8_t first = 0;
  uint8_t second = 0;
};
CellColourPair dominantColours(std::span<const uint8_t> pixels, int width, int x0, int y0, int cellWidth,
                               int cellHeight);

// Whether chafa's foreground stands for the first colour and its background
// for the second (rather than the other way round): the pairing with the
// smaller total colour distance; a tie goes to the first.
bool fgTakesFirst(uint32_t chafaFg, uint32_t chafaBg, uint32_t first, uint32_t second);

// One symbol cell: a character and terminal colour numbers (xterm-256 or
// ANSI 0..7 as the depth gives; -1 for the terminal's own colour).
struct SymbolCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool reverse = false;  // without colours: shown in reverse video
};

struct SymbolImage {
  int cols = 0;
  int rows = 0;
  int left = 0;  // position on the terminal, 0-based
  int top = 0;
  int background = -1;            // colour of the terminal around the image
  std::vector<SymbolCell> cells;  // row by row
};

// Drawing priority of each colour number of a graph with these roles, for
// cells that several items share: the fitted line 4 above the data's curve 3
// (the data points are marks of their own, above all), the bands 2, the grid
// and any other colour 1.
std::array<uint8_t, 16> drawingRanks(const GraphColourRoles& roles);

class GraphRenderer {
 public:
  // outFd is the terminal; requested and inTmux choose the pixel mode with
  // what chafa knows of the terminal and, in auto mode, what probeSixel found.
  GraphRenderer(GfxMode requested, ColourDepth depth, int outFd, bool inTmux, bool probedSixel);
  ~GraphRenderer();
  GraphRenderer(const GraphRenderer&) = delete;
  GraphRenderer& operator=(const GraphRenderer&) = delete;

  PixelMode pixelMode() const { return mode_; }
  // True when chafa alone finds no pixel graphics, so a probe may be worth it.
  static bool worthProbing(GfxMode requested, bool inTmux);
  // Asks the terminal for its device attributes (before curses starts).
  static bool probeSixel(int inFd, int outFd);

  // The graph fitted into the areaCols x areaRows cells from the terminal's
  // top left that it may use (image.left and .top within them), as symbols: lines in braille dots (chafa's
  // block symbols on the Linux console), where items share a cell the
  // colour of the highest (drawingRanks), each circle's centre cell filled
  // as a point, and the text of the adapter's text layer as characters over
  // them, placed by the graph's geometry (layoutTextOverlay). Crowded points
  // are single braille dots rather than filled cells; without colours the
  // bands are drawn with every other dot.
  SymbolImage renderSymbols(const GraphicsAdapter& graphics, int areaCols, int areaRows);
  // Writes the graph as pixels to the terminal; the caller has blanked the
  // screen and left curses' output flushed.
  void writePixels(const GraphicsAdapter& graphics, int termCols, int termRows);
  // Takes a pixel image off the screen (kitty keeps images over the text).
  void clearPixels();
  // The bytes that take pixel images off the screen, for the crash path.
  std::string_view clearSequence() const;

 private:
  struct Chafa;
  PixelMode mode_;
  ColourDepth depth_;
  bool braille_ = true;  // braille symbols, else blocks
  int outFd_;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace tui
}  // namespace velmora
