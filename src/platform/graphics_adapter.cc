#include "platform/graphics_adapter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

constexpr size_t kPlaneBytes = 0x8000;  // one mode-9 plane as the processor sees it
constexpr int kPlanes = 4;

// The 16 colours of the EGA palette, 0xRRGGBB.
constexpr std::array<uint32_t, 16> kEgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

bool boxDrawingCode(uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// Saved popups kept at most; a save that is never restored is dropped once
// this many newer ones are kept.
constexpr size_t kMaxSavedText = 8;

}  // namespace

GraphicsAdapter::GraphicsAdapter() = default;

GraphicsAdapter::GraphicsAdapter(std::string fontDirectory) : fonts_(std::move(fontDirectory)) {}

void GraphicsAdapter::setMode(int mode) {
  mode_ = (mode == 2 || mode == 3 || mode == 9) ? mode : 0;
  switch (mode_) {
    case 2: memory_.assign(0x4000, 0); break;
    case 3: memory_.assign(0x8000, 0); break;
    case 9: memory_.assign(kPlaneBytes * kPlanes, 0); break;
    default: memory_.clear(); break;
  }
  savedText_.clear();
  resetTextLayer();
  resetCircles();
  cursorRow_ = 1;
  cursorCol_ = 1;
  ++version_;
}

int GraphicsAdapter::width() const {
  switch (mode_) {
    case 2:
    case 9: return 640;
    case 3: return 720;
    default: return 0;
  }
}

int GraphicsAdapter::height() const {
  switch (mode_) {
    case 2: return 200;
    case 3: return 348;
    case 9: return 350;
    default: return 0;
  }
}

int GraphicsAdapter::cellWidth() const { return mode_ == 3 ? 9 : 8; }
int GraphicsAdapter::cellHeight() const { return mode_ == 3 ? 14 : 8; }
int GraphicsAdapter::textRows() const { return mode_ == 9 ? 43 : 25; }
int GraphicsAdapter::textColumns() const { return 80; }

float GraphicsAdapter::aspect() const {
  if (mode_ == 0) return 1.0f;
  return 4.0f * static_cast<float>(height()) / (3.0f * static_cast<float>(width()));
}

void GraphicsAdapter::setColours(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
  ++version_;
}

void GraphicsAdapter::setForeground(int foreground) { foreground_ = foreground; }

void GraphicsAdapter::clear() {
  std::fill(memory_.begin(), memory_.end(), 0);
  resetTextLayer();
  resetCircles();
  ++version_;
}

void GraphicsAdapter::resetCircles() {
  circles_.clear();
  circleOutline_.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), 0);
}

void GraphicsAdapter::resetTextLayer() {
  const size_t cells = mode_ == 0 ? 0 : static_cast<size_t>(textRows()) * textColumns();
  textLayer_.assign(cells, GraphTextCell{});
}

GraphTextCell GraphicsAdapter::textAt(int row, int col) const {
  if (mode_ == 0 || row < 1 || col < 1 || row > textRows() || col > textColumns()) return {};
  return textLayer_[static_cast<size_t>(row - 1) * textColumns() + (col - 1)];
}

size_t GraphicsAdapter::byteOffset(int x, int y) const {
  const auto column = static_cast<size_t>(x / 8);
  switch (mode_) {
    case 2: return 0x2000 * static_cast<size_t>(y % 2) + 80 * static_cast<size_t>(y / 2) + column;
    case 3: return 0x2000 * static_cast<size_t>(y % 4) + 90 * static_cast<size_t>(y / 4) + column;
    default: return 80 * static_cast<size_t>(y) + column;
  }
}

void GraphicsAdapter::plot(int x, int y, int colour) {
  if (mode_ == 0 || x < 0 || y < 0 || x >= width() || y >= height()) return;
  circleOutline_[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] =
      drawingCircle_;
  const size_t at = byteOffset(x, y);
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  if (mode_ != 9) {
    // Monochrome: any colour but 0 lights the pixel.
    memory_[at] = colour != 0 ? (memory_[at] | bit) : (memory_[at] & ~bit);
    return;
  }
  for (int plane = 0; plane < kPlanes; ++plane) {
    uint8_t& byte = memory_[plane * kPlaneBytes + at];
    byte = ((colour >> plane) & 1) ? (byte | bit) : (byte & ~bit);
  }
}

void GraphicsAdapter::setPixel(int x, int y, int colour) {
  plot(x, y, colour);
  ++version_;
}

