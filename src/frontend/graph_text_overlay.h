// The text of a graph screen as characters over a symbol image of it, for
// terminals that show the graph in character cells. Pure functions of the
// adapter's text layer; no terminal needed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frontend/graph_cell_map.h"
#include "platform/graphics_adapter.h"

namespace velmora::tui {

// The text of a graph screen laid over its symbol image. Letters drawn as
// pixels do not survive the shrinking to terminal cells, so the characters of
// the adapter's text layer are placed as characters instead:
// - the letters of one text stay side by side, and lines of text printed one
//   under the other from the same column (popups, titles written downwards)
//   stay one under the other: each such block keeps its shape, one grid cell
//   to one terminal cell;
// - a block goes where its pixels are on the image, centred on them; a line
//   of text that names a grid line goes to that line: beside the end of a
//   horizontal line it takes the line's row (axis values by their grid
//   lines), under the end of a vertical line it is centred on the line's
//   column (values under their ticks); it is kept inside the image;
// - popups (blocks of several rows and columns) take their places first, the
//   other blocks then in the order they were printed; a block that would
//   touch or overlap one placed before it, or lie on the graph's frame (a
//   popup aside), moves to the nearest free place a few cells away, along its
//   own row first, and one that names a grid line only along that line; it
//   stays where no place is free; a line of text also steps a column aside
//   rather than hide a line.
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
// Image cells, corners inclusive.
struct CellRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool operator==(const CellRect&) const = default;
};

// What the placement knows of the image: the map of the screen's pixels to
// its cells, the character cell of the graph screen in pixels, the lines that
// texts may name (non-zero pixels, the map's pixel width a row; empty for
// none), the graph's frame in image cells, and the image cells that show
// lines (non-zero; empty for none).
struct OverlayGeometry {
  CellMap map;
  int cellWidth = 1;
  int cellHeight = 1;
  std::span<const uint8_t> namedLines;
  std::optional<CellRect> frame;
  std::span<const uint8_t> lineArt;
};

// layer is gridRows x gridCols cells row by row (GraphicsAdapter::textLayer).
TextOverlay layoutTextOverlay(std::span<const GraphTextCell> layer, int gridCols, int gridRows,
                              const OverlayGeometry& geometry);
// The same for a text grid spread evenly over imageCols x imageRows cells,
// with no lines to name and no frame.
TextOverlay layoutTextOverlay(std::span<const GraphTextCell> layer, int gridCols, int gridRows,
                              int imageCols, int imageRows, std::span<const uint8_t> lineArt = {});

// Sets the pixels of every printed text cell (cellWidth x cellHeight pixels,
// gridCols a row) to background, so that the letters' pixels do not show as
// noise next to the placed characters. pixels is width pixels a row.
void clearTextPixels(std::vector<uint8_t>& pixels, int width, std::span<const GraphTextCell> layer,
                     int gridCols, int cellWidth, int cellHeight, uint8_t background);

}  // namespace velmora::tui
