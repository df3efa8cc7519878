#include "frontend/graph_text_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace velmora::tui {

namespace {

// How far a text block may move to keep clear of another: a few columns
// sideways, or a row or two (rows are scarcer, so a row counts as three
// columns). A line of text also moves sideways off line art where that
// costs less than hiding it: each cell of lines hidden counts two columns.
constexpr int kMaxShiftCols = 8;
constexpr int kMaxShiftRows = 2;
constexpr int kRowShiftCost = 3;
constexpr int kHiddenLineCost = 2;

bool blankCode(uint8_t code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

// Cells printed by one print call side by side in one row.
struct TextRun {
  int row = 0, col0 = 0, col1 = 0;
  uint32_t print = 0;
};

struct TextBlock {
  int row0 = 0, row1 = -1, col0 = 0, col1 = -1;  // bounds of its visible characters
  std::vector<int> runs;
  bool visible() const { return row1 >= row0; }
  int width() const { return col1 - col0 + 1; }
  int height() const { return row1 - row0 + 1; }
};

int findRoot(std::vector<int>& parent, int i) {
  while (parent[static_cast<size_t>(i)] != i) {
    parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    i = parent[static_cast<size_t>(i)];
  }
  return i;
}

bool unite(std::vector<int>& parent, int a, int b) {
  a = findRoot(parent, a);
  b = findRoot(parent, b);
  if (a == b) return false;
  parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
  return true;
}

enum class Anchor { None, Row, Column };

// The line a line of text names, found in the pixels of lines: a horizontal
// line that starts just right of the text or ends just left of it, in the
// text's pixel rows or half a cell beyond, and does not run under it (a value
// beside its grid line); or a vertical line that ends at most two text rows
// above it, within a cell of its ends, and does not reach into it (a value
// under its tick). The longest such line wins, then the one nearest the
// text's middle. Lengths pass over gaps of up to a cell, where points or
// other lines were drawn over a line.
struct NamedLine {
  Anchor kind = Anchor::None;
  int pixel = 0;  // the line's pixel row or column
};

class LineFinder {
 public:
  LineFinder(std::span<const uint8_t> lines, int width, int height)
      : lines_(lines), width_(width), height_(height) {
    if (lines_.size() < static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)))
      width_ = height_ = 0;
  }

  // px0..px1, py0..py1: the text's pixels; cw x ch: a text cell.
  NamedLine find(int px0, int py0, int px1, int py1, int cw, int ch) const {
    if (width_ <= 0 || height_ <= 0) return {};
    NamedLine best;
    int bestLength = 0;
    double bestDistance = 0.0;
    auto consider = [&](Anchor kind, int pixel, int length, double distance) {
      if (length < 2 * std::max(cw, ch)) return;
      if (best.kind == Anchor::None || length > bestLength ||
          (length == bestLength && distance < bestDistance)) {
        best = NamedLine{kind, pixel};
        bestLength = length;
        bestDistance = distance;
      }
    };
    const double midY = (py0 + py1) / 2.0, midX = (px0 + px1) / 2.0;
    for (int y = std::max(py0 - ch / 2, 0); y <= std::min(py1 + ch / 2, height_ - 1); ++y) {
      // A line that runs on under the text is not one it names.
      if ((px0 >= 0 && px0 < width_ && lit(px0, y)) || (px1 >= 0 && px1 < width_ && lit(px1, y))) continue;
      for (int x = px1 + 1; x <= std::min(px1 + cw, width_ - 1); ++x)
        if (lit(x, y)) {
          consider(Anchor::Row, y, run(x, y, 1, 0, cw), std::abs(y - midY));
          break;
        }
      for (int x = px0 - 1; x >= std::max(px0 - cw, 0); --x)
        if (lit(x, y)) {
          consider(Anchor::Row, y, run(x, y, -1, 0, cw), std::abs(y - midY));
          break;
        }
    }
    for (int x = std::max(px0 - cw, 0); x <= std::min(px1 + cw, width_ - 1); ++x) {
      if (py0 < height_ && lit(x, std::max(py0, 0))) continue;
      for (int y = std::min(py0 - 1, height_ - 1); y >= std::max(py0 - 2 * ch, 0); --y)
        if (lit(x, y)) {
          consider(Anchor::Column, x, run(x, y, 0, -1, ch), std::abs(x - midX));
          break;
        }
    }
    return best;
  }