int GraphicsAdapter::pixel(int x, int y) const {
  if (mode_ == 0 || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  const size_t at = byteOffset(x, y);
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  if (mode_ != 9) return (memory_[at] & bit) ? 1 : 0;
  int colour = 0;
  for (int plane = 0; plane < kPlanes; ++plane) {
    if (memory_[plane * kPlaneBytes + at] & bit) colour |= 1 << plane;
  }
  return colour;
}

// Bresenham's line, both end points included, as BASIC's LINE draws it. The
// ends are put in one order first, so a line has the same pixels whichever
// end it is drawn from.
void GraphicsAdapter::line(int x0, int y0, int x1, int y1, int colour) {
  if (x0 > x1 || (x0 == x1 && y0 > y1)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  // At most max(|dx|, |dy|) + 1 pixels: each step moves x, y or both.
  for (int steps = 0; steps <= dx - dy; ++steps) {
    plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  ++version_;
}

// An ellipse of radii rx and rx * aspect: for every column the nearest row of
// the outline, and for every row the nearest column, so that the outline has
// no gaps on its steep and its flat parts alike.
void GraphicsAdapter::circle(int cx, int cy, int rx, int colour) {
  if (rx < 0) return;
  if (mode_ != 0) circles_.push_back(GraphCircle{cx, cy, static_cast<uint8_t>(colour & 15)});
  const float ry = static_cast<float>(rx) * aspect();
  // A plot draws many circles of one size: their quarter outline and the
  // row masks of the whole outline are worked out once.
  if (rx != circleRadius_ || ry != circleHeight_) {
    circleRadius_ = rx;
    circleHeight_ = ry;
    circleOffsets_.clear();
    if (rx == 0) {
      circleOffsets_.push_back({0, 0});
    } else {
      for (int dx = 0; dx <= rx; ++dx) {
        const float u = static_cast<float>(dx) / static_cast<float>(rx);
        circleOffsets_.push_back(
            {dx, static_cast<int>(std::lround(ry * std::sqrt(std::max(0.0f, 1.0f - u * u))))});
      }
      const int ryRounded = static_cast<int>(std::lround(ry));
      for (int dy = 0; dy <= ryRounded && ry > 0.0f; ++dy) {
        const float v = std::min(1.0f, static_cast<float>(dy) / ry);
        circleOffsets_.push_back(
            {static_cast<int>(std::lround(static_cast<float>(rx) * std::sqrt(1.0f - v * v))), dy});
      }
    }
    circleRows_.clear();
    if (rx <= kMaskedCircleRadius) {
      // Row dy of the outline at circleRows_[dy + reach]; bit 63 - (dx + rx)
      // for the pixel dx right of the centre.
      int reach = 0;
      for (const auto& offset : circleOffsets_) reach = std::max(reach, offset.second);
      circleRowReach_ = reach;
      circleRows_.assign(static_cast<size_t>(2 * reach + 1), 0);
      for (const auto& [dx, dy] : circleOffsets_) {
        for (const int row : {reach + dy, reach - dy}) {
          circleRows_[static_cast<size_t>(row)] |=
              (uint64_t{1} << (63 - (rx + dx))) | (uint64_t{1} << (63 - (rx - dx)));
        }
      }
    }
  }
  const bool onScreen =
      cx - rx >= 0 && cx + rx < width() && cy - circleRowReach_ >= 0 && cy + circleRowReach_ < height();
  if (mode_ != 0 && !circleRows_.empty() && onScreen) {
    maskedCircle(cx, cy, rx, colour);
  } else {
    drawingCircle_ = true;
    for (const auto& [dx, dy] : circleOffsets_) {
      plot(cx + dx, cy + dy, colour);
      plot(cx - dx, cy + dy, colour);
      plot(cx + dx, cy - dy, colour);
      plot(cx - dx, cy - dy, colour);
    }
    drawingCircle_ = false;
  }
  ++version_;
}

// The pixels of the outline a display-memory byte at a time: the same pixels
// as plot() for each offset, for a circle wholly on the screen.
void GraphicsAdapter::maskedCircle(int cx, int cy, int rx, int colour) {
  const int left = cx - rx;
  const int shift = left % 8;
  const auto w = static_cast<size_t>(width());
  for (int row = 0; row < static_cast<int>(circleRows_.size()); ++row) {
    const uint64_t mask = circleRows_[static_cast<size_t>(row)];
    const int y = cy - circleRowReach_ + row;
    // The mask's pixels left to right, for the outline beside the pixels.
    for (uint64_t rest = mask; rest != 0; rest &= rest - 1) {
      const int x = left + 63 - std::countr_zero(rest);
      circleOutline_[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = 1;
    }
    // Bytes of the row from the one holding the leftmost pixel; the top
    // byte of `bytes` is the next byte's bits.
    uint64_t bytes = mask >> shift;
    for (int column = left / 8; bytes != 0; ++column, bytes <<= 8) {
      const auto bits = static_cast<uint8_t>(bytes >> 56);
      if (bits == 0) continue;
      const size_t at = byteOffset(column * 8, y);
      if (mode_ != 9) {
        memory_[at] = colour != 0 ? (memory_[at] | bits) : (memory_[at] & ~bits);
        continue;
      }
      for (int plane = 0; plane < kPlanes; ++plane) {
        uint8_t& byte = memory_[plane * kPlaneBytes + at];
        byte = ((colour >> plane) & 1) ? (byte | bits) : (byte & ~bits);
      }
    }
  }
}

// One character cell in the foreground colour on colour 0. Mode 3 cells are
// 9 pixels wide: the ninth column repeats the eighth for the box-drawing
// codes (so that lines join) and is blank otherwise, as on VGA.
void GraphicsAdapter::drawCell(int row, int col, uint8_t code) {
  if (mode_ == 0) return;
  const int cw = cellWidth(), ch = cellHeight();
  const int x0 = (col - 1) * cw, y0 = (row - 1) * ch;
  if (row >= 1 && col >= 1 && row <= textRows() && col <= textColumns()) {
    textLayer_[static_cast<size_t>(row - 1) * textColumns() + (col - 1)] =
        GraphTextCell{code, static_cast<uint8_t>(foreground_ & 15), true, printCount_};
  }
  const std::span<const uint8_t> glyph = fonts_.font(ch).glyph(code);
  for (int r = 0; r < ch; ++r) {
    const uint8_t bits = glyph[r];
    for (int c = 0; c < 8; ++c) plot(x0 + c, y0 + r, (bits & (0x80 >> c)) ? foreground_ : 0);
    if (cw == 9) plot(x0 + 8, y0 + r, (boxDrawingCode(code) && (bits & 1)) ? foreground_ : 0);
  }
}

void GraphicsAdapter::printAt(int row, int col, std::string_view cp437) {
  locate(row, col);
  print(cp437);
}

void GraphicsAdapter::print(std::string_view cp437) {
  ++printCount_;
  for (char c : cp437) {
    if (cursorCol_ > textColumns()) newline();
    drawCell(cursorRow_, cursorCol_, static_cast<uint8_t>(c));
    ++cursorCol_;
  }
  ++version_;
}

void GraphicsAdapter::newline() {
  cursorCol_ = 1;
  if (cursorRow_ < textRows()) {
    ++cursorRow_;
  } else {
    scrollUp();
  }
  ++version_;
}

// The screen moves up one text row; the bottom row comes in blank.
void GraphicsAdapter::scrollUp() {
  const int ch = cellHeight(), w = width(), h = height();
  const std::vector<uint8_t> outline = circleOutline_;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      plot(x, y, y + ch < h ? pixel(x, y + ch) : 0);
      circleOutline_[static_cast<size_t>(y) * w + x] =
          y + ch < h ? outline[static_cast<size_t>(y + ch) * w + x] : 0;
    }
  }
  for (GraphCircle& c : circles_) c.y -= ch;
  std::erase_if(circles_, [](const GraphCircle& c) { return c.y < 0; });
  const auto cols = static_cast<long>(textColumns());
  if (textLayer_.size() >= static_cast<size_t>(cols)) {
    std::move(textLayer_.begin() + cols, textLayer_.end(), textLayer_.begin());
    std::fill(textLayer_.end() - cols, textLayer_.end(), GraphTextCell{});
  }
}

void GraphicsAdapter::locate(int row, int col) {
  cursorRow_ = row;
  cursorCol_ = col;
}

GraphicsAdapter::CellSpan GraphicsAdapter::cellsTouched(int x0, int y0, int x1, int y1) const {
  const int cw = cellWidth(), ch = cellHeight();
  return CellSpan{std::max(y0, 0) / ch, std::max(x0, 0) / cw, std::min(y1 / ch, textRows() - 1),
                  std::min(x1 / cw, textColumns() - 1)};
}

std::vector<uint8_t> GraphicsAdapter::saveRect(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (mode_ != 0 && x1 >= 0 && y1 >= 0) {
    SavedText text{x0, y0, x1, y1, {}, {}};
    const CellSpan span = cellsTouched(x0, y0, x1, y1);
    for (int r = span.row0; r <= span.row1; ++r)
      for (int c = span.col0; c <= span.col1; ++c)
        text.cells.push_back(textLayer_[static_cast<size_t>(r) * textColumns() + c]);
    for (int y = std::max(y0, 0); y <= std::min(y1, height() - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, width() - 1); ++x)
        text.outline.push_back(circleOutline_[static_cast<size_t>(y) * width() + x]);
    if (savedText_.size() >= kMaxSavedText) savedText_.erase(savedText_.begin());
    savedText_.push_back(std::move(text));
  }
  std::vector<uint8_t> saved;
  saved.reserve(static_cast<size_t>(x1 - x0 + 1) * (y1 - y0 + 1));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) saved.push_back(static_cast<uint8_t>(pixel(x, y)));
  }
  return saved;
}

