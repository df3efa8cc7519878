// The text of a graph screen as characters over a symbol image of it, for
// terminals that show the graph in character cells. Pure functions of the
// adapter's text layer; no terminal needed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics_adapter.h"

namespace velmora::tui {

// The text of a graph screen laid over its symbol image. Letters drawn as
// pixels do not survive the shrinking to terminal cells, so the characters of
// the adapter's text layer are placed as characters instead:
// - the letters of one text stay side by side, and lines of text printed one
//   under the other from the same column (popups, titles written downwards)
//   stay one under the other: each such block keeps its shape, one grid cell
//   to one terminal cell;
// - a block sits centred where its pixels are, scaled to the image, so that
//   axis values stay at their grid lines; it is kept inside the image;
// - blocks that would touch or overlap an earlier one (the bigger first)
//   move to the nearest free place a few cells away, or stay when none is;
//   a line of text also steps a column aside rather than hide a line.
// Each block's rectangle, from its first to its last visible character,
// is a box shown as background, as the printed cells painted their
// background on the PC, so that lines do not run through the text; blanks
// outside it are not placed and the lines there stay visible.
struct OverlayGlyph {
  int x = 0;  // image cell, 0-based
  int y = 0;
  uint8_t code = 0;  // code page 437
  uint8_t colour = 0;
  bool operator==(const OverlayGlyph&) const = default;
};
struct OverlayBox {
  int x = 0, y = 0, width = 0, height = 0;  // image cells
  bool operator==(const OverlayBox&) const = default;
};
struct TextOverlay {
  std::vector<OverlayGlyph> glyphs;
  std::vector<OverlayBox> boxes;  // one a block, shown as background under its glyphs
};
// layer is gridRows x gridCols cells row by row (GraphicsAdapter::textLayer);
// the image is imageCols x imageRows terminal cells; lineArt, when given, is
// non-zero at the image cells that show lines, which a line of text moves a
// column or so off rather than hide.
TextOverlay layoutTextOverlay(std::span<const GraphTextCell> layer, int gridCols, int gridRows,
                              int imageCols, int imageRows,
                              std::span<const uint8_t> lineArt = {});

// Sets the pixels of every printed text cell (cellWidth x cellHeight pixels,
// gridCols a row) to background, so that the letters' pixels do not show as
// noise next to the placed characters. pixels is width pixels a row.
void clearTextPixels(std::vector<uint8_t>& pixels, int width,
                     std::span<const GraphTextCell> layer, int gridCols, int cellWidth,
                     int cellHeight, uint8_t background);

}  // namespace velmora::tui
