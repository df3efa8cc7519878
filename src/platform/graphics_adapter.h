// The graphics adapter of the emulated PC: the three graph screens with their
// display memory laid out as on the real adapters, because the screen-save
// file writes that memory out byte for byte.
//   mode 2: 640 x 200, 1 bit a pixel, 80 bytes a row, even rows from offset 0,
//           odd rows from 2000h; 16384 bytes at segment B800h
//   mode 3: 720 x 348, 1 bit a pixel, 90 bytes a row, row r at
//           2000h * (r mod 4) + 90 * (r div 4); 32768 bytes at B000h
//   mode 9: 640 x 350, 16 colours in four planes of 80 bytes a row; the
//           processor reads plane 0 at A000h
// Pixel colours are colour numbers 0..15 (0/1 in the monochrome modes).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console_fonts.h"

namespace velmora {

// What the text layer knows of one character cell of the graph screen: the
// code-page-437 character last printed there, its colour, and which print
// call put it there (counted up from 1), so that a front end can tell the
// letters of one text from neighbouring texts printed apart. Cells no print
// has reached since the screen was cleared are not `printed`.
struct GraphTextCell {
  uint8_t code = ' ';
  uint8_t colour = 0;
  bool printed = false;
  uint32_t printNumber = 0;
  bool operator==(const GraphTextCell&) const = default;
};

// The colour numbers the plots draw each item of a graph in (mode 9), so that
// a front end that shows several items in one terminal cell knows which goes
// on top; -1 where not known.
struct GraphColourRoles {
  int grid = -1;
  int data = -1;  // the data points and the curve of the data
  int fittedLine = -1;
  int bands = -1;
  bool operator==(const GraphColourRoles&) const = default;
};

// A circle drawn on the graph screen: its centre and colour.
struct GraphCircle {
  int x = 0;
  int y = 0;
  uint8_t colour = 0;
  bool operator==(const GraphCircle&) const = default;
};

class GraphicsAdapter {
 public:
  GraphicsAdapter();
  // Glyphs from the console fonts of another directory (tests).
  explicit GraphicsAdapter(std::string fontDirectory);

  // 0 leaves the graph screen (text mode); 2, 3 or 9 switch to it and clear.
  void setMode(int mode);
  int mode() const { return mode_; }
  int width() const;
  int height() const;
  int cellWidth() const;    // 8, or 9 in mode 3
  int cellHeight() const;   // 8, or 14 in mode 3
  int textRows() const;     // 25, or 43 in mode 9
  int textColumns() const;  // 80
  // Vertical to horizontal radius of a round circle: 4/3 * height / width.
  float aspect() const;

  // Drawing colour and, in mode 9, the colour that colour 0 shows as
  // (the screen background).
  void setColours(int foreground, int background);
  void setForeground(int foreground);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  void clear();                             // every pixel colour 0
  void setPixel(int x, int y, int colour);  // ignored outside the screen
  int pixel(int x, int y) const;            // colour number at (x, y)
  void line(int x0, int y0, int x1, int y1, int colour);
  // Circle of horizontal radius rx; the vertical radius follows the screen's
  // aspect (4/3 * height / width) so that it looks round.
  void circle(int cx, int cy, int rx, int colour);

  // Text in character cells (rows and columns from 1), code page 437, drawn
  // in the foreground colour on colour 0.
  void printAt(int row, int col, std::string_view cp437);
  // Text at the text cursor, as a BASIC print; newline moves to the next row.
  void print(std::string_view cp437);
  void newline();
  void locate(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }

  // The pixels of a rectangle (corners inclusive), and putting them back.
  // saveRect also keeps the text layer of the cells the rectangle touches;
  // restoreRect of the same rectangle puts back the one saved last (popups
  // close in the reverse order they open). A rectangle restored without such
  // a save forgets the text of the cells it covers whole.
  std::vector<uint8_t> saveRect(int x0, int y0, int x1, int y1);
  void restoreRect(int x0, int y0, int x1, int y1, const std::vector<uint8_t>& saved);