void GraphicsAdapter::restoreRect(int x0, int y0, int x1, int y1, const std::vector<uint8_t>& saved) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  size_t at = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1 && at < saved.size(); ++x) plot(x, y, saved[at++]);
  }
  restoreText(x0, y0, x1, y1);
  ++version_;
}

void GraphicsAdapter::restoreText(int x0, int y0, int x1, int y1) {
  if (mode_ == 0 || x1 < 0 || y1 < 0) return;
  const CellSpan span = cellsTouched(x0, y0, x1, y1);
  // The newest save of this very rectangle, and with it every later one.
  for (size_t i = savedText_.size(); i-- > 0;) {
    const SavedText& text = savedText_[i];
    if (text.x0 != x0 || text.y0 != y0 || text.x1 != x1 || text.y1 != y1) continue;
    size_t at = 0;
    for (int r = span.row0; r <= span.row1; ++r)
      for (int c = span.col0; c <= span.col1 && at < text.cells.size(); ++c)
        textLayer_[static_cast<size_t>(r) * textColumns() + c] = text.cells[at++];
    at = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, height() - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, width() - 1) && at < text.outline.size(); ++x)
        circleOutline_[static_cast<size_t>(y) * width() + x] = text.outline[at++];
    savedText_.erase(savedText_.begin() + static_cast<long>(i), savedText_.end());
    return;
  }
  // Pixels from elsewhere: the text of the cells they cover whole is gone.
  const int cw = cellWidth(), ch = cellHeight();
  for (int r = span.row0; r <= span.row1; ++r)
    for (int c = span.col0; c <= span.col1; ++c)
      if (c * cw >= x0 && (c + 1) * cw - 1 <= x1 && r * ch >= y0 && (r + 1) * ch - 1 <= y1)
        textLayer_[static_cast<size_t>(r) * textColumns() + c] = GraphTextCell{};
}