 private:
  bool lit(int x, int y) const {
    return lines_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] != 0;
  }
  // Pixels from (x, y) to the last lit one in direction (dx, dy), across gaps
  // of at most maxGap.
  int run(int x, int y, int dx, int dy, int maxGap) const {
    int length = 0, gap = 0;
    for (int step = 0; x >= 0 && y >= 0 && x < width_ && y < height_ && gap <= maxGap; ++step) {
      if (lit(x, y)) {
        length = step + 1;
        gap = 0;
      } else {
        ++gap;
      }
      x += dx;
      y += dy;
    }
    return length;
  }

  std::span<const uint8_t> lines_;
  int width_, height_;
};

int startAround(double centre, int size) { return static_cast<int>(std::floor(centre - size / 2.0 + 0.5)); }

}  // namespace

TextOverlay layoutTextOverlay(std::span<const GraphTextCell> layer, int gridCols, int gridRows,
                              const OverlayGeometry& geometry) {
  TextOverlay out;
  const int imageCols = geometry.map.columns.cells(), imageRows = geometry.map.rows.cells();
  if (gridCols <= 0 || gridRows <= 0 || imageCols <= 0 || imageRows <= 0 ||
      layer.size() < static_cast<size_t>(gridCols) * static_cast<size_t>(gridRows))
    return out;
  auto cellAt = [&](int row, int col) -> const GraphTextCell& {
    return layer[static_cast<size_t>(row) * static_cast<size_t>(gridCols) + static_cast<size_t>(col)];
  };

  std::vector<TextRun> runs;
  for (int r = 0; r < gridRows; ++r) {
    int c = 0;
    while (c < gridCols) {
      if (!cellAt(r, c).printed) {
        ++c;
        continue;
      }
      TextRun run{r, c, c, cellAt(r, c).printNumber};
      while (c < gridCols && cellAt(r, c).printed && cellAt(r, c).printNumber == run.print) ++c;
      run.col1 = c - 1;
      runs.push_back(run);
    }
  }
  const int runCount = static_cast<int>(runs.size());
  std::vector<int> parent(runs.size());
  for (int i = 0; i < runCount; ++i) parent[static_cast<size_t>(i)] = i;

  // One print is one text, even where it wrapped or later prints cut into it;
  // a run that starts right under another run's start is its next line.
  std::unordered_map<uint32_t, int> byPrint;
  std::unordered_map<int, int> byStart;  // row * gridCols + col0
  for (int i = 0; i < runCount; ++i) {
    const TextRun& run = runs[static_cast<size_t>(i)];
    auto [found, fresh] = byPrint.emplace(run.print, i);
    if (!fresh) unite(parent, found->second, i);
    byStart.emplace(run.row * gridCols + run.col0, i);
  }
  for (int i = 0; i < runCount; ++i) {
    const TextRun& run = runs[static_cast<size_t>(i)];
    auto below = byStart.find((run.row + 1) * gridCols + run.col0);
    if (below != byStart.end()) unite(parent, i, below->second);
  }
  // A text printed into another (a field in a popup line) belongs to it: runs
  // between two runs of one block in a row join that block. Each pass that
  // changes something joins two blocks, so there are fewer passes than runs.
  for (int pass = 0; pass < runCount; ++pass) {
    bool changed = false;
    for (int i = 0; i < runCount; ++i) {
      for (int k = i + 2;
           k < runCount && runs[static_cast<size_t>(k)].row == runs[static_cast<size_t>(i)].row; ++k) {
        if (findRoot(parent, i) != findRoot(parent, k)) continue;
        for (int j = i + 1; j < k; ++j) changed |= unite(parent, i, j);
      }
    }
    if (!changed) break;
  }

  std::unordered_map<int, size_t> blockOf;
  std::vector<TextBlock> blocks;
  for (int i = 0; i < runCount; ++i) {
    const int root = findRoot(parent, i);
    auto [found, fresh] = blockOf.emplace(root, blocks.size());
    if (fresh) blocks.emplace_back();
    TextBlock& block = blocks[found->second];
    block.runs.push_back(i);
    const TextRun& run = runs[static_cast<size_t>(i)];
    for (int c = run.col0; c <= run.col1; ++c) {
      if (blankCode(cellAt(run.row, c).code)) continue;
      if (!block.visible()) {
        block.row0 = block.row1 = run.row;
        block.col0 = block.col1 = c;
      }
      block.row0 = std::min(block.row0, run.row);
      block.row1 = std::max(block.row1, run.row);
      block.col0 = std::min(block.col0, c);
      block.col1 = std::max(block.col1, c);
    }
  }
  std::erase_if(blocks, [](const TextBlock& b) { return !b.visible(); });
  // Popups first, the bigger before the smaller; then the rest in print order.
  auto isPopup = [](const TextBlock& b) { return b.width() > 1 && b.height() > 1; };
  auto firstPrint = [&](const TextBlock& b) {
    uint32_t first = UINT32_MAX;
    for (int i : b.runs) first = std::min(first, runs[static_cast<size_t>(i)].print);
    return first;
  };
  std::stable_sort(blocks.begin(), blocks.end(), [&](const TextBlock& a, const TextBlock& b) {
    if (isPopup(a) != isPopup(b)) return isPopup(a);
    if (isPopup(a)) return a.width() * a.height() > b.width() * b.height();
    return firstPrint(a) < firstPrint(b);
  });

  const size_t imageCells = static_cast<size_t>(imageCols) * static_cast<size_t>(imageRows);
  const std::span<const uint8_t> lineArt = geometry.lineArt;
  const bool haveLineArt = lineArt.size() >= imageCells;
  const LineFinder lines(geometry.namedLines, geometry.map.columns.pixels(), geometry.map.rows.pixels());
  const int cw = std::max(geometry.cellWidth, 1), ch = std::max(geometry.cellHeight, 1);
  auto onFrame = [&](int x, int y) {
    if (!geometry.frame) return false;
    const CellRect& f = *geometry.frame;
    const bool inRows = y >= f.top && y <= f.bottom, inCols = x >= f.left && x <= f.right;
    return (inRows && (x == f.left || x == f.right)) || (inCols && (y == f.top || y == f.bottom));
  };
  std::vector<bool> taken(imageCells, false);
  auto isTaken = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < imageCols && y < imageRows &&
           taken[static_cast<size_t>(y) * imageCols + static_cast<size_t>(x)];
  };
  for (const TextBlock& block : blocks) {
    const int w = block.width(), h = block.height();
    const bool popup = isPopup(block);
    const int px0 = block.col0 * cw, px1 = (block.col1 + 1) * cw - 1;
    const int py0 = block.row0 * ch, py1 = (block.row1 + 1) * ch - 1;
    const NamedLine named = h == 1 ? lines.find(px0, py0, px1, py1, cw, ch) : NamedLine{};
    int wantX = startAround(geometry.map.columns.at((px0 + px1 + 1) / 2.0), w);
    int wantY = startAround(geometry.map.rows.at((py0 + py1 + 1) / 2.0), h);
    if (named.kind == Anchor::Row) wantY = geometry.map.rows.cellOf(named.pixel);
    if (named.kind == Anchor::Column)
      wantX = startAround(geometry.map.columns.cellOf(named.pixel) + 0.5, w);
    wantX = std::clamp(wantX, 0, std::max(0, imageCols - w));
    wantY = std::clamp(wantY, 0, std::max(0, imageRows - h));
    // Free: nothing taken in the rectangle or in the column either side of it,
    // so that two texts never run into one; and off the frame.
    auto free = [&](int left, int top) {
      for (int y = top; y < top + h; ++y)
        for (int x = left - 1; x <= left + w; ++x) {
          if (isTaken(x, y)) return false;
          if (!popup && x >= left && x < left + w && onFrame(x, y)) return false;
        }
      return true;
    };
    // Popups are boxes over the graph; only lines of text dodge line art.
    const bool dodgesLines = haveLineArt && !popup;
    auto hiddenLines = [&](int left, int top) {
      int count = 0;
      for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
          count += lineArt[static_cast<size_t>(y) * imageCols + static_cast<size_t>(x)] != 0;
      return count;
    };
    // A text that names a line keeps to it.
    const int maxCols = named.kind == Anchor::Column ? 0 : kMaxShiftCols;
    const int maxRows = named.kind == Anchor::Row ? 0 : kMaxShiftRows;
    // The cheapest free place, moving up or down only when no place in the
    // block's own rows is free.
    int left = wantX, top = wantY;
    int bestCost = -1;
    for (int pass = 0; pass < 2 && bestCost < 0; ++pass) {
      for (int dy = -maxRows; dy <= maxRows; ++dy) {
        if ((dy == 0) != (pass == 0)) continue;
        for (int dx = -maxCols; dx <= maxCols; ++dx) {
          const int x = wantX + dx, y = wantY + dy;
          if (x < 0 || y < 0 || x > std::max(0, imageCols - w) || y > std::max(0, imageRows - h)) continue;
          if (!free(x, y)) continue;
          int cost = std::abs(dx) + kRowShiftCost * std::abs(dy);
          if (dodgesLines) cost += kHiddenLineCost * hiddenLines(x, y);
          if (bestCost < 0 || cost < bestCost ||
              (cost == bestCost && std::abs(dx) < std::abs(left - wantX))) {
            bestCost = cost;
            left = x;
            top = y;
          }
        }
      }
    }
    for (int y = std::max(top, 0); y < std::min(top + h, imageRows); ++y)
      for (int x = std::max(left, 0); x < std::min(left + w, imageCols); ++x)
        taken[static_cast<size_t>(y) * imageCols + static_cast<size_t>(x)] = true;
    out.boxes.push_back(OverlayBox{left, top, std::min(w, imageCols - left), std::min(h, imageRows - top)});
    for (int i : block.runs) {
      const TextRun& run = runs[static_cast<size_t>(i)];
      for (int c = run.col0; c <= run.col1; ++c) {
        const GraphTextCell& cell = cellAt(run.row, c);
        const int x = left + c - block.col0, y = top + run.row - block.row0;
        if (blankCode(cell.code) || x < 0 || y < 0 || x >= imageCols || y >= imageRows) continue;
        out.glyphs.push_back(OverlayGlyph{x, y, cell.code, cell.colour});
      }
    }
  }
  return out;
}

