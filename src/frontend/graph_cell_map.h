// Where the pixels of a graph screen go in a terminal image of it made of
// character cells: which cell (and which braille dot or block pixel of it)
// each pixel falls into. The same map places the lines and the text, so that
// a label shares the cell row of the grid line it names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora::tui {

// Pixel rectangle, corners inclusive.
struct PixelRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool operator==(const PixelRect&) const = default;
};

// The frame of a graph: the outermost horizontal lines that run over half the
// screen's width and the outermost vertical ones over half its height, in
// pixels that are non-zero in lines (width pixels a row). None when either
// pair is missing.
std::optional<PixelRect> findFrame(std::span<const uint8_t> lines, int width, int height);

// One axis of the map: pixel spans laid evenly over spans of cells.
class AxisMap {
 public:
  AxisMap() = default;
  // pixels [0, pixels) evenly over cells [0, cells).
  AxisMap(int pixels, int cells);
  // Adds pixels [pixelBegin, pixelEnd) over the next `cells` cells; spans
  // come in order and join up.
  void addSpan(int pixelBegin, int pixelEnd, int cells);

  int cells() const;
  int pixels() const;
  // The pixel edges of `parts` equal parts of every cell: cells() * parts + 1
  // values from 0 to pixels(); part k holds pixels [edge k, edge k+1).
  std::vector<int> edges(int parts = 1) const;
  // The cell that holds a pixel (pixels outside go to the nearest cell).
  int cellOf(int pixel) const;
  // The position, in cells, of a point given in pixels (fractions kept).
  double at(double pixel) const;

 private:
  struct Span {
    int pixelBegin, pixelEnd, cellBegin, cellEnd;
  };
  std::vector<Span> spans_;
};

struct CellMap {
  AxisMap columns;
  AxisMap rows;
};

// The map of a width x height screen onto cols x rows cells. Without a
// frame, even. With one, the text rows of the screen (textRows of
// textCellHeight pixels) that lie wholly above or below the frame get one
// terminal row each,
// as the text in them takes a row whatever the scale, and the frame with all
// between shares the other rows evenly; this is dropped for the even map when
// it would leave the frame less than half the rows.
CellMap makeCellMap(int width, int height, int cols, int rows, const std::optional<PixelRect>& frame,
                    int textCellHeight, int textRows);

// Line-preserving reduction by drawing priority: every part of the map (the
// blocks between the edges, xEdges.size() - 1 by yEdges.size() - 1 of them)
// takes, of the colours other than background among its pixels, the one of
// the highest rank[colour], then the most frequent, then the smaller number.
// A block with no pixel takes the pixel at its start. pixels holds colour
// numbers 0..15, width a row.
std::vector<uint8_t> poolByRank(std::span<const uint8_t> pixels, int width, std::span<const int> xEdges,
                                std::span<const int> yEdges, const std::array<uint8_t, 16>& rank,
                                uint8_t background);

}  // namespace velmora::tui