std::vector<uint8_t> GraphicsAdapter::displayMemory() const {
  const size_t length = memoryLength();
  return std::vector<uint8_t>(memory_.begin(), memory_.begin() + static_cast<long>(length));
}

uint16_t GraphicsAdapter::segment() const {
  switch (mode_) {
    case 2: return 0xB800;
    case 3: return 0xB000;
    case 9: return 0xA000;
    default: return 0;
  }
}

uint16_t GraphicsAdapter::memoryLength() const {
  switch (mode_) {
    case 2: return 0x4000;
    case 3:
    case 9: return 0x8000;
    default: return 0;
  }
}

namespace {

// The eight bits of a byte spread over the eight bytes of a word, bit 7 into
// the first byte in memory: one plane of eight pixels.
constexpr std::array<uint64_t, 256> spreadBits() {
  std::array<uint64_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    uint64_t word = 0;
    for (unsigned k = 0; k < 8; ++k) {
      if ((byte >> (7 - k)) & 1) word |= uint64_t(1) << (8 * k);
    }
    table[byte] = word;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpreadBits = spreadBits();

}  // namespace

// A byte of display memory at a time: its eight pixels, leftmost in bit 7.
std::vector<uint8_t> GraphicsAdapter::indexedPixels() const {
  static_assert(std::endian::native == std::endian::little, "pixel words are written little-endian");
  const int w = width(), h = height();
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
  uint8_t* out = pixels.data();
  const int rowBytes = w / 8;  // every mode is a whole number of bytes wide
  for (int y = 0; y < h; ++y) {
    const uint8_t* planes = memory_.data() + byteOffset(0, y);
    for (int column = 0; column < rowBytes; ++column, out += 8) {
      uint64_t word = kSpreadBits[planes[column]];
      if (mode_ == 9) {
        word |= kSpreadBits[planes[kPlaneBytes + column]] << 1 |
                kSpreadBits[planes[2 * kPlaneBytes + column]] << 2 |
                kSpreadBits[planes[3 * kPlaneBytes + column]] << 3;
      }
      std::memcpy(out, &word, sizeof word);
    }
  }
  return pixels;
}

// Mode 9 shows colour 0 as the background colour (BASIC's COLOR in SCREEN 9
// remaps palette entry 0); the monochrome modes show 0 black and 1 white.
std::array<uint32_t, 16> GraphicsAdapter::palette() const {
  std::array<uint32_t, 16> colours = kEgaColours;
  if (mode_ == 9) {
    colours[0] = kEgaColours[static_cast<size_t>(background_) & 15];
  } else {
    colours.fill(0xFFFFFF);
    colours[0] = 0x000000;
  }
  return colours;
}

}  // namespace velmora