  // The text layer: one entry per character cell, textRows() rows of
  // textColumns() row by row, from the top left. It is information for
  // front ends that show text as text (terminal symbols); the pixels and the
  // display memory are the same with or without it. clear() and setMode()
  // empty it; a print fills its cells; drawing does not touch it.
  const std::vector<GraphTextCell>& textLayer() const { return textLayer_; }
  GraphTextCell textAt(int row, int col) const;  // rows and columns from 1

  // Display memory as the processor reads it at the mode's segment.
  std::vector<uint8_t> displayMemory() const;
  uint16_t segment() const;
  uint16_t memoryLength() const;

  // For front ends: colour number of every pixel, row by row, and the RGB
  // colour each number shows as on the screen.
  std::vector<uint8_t> indexedPixels() const;
  std::array<uint32_t, 16> palette() const;  // 0xRRGGBB

  // For front ends that cannot show a small circle and draw a mark of their
  // own instead: the circles drawn since the screen was cleared, and for
  // every pixel (row by row) whether a circle's outline drew it last. Like the
  // text layer, neither touches the pixels or the display memory.
  const std::vector<GraphCircle>& circles() const { return circles_; }
  const std::vector<uint8_t>& circleOutline() const { return circleOutline_; }

  // Which colour numbers stand for which item of a graph; kept until changed.
  void setColourRoles(const GraphColourRoles& roles) { colourRoles_ = roles; }
  const GraphColourRoles& colourRoles() const { return colourRoles_; }

  // Changes with every drawing operation, so front ends redraw only on change.
  uint64_t version() const { return version_; }

 private:
  // Byte of the display memory holding pixel (x, y) (of plane 0 in mode 9).
  size_t byteOffset(int x, int y) const;
  void plot(int x, int y, int colour);  // no version change
  // The cached outline's row masks drawn around (cx, cy); the circle lies
  // wholly on the screen. No version change.
  void maskedCircle(int cx, int cy, int rx, int colour);
  void drawCell(int row, int col, uint8_t code);
  void scrollUp();
  void resetTextLayer();
  void resetCircles();
  // Cells (0-based, inclusive) touched by a pixel rectangle, clipped to the grid.
  struct CellSpan {
    int row0, col0, row1, col1;
  };
  CellSpan cellsTouched(int x0, int y0, int x1, int y1) const;
  void restoreText(int x0, int y0, int x1, int y1);

  // Text under an open popup, for restoreRect.
  struct SavedText {
    int x0, y0, x1, y1;
    std::vector<GraphTextCell> cells;  // the CellSpan of the rectangle, row by row
    std::vector<uint8_t> outline;      // circleOutline_ of the rectangle, row by row
  };

  ConsoleFonts fonts_;
  int mode_ = 0;
  int foreground_ = 15;
  int background_ = 0;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  uint64_t version_ = 0;
  uint32_t printCount_ = 0;      // print calls, numbering the text layer's cells
  std::vector<uint8_t> memory_;  // raw display memory (4 planes in mode 9)
  std::vector<GraphTextCell> textLayer_;
  std::vector<SavedText> savedText_;
  bool drawingCircle_ = false;  // plot() is drawing a circle's outline
  std::vector<GraphCircle> circles_;
  std::vector<uint8_t> circleOutline_;  // width() x height(), 1 where a circle drew last
  GraphColourRoles colourRoles_;
  // Quarter outline of the last circle size drawn: (dx, dy) offsets.
  int circleRadius_ = -1;
  float circleHeight_ = 0.0f;
  std::vector<std::pair<int, int>> circleOffsets_;
  // The whole outline of that size as one pixel mask per row (empty for a
  // radius too wide for the masks): circleRowReach_ rows above and below.
  static constexpr int kMaskedCircleRadius = 28;  // 2 * 28 + 1 pixels and a byte's shift fit 64 bits
  std::vector<uint64_t> circleRows_;
  int circleRowReach_ = 0;
};

}  // namespace velmora
