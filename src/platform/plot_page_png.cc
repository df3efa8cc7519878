#include "platform/plot_page_png.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/png_writer.h"

namespace velmora {
namespace {

// Palette entries: 0 the paper, k pen k.
constexpr uint32_t kPaper = 0xFFFFFF;

class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

  // A line two pixels wide (the 0.3 mm tip at 100 to the inch), by
  // Bresenham's steps between the rounded ends.
  void line(double x0, double y0, double x1, double y1, uint8_t index) {
    int ax = static_cast<int>(std::lround(x0)), ay = static_cast<int>(std::lround(y0));
    const int bx = static_cast<int>(std::lround(x1)), by = static_cast<int>(std::lround(y1));
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int error = dx + dy;
    // At most dx - dy + 1 steps reach the far end.
    for (int step = 0; step <= dx - dy; ++step) {
      dot(ax, ay, index);
      if (ax == bx && ay == by) break;
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        ax += sx;
      }
      if (twice <= dx) {
        error += dx;
        ay += sy;
      }
    }
  }

  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  void dot(int x, int y, uint8_t index) {
    for (int ox = 0; ox < 2; ++ox)
      for (int oy = 0; oy < 2; ++oy) {
        const int px = x + ox, py = y + oy;
        if (px >= 0 && py >= 0 && px < width_ && py < height_)
          pixels_[static_cast<size_t>(py) * width_ + px] = index;
      }
  }

  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace

std::string plotPagePng(const PlotPage& page, const PenTable& pens, int width) {
  const double scale = width / kSheetWidth;
  const int height = static_cast<int>(std::lround(kSheetHeight * scale));
  // The plotting area centred on the sheet; plotter y grows upwards.
  const double left = (kSheetWidth - kPlotAreaWidth) / 2;
  const double bottom = (kSheetHeight - kPlotAreaHeight) / 2;
  const auto px = [&](double x) { return (left + x) * scale; };
  const auto py = [&](double y) { return height - 1 - (bottom + y) * scale; };
  Canvas canvas(width, height);
  for (const PlotStroke& stroke : page.strokes) {
    if (stroke.pen < 1 || stroke.pen > kPlotterPenCount || stroke.points.empty()) continue;
    const auto index = static_cast<uint8_t>(stroke.pen);
    if (stroke.points.size() == 1)
      canvas.line(px(stroke.points[0].x), py(stroke.points[0].y), px(stroke.points[0].x),
                  py(stroke.points[0].y), index);
    for (size_t i = 1; i < stroke.points.size(); ++i)
      canvas.line(px(stroke.points[i - 1].x), py(stroke.points[i - 1].y), px(stroke.points[i].x),
                  py(stroke.points[i].y), index);
  }
  std::array<uint32_t, 16> palette{};
  palette.fill(kPaper);
  for (int pen = 1; pen <= kPlotterPenCount; ++pen)
    palette[pen] = static_cast<uint32_t>(pens[pen].red) << 16 |
                   static_cast<uint32_t>(pens[pen].green) << 8 | pens[pen].blue;
  return encodePng(width, height, canvas.pixels(), palette);
}

}  // namespace velmora
