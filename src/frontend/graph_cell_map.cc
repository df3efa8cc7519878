#include "frontend/graph_cell_map.h"

#include <algorithm>

namespace velmora::tui {

std::optional<PixelRect> findFrame(std::span<const uint8_t> lines, int width, int height) {
  if (width <= 0 || height <= 0 || lines.size() < static_cast<size_t>(width) * height) return std::nullopt;
  auto lit = [&](int x, int y) {
    return lines[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
  };
  PixelRect frame{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < width; ++x) {
      run = lit(x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (2 * longest > width) {
      frame.top = std::min(frame.top, y);
      frame.bottom = std::max(frame.bottom, y);
    }
  }
  for (int x = 0; x < width; ++x) {
    int run = 0, longest = 0;
    for (int y = 0; y < height; ++y) {
      run = lit(x, y) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (2 * longest > height) {
      frame.left = std::min(frame.left, x);
      frame.right = std::max(frame.right, x);
    }
  }
  if (frame.top >= frame.bottom || frame.left >= frame.right) return std::nullopt;
  return frame;
}

AxisMap::AxisMap(int pixels, int cells) { addSpan(0, pixels, cells); }

void AxisMap::addSpan(int pixelBegin, int pixelEnd, int cells) {
  if (cells <= 0 || pixelEnd <= pixelBegin) return;
  const int cellBegin = spans_.empty() ? 0 : spans_.back().cellEnd;
  spans_.push_back(Span{pixelBegin, pixelEnd, cellBegin, cellBegin + cells});
}

int AxisMap::cells() const { return spans_.empty() ? 0 : spans_.back().cellEnd; }
int AxisMap::pixels() const { return spans_.empty() ? 0 : spans_.back().pixelEnd; }

std::vector<int> AxisMap::edges(int parts) const {
  std::vector<int> out;
  parts = std::max(parts, 1);
  for (const Span& s : spans_) {
    const long n = static_cast<long>(s.cellEnd - s.cellBegin) * parts;
    const long p = s.pixelEnd - s.pixelBegin;
    for (long j = 0; j < n; ++j) out.push_back(s.pixelBegin + static_cast<int>(j * p / n));
  }
  out.push_back(pixels());
  return out;
}

int AxisMap::cellOf(int pixel) const {
  if (spans_.empty()) return 0;
  for (const Span& s : spans_) {
    if (pixel >= s.pixelEnd) continue;
    if (pixel < s.pixelBegin) return s.cellBegin;
    // Cell k of the span starts at pixel floor(k * p / n): the last such start
    // at or before the pixel.
    const long n = s.cellEnd - s.cellBegin, p = s.pixelEnd - s.pixelBegin;
    const long q = pixel - s.pixelBegin;
    return s.cellBegin + static_cast<int>(((q + 1) * n + p - 1) / p - 1);
  }
  return spans_.back().cellEnd - 1;
}

double AxisMap::at(double pixel) const {
  if (spans_.empty()) return 0.0;
  const Span* span = &spans_.back();
  for (const Span& s : spans_) {
    if (pixel < s.pixelEnd) {
      span = &s;
      break;
    }
  }
  return span->cellBegin + (pixel - span->pixelBegin) * (span->cellEnd - span->cellBegin) /
                               static_cast<double>(span->pixelEnd - span->pixelBegin);
}

CellMap makeCellMap(int width, int height, int cols, int rows, const std::optional<PixelRect>& frame,
                    int textCellHeight, int textRows) {
  CellMap map{AxisMap(width, cols), AxisMap(height, rows)};
  if (!frame || textCellHeight <= 0 || textRows <= 0) return map;
  const int ch = textCellHeight;
  const int topRows = std::clamp(frame->top / ch, 0, textRows);
  const int bottomFirst = std::clamp(frame->bottom / ch + 1, topRows, textRows);
  const int bottomRows = textRows - bottomFirst;
  const int frameRows = rows - topRows - bottomRows;
  if (2 * frameRows < rows || bottomFirst * ch >= height) return map;
  AxisMap banded;
  for (int r = 0; r < topRows; ++r) banded.addSpan(r * ch, (r + 1) * ch, 1);
  banded.addSpan(topRows * ch, bottomFirst * ch, frameRows);
  for (int r = bottomFirst; r < textRows; ++r)
    banded.addSpan(r * ch, r + 1 == textRows ? height : std::min((r + 1) * ch, height), 1);
  if (banded.cells() != rows || banded.pixels() != height) return map;
  map.rows = banded;
  return map;
}

std::vector<uint8_t> poolByRank(std::span<const uint8_t> pixels, int width, std::span<const int> xEdges,
                                std::span<const int> yEdges, const std::array<uint8_t, 16>& rank,
                                uint8_t background) {
  const int outWidth = static_cast<int>(xEdges.size()) - 1;
  const int outHeight = static_cast<int>(yEdges.size()) - 1;
  if (outWidth <= 0 || outHeight <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight), background);
  if (width <= 0) return out;
  const int height = static_cast<int>(pixels.size() / static_cast<size_t>(width));
  auto block = [](std::span<const int> edges, int i, int limit) {
    const int begin = std::clamp(edges[static_cast<size_t>(i)], 0, std::max(limit - 1, 0));
    const int end = std::clamp(edges[static_cast<size_t>(i) + 1], begin + 1, limit);
    return std::pair{begin, end};
  };
  for (int oy = 0; oy < outHeight; ++oy) {
    const auto [y0, y1] = block(yEdges, oy, height);
    for (int ox = 0; ox < outWidth; ++ox) {
      const auto [x0, x1] = block(xEdges, ox, width);
      std::array<int, 16> counts{};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = x0; x < x1; ++x) ++counts[row[x] & 15];
      }
      int best = -1;
      for (int c = 0; c < 16; ++c) {
        if (c == background || counts[static_cast<size_t>(c)] == 0) continue;
        if (best < 0 || rank[static_cast<size_t>(c)] > rank[static_cast<size_t>(best)] ||
            (rank[static_cast<size_t>(c)] == rank[static_cast<size_t>(best)] &&
             counts[static_cast<size_t>(c)] > counts[static_cast<size_t>(best)]))
          best = c;
      }
      if (best >= 0) out[static_cast<size_t>(oy) * outWidth + ox] = static_cast<uint8_t>(best);
    }
  }
  return out;
}

}  // namespace velmora::tui
