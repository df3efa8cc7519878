#include "platform/graph_text_overlay.h"

#include <algorithm>
#include <cmath>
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

// Where a block of size cells along an axis goes: centred on the place its
// cells [first, last] of a grid have on an image `scale` times as large.
int centredStart(int first, int last, int size, double scale, int limit) {
  const double centre = (first + last + 1) / 2.0 * scale;
  const int start = static_cast<int>(std::floor(centre - size / 2.0 + 0.5));
  return std::clamp(start, 0, std::max(0, limit - size));
}

}  // namespace

TextOverlay layoutTextOverlay(std::span<const GraphTextCell> layer, int gridCols, int gridRows,
                              int imageCols, int imageRows, std::span<const uint8_t> lineArt) {
  TextOverlay out;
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
      for (int k = i + 2; k < runCount && runs[static_cast<size_t>(k)].row == runs[static_cast<size_t>(i)].row; ++k) {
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
  // The big blocks (popups) take their places first.
  std::stable_sort(blocks.begin(), blocks.end(), [](const TextBlock& a, const TextBlock& b) {
    return a.width() * a.height() > b.width() * b.height();
  });

  const double scaleX = static_cast<double>(imageCols) / gridCols;
  const double scaleY = static_cast<double>(imageRows) / gridRows;
  const size_t imageCells = static_cast<size_t>(imageCols) * static_cast<size_t>(imageRows);
  const bool haveLineArt = lineArt.size() >= imageCells;
  std::vector<bool> taken(imageCells, false);
  auto isTaken = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < imageCols && y < imageRows &&
           taken[static_cast<size_t>(y) * imageCols + static_cast<size_t>(x)];
  };
  for (const TextBlock& block : blocks) {
    const int w = block.width(), h = block.height();
    const int wantX = centredStart(block.col0, block.col1, w, scaleX, imageCols);
    const int wantY = centredStart(block.row0, block.row1, h, scaleY, imageRows);
    // Free: nothing taken in the rectangle or in the column either side of it,
    // so that two texts never run into one.
    auto free = [&](int left, int top) {
      for (int y = top; y < top + h; ++y)
        for (int x = left - 1; x <= left + w; ++x)
          if (isTaken(x, y)) return false;
      return true;
    };
    // Popups are boxes over the graph; only lines of text dodge line art.
    const bool dodgesLines = haveLineArt && (w == 1 || h == 1);
    auto hiddenLines = [&](int left, int top) {
      int count = 0;
      for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
          count += lineArt[static_cast<size_t>(y) * imageCols + static_cast<size_t>(x)] != 0;
      return count;
    };
    // The cheapest free place, moving up or down only when no place in the
    // block's own rows is free.
    int left = wantX, top = wantY;
    int bestCost = -1;
    for (int pass = 0; pass < 2 && bestCost < 0; ++pass) {
      for (int dy = -kMaxShiftRows; dy <= kMaxShiftRows; ++dy) {
        if ((dy == 0) != (pass == 0)) continue;
        for (int dx = -kMaxShiftCols; dx <= kMaxShiftCols; ++dx) {
          const int x = wantX + dx, y = wantY + dy;
          if (x < 0 || y < 0 || x > std::max(0, imageCols - w) || y > std::max(0, imageRows - h))
            continue;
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
    out.boxes.push_back(
        OverlayBox{left, top, std::min(w, imageCols - left), std::min(h, imageRows - top)});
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

void clearTextPixels(std::vector<uint8_t>& pixels, int width,
                     std::span<const GraphTextCell> layer, int gridCols, int cellWidth,
                     int cellHeight, uint8_t background) {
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