TextOverlay layoutTextOverlay(std::span<const GraphTextCell> layer, int gridCols, int gridRows,
                              int imageCols, int imageRows, std::span<const uint8_t> lineArt) {
  OverlayGeometry geometry;
  geometry.map = CellMap{AxisMap(gridCols, imageCols), AxisMap(gridRows, imageRows)};
  geometry.lineArt = lineArt;
  return layoutTextOverlay(layer, gridCols, gridRows, geometry);
}

void clearTextPixels(std::vector<uint8_t>& pixels, int width, std::span<const GraphTextCell> layer,
                     int gridCols, int cellWidth, int cellHeight, uint8_t background) {
  if (width <= 0 || gridCols <= 0) return;
  const int height = static_cast<int>(pixels.size() / static_cast<size_t>(width));
  for (size_t i = 0; i < layer.size(); ++i) {
    if (!layer[i].printed) continue;
    const int x0 = static_cast<int>(i % static_cast<size_t>(gridCols)) * cellWidth;
    const int y0 = static_cast<int>(i / static_cast<size_t>(gridCols)) * cellHeight;
    for (int y = y0; y < std::min(y0 + cellHeight, height); ++y)
      for (int x = x0; x < std::min(x0 + cellWidth, width); ++x)
        pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = background;
  }
}

}  // namespace velmora::tui
