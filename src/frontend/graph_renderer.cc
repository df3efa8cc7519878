#include "frontend/graph_renderer.h"

#include <chafa.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/graph_cell_map.h"
#include "frontend/graph_text_overlay.h"
#include "platform/cp437.h"
#include "platform/graphics_adapter.h"

namespace velmora::tui {
namespace {

// The graph is shown with the PC monitor's 4:3 shape whatever its pixel count.
constexpr int kAspectWidth = 640;
constexpr int kAspectHeight = 480;
// Cell size in pixels when the terminal does not report one.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;
// Pre-pass resolution per cell: braille has 2 x 4 dots; the block symbols
// resolve about 4 x 4 shapes.
constexpr int kBrailleDotsX = 2, kBrailleDotsY = 4;
constexpr int kBlockPixelsX = 4, kBlockPixelsY = 4;
// Dots of a dash and of the gap after it where a curve is drawn dashed: a
// cell and a half of braille along a sloping curve, long enough to read as a
// dash rather than as points.
constexpr int kDashDots = 3;
// Points in a cell and its eight neighbours from which they are drawn as
// dots: two filled cells side by side still read as two points, three and
// more start the band that hides the lines.
constexpr int kCrowdedPoints = 3;
constexpr int kChafaScale = 2;  // chafa's cells are 8 x 8
// A terminal that answers device attributes does so within a few ms locally;
// a quarter second covers a slow link without holding up the start much.
constexpr int kProbeTimeoutMs = 250;
constexpr size_t kProbeReplyMax = 128;

// Unicode's braille dot numbering: 1-3 down the left column, 4-6 down the
// right, 7 and 8 the bottom row, bit n-1 for dot n; indexed [row][column].
constexpr std::array<std::array<uint8_t, 2>, 4> kDotBits = {
    {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}}};

constexpr char kKittyDeleteAll[] = "\x1b_Ga=d\x1b\\";
constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kBrailleBlank = U'\u2800';

struct CellPixels {
  int width = kDefaultCellWidth;
  int height = kDefaultCellHeight;
  bool reported = false;
};

CellPixels cellPixels(int fd) {
  CellPixels cell;
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 && ws.ws_xpixel > 0 &&
      ws.ws_ypixel > 0) {
    cell.width = ws.ws_xpixel / ws.ws_col;
    cell.height = ws.ws_ypixel / ws.ws_row;
    cell.reported = cell.width > 0 && cell.height > 0;
  }
  if (!cell.reported) cell = CellPixels{};
  return cell;
}

void writeAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing sensible is left to do
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

std::vector<uint8_t> toRgba(const std::vector<uint8_t>& indexed, const std::array<uint32_t, 16>& palette) {
  std::vector<uint8_t> rgba(indexed.size() * 4);
  for (size_t i = 0; i < indexed.size(); ++i) {
    uint32_t rgb = palette[indexed[i] & 15];
    rgba[4 * i] = static_cast<uint8_t>(rgb >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(rgb);
    rgba[4 * i + 3] = 255;
  }
  return rgba;
}

int squaredDistance(uint32_t a, int r, int g, int b) {
  int dr = static_cast<int>((a >> 16) & 255) - r;
  int dg = static_cast<int>((a >> 8) & 255) - g;
  int db = static_cast<int>(a & 255) - b;
  return dr * dr + dg * dg + db * db;
}

bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

struct Detected {
  bool kitty = false;
  bool sixel = false;
};

Detected detectFromEnvironment(ChafaTermInfo* info) {
  return Detected{chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1) != FALSE,
                  chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS) != FALSE};
}

ChafaTermInfo* detectTermInfo() {
  gchar** env = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), env);
  g_strfreev(env);
  return info;
}

// The quadrant block symbol of a cell of the block pre-pass (4 x 4 pixels a
// cell, width pixels a row): a quarter lit where any of its pixels is drawn.
char32_t quadrantCell(const std::vector<uint8_t>& pooled, int width, int cellX, int cellY) {
  // Bits: top left 1, top right 2, bottom left 4, bottom right 8.
  static constexpr std::array<char32_t, 16> kQuadrants = {
      U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
      U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
  unsigned bits = 0;
  for (int dy = 0; dy < kBlockPixelsY; ++dy)
    for (int dx = 0; dx < kBlockPixelsX; ++dx) {
      const size_t at = static_cast<size_t>(cellY * kBlockPixelsY + dy) * static_cast<size_t>(width) +
                        static_cast<size_t>(cellX * kBlockPixelsX + dx);
      if (pooled[at] != 0) bits |= 1u << ((dy * 2 / kBlockPixelsY) * 2 + dx * 2 / kBlockPixelsX);
    }
  return kQuadrants[bits];
}

// How the screen's colour numbers show on the terminal: one-bit screens and
// colourless terminals draw everything in one colour on the background.
struct SymbolColours {
  SymbolColours(const GraphicsAdapter& graphics, ColourDepth depth)
      : depth(depth),
        palette(graphics.palette()),
        mono(graphics.mode() != 9),
        twoColour(mono || depth == ColourDepth::None),
        onColour(mono ? palette[1] : 0xFFFFFF),
        fixedFg(terminal(onColour)),
        background(terminal(palette[0])) {}

  int terminal(uint32_t rgb) const {
    switch (depth) {
      case ColourDepth::Full256: return nearestXterm256(rgb);
      case ColourDepth::Eight: return nearestAnsi(rgb);
      case ColourDepth::None: break;
    }
    return -1;
  }
  uint32_t rgbOf(int colour) const {
    return depth == ColourDepth::Eight ? ansiToRgb(colour) : xterm256ToRgb(colour);
  }
  // The terminal colour a screen colour number is drawn in.
  int ink(uint8_t colour) const { return twoColour ? fixedFg : terminal(palette[colour & 15]); }

  ColourDepth depth;
  std::array<uint32_t, 16> palette;
  bool mono, twoColour;
  uint32_t onColour;
  int fixedFg, background;
};

// 0, step, 2 step, ... for cells + 1 edges.
std::vector<int> everyCell(int cells, int step) {
  std::vector<int> edges;
  for (int i = 0; i <= cells; ++i) edges.push_back(i * step);
  return edges;
}

// Lines in braille dots, one dot a pooled pixel, packed by hand: chafa
// resamples to its own cell bitmaps first, which at some sizes smears a row
// of dots over two. Returns the screen colour each cell is drawn in.
std::vector<uint8_t> packBraille(const std::vector<uint8_t>& pixels, int width, const CellMap& map,
                                 const std::array<uint8_t, 16>& rank, const SymbolColours& colours,
                                 int sparseColour, SymbolImage& image) {
  const int poolWidth = image.cols * kBrailleDotsX;
  std::vector<uint8_t> pooled =
      poolByRank(pixels, width, map.columns.edges(kBrailleDotsX), map.rows.edges(kBrailleDotsY), rank, 0);
  if (sparseColour > 0) thinAlongCurves(pooled, poolWidth, static_cast<uint8_t>(sparseColour));
  // A braille cell has one colour: that of the highest item among its dots.
  const std::vector<uint8_t> cellColour =
      poolByRank(pooled, poolWidth, everyCell(image.cols, kBrailleDotsX),
                 everyCell(image.rows, kBrailleDotsY), rank, 0);
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x) {
      const size_t at = static_cast<size_t>(y) * image.cols + x;
      const char32_t ch = brailleCell(pooled, poolWidth, x, y, 0);
      image.cells[at] = SymbolCell{ch == kBrailleBlank ? U' ' : ch,  // the same to see, plainer to copy
                                   colours.ink(cellColour[at]), colours.background};
    }
  }
  return cellColour;
}

// Lines in chafa's block symbols (the Linux console has no braille).
void packBlocks(const std::vector<uint8_t>& pixels, int width, const CellMap& map,
                const std::array<uint8_t, 16>& rank, const SymbolColours& colours, int sparseColour,
                SymbolImage& image) {
  const int poolWidth = image.cols * kBlockPixelsX;
  const int poolHeight = image.rows * kBlockPixelsY;
  std::vector<uint8_t> pooled =
      poolByRank(pixels, width, map.columns.edges(kBlockPixelsX), map.rows.edges(kBlockPixelsY), rank, 0);
  if (sparseColour > 0) thinAlongCurves(pooled, poolWidth, static_cast<uint8_t>(sparseColour));
  // A cell shows two colours: the highest item in it takes the whole shape
  // of what is drawn there, the background the rest.
  const std::vector<uint8_t> cellColour =
      poolByRank(pooled, poolWidth, everyCell(image.cols, kBlockPixelsX),
                 everyCell(image.rows, kBlockPixelsY), rank, 0);
  for (int y = 0; y < poolHeight; ++y)
    for (int x = 0; x < poolWidth; ++x) {
      uint8_t& p = pooled[static_cast<size_t>(y) * poolWidth + x];
      if (p != 0) p = cellColour[static_cast<size_t>(y / kBlockPixelsY) * image.cols + x / kBlockPixelsX];
    }
  std::array<uint32_t, 16> drawPalette = colours.palette;
  if (colours.twoColour) {
    // Every colour but the background becomes the one drawing colour.
    for (size_t i = 1; i < drawPalette.size(); ++i) drawPalette[i] = colours.onColour;
  }
  // chafa matches symbols on cells of 8 x 8 pixels and would smooth a
  // smaller image up to that, spilling lines into the next cell; each
  // pooled pixel goes in as 2 x 2.
  const int chafaWidth = poolWidth * kChafaScale, chafaHeight = poolHeight * kChafaScale;
  std::vector<uint8_t> scaled(static_cast<size_t>(chafaWidth) * chafaHeight);
  for (int y = 0; y < chafaHeight; ++y)
    for (int x = 0; x < chafaWidth; ++x)
      scaled[static_cast<size_t>(y) * chafaWidth + x] =
          pooled[static_cast<size_t>(y / kChafaScale) * poolWidth + x / kChafaScale];
  std::vector<uint8_t> rgba = toRgba(scaled, drawPalette);

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, image.cols, image.rows);
  ChafaCanvasMode canvasMode = colours.twoColour                       ? CHAFA_CANVAS_MODE_FGBG
                               : colours.depth == ColourDepth::Full256 ? CHAFA_CANVAS_MODE_INDEXED_240
                                                                       : CHAFA_CANVAS_MODE_INDEXED_8;
  chafa_canvas_config_set_canvas_mode(config, canvasMode);
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_AVERAGE);
  if (colours.twoColour) {
    chafa_canvas_config_set_fg_color(config, colours.onColour);
    chafa_canvas_config_set_bg_color(config, colours.palette[0]);
  }
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                            CHAFA_SYMBOL_TAG_SPACE));
  chafa_canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), chafaWidth, chafaHeight,
                               chafaWidth * 4);
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x) {
      SymbolCell& out = image.cells[static_cast<size_t>(y) * image.cols + x];
      out.ch = chafa_canvas_get_char_at(canvas, x, y);
      if (colours.twoColour) {
        out.fg = colours.fixedFg;
        out.bg = colours.background;
      } else {
        gint fg = -1, bg = -1;
        chafa_canvas_get_raw_colors_at(canvas, x, y, &fg, &bg);
        // chafa's colours are averages over the cell and blend a thin line
        // with the background; the screen's own colours of the cell replace them.
        CellColourPair own = dominantColours(pooled, poolWidth, x * kBlockPixelsX, y * kBlockPixelsY,
                                             kBlockPixelsX, kBlockPixelsY);
        uint32_t first = colours.palette[own.first & 15];
        uint32_t second = colours.palette[own.second & 15];
        uint32_t chafaFg = fg >= 0 ? colours.rgbOf(fg) : first;
        uint32_t chafaBg = bg >= 0 ? colours.rgbOf(bg) : first;
        bool fgIsFirst = fgTakesFirst(chafaFg, chafaBg, first, second);
        out.fg = colours.terminal(fgIsFirst ? first : second);
        out.bg = colours.terminal(fgIsFirst ? second : first);
      }
      // chafa may leave out a few pixels of a thin line as not worth a
      // symbol; the cell then shows in quarters what is drawn in it.
      const uint8_t top = cellColour[static_cast<size_t>(y) * image.cols + x];
      if (top == 0) continue;
      const int ink = colours.ink(top);
      const bool shown = ink == colours.background
                             ? out.ch != U' '
                             : (out.ch != U' ' && out.fg == ink) || (out.ch != kFullBlock && out.bg == ink);
      if (!shown) out = SymbolCell{quadrantCell(pooled, poolWidth, x, y), ink, colours.background};
    }
  }
  chafa_canvas_unref(canvas);
  chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
}

// The points: the cell of each circle's centre filled in the circle's
// colour, with what else is drawn there on top, so that a line through a
// point stays in sight. Where points crowd (kCrowdedPoints in a cell and its
// neighbours) filled cells would merge into a band over the lines, so
// in braille each such point is the one dot of its centre instead, in the
// point's colour unless the fitted line runs through the cell, and in block
// symbols the quarter of its centre where the cell is empty. cellColour
// holds the screen colour of each braille cell (empty for blocks). Returns
// the cells marked (non-zero).
std::vector<uint8_t> markPoints(const GraphicsAdapter& graphics, const CellMap& map,
                                const SymbolColours& colours, const std::vector<uint8_t>& cellColour,
                                int fittedLine, SymbolImage& image) {
  std::vector<uint8_t> marked(image.cells.size());
  std::vector<uint8_t> crowd(image.cells.size());  // circles a cell, up to kCrowdedPoints
  const auto inside = [&](const GraphCircle& c) {
    return c.x >= 0 && c.y >= 0 && c.x < graphics.width() && c.y < graphics.height();
  };
  for (const GraphCircle& circle : graphics.circles()) {
    if (!inside(circle)) continue;
    uint8_t& n = crowd[static_cast<size_t>(map.rows.cellOf(circle.y)) * image.cols +
                       static_cast<size_t>(map.columns.cellOf(circle.x))];
    n = static_cast<uint8_t>(std::min(n + 1, kCrowdedPoints));
  }
  const auto crowded = [&](int cx, int cy) {
    int around = 0;
    for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, image.rows - 1); ++y)
      for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, image.cols - 1); ++x)
        around += crowd[static_cast<size_t>(y) * image.cols + x];
    return around >= kCrowdedPoints;
  };
  const std::vector<int> dotColumns = map.columns.edges(kBrailleDotsX);
  const std::vector<int> dotRows = map.rows.edges(kBrailleDotsY);
  const std::vector<int> quarterColumns = map.columns.edges(2);
  const std::vector<int> quarterRows = map.rows.edges(2);
  for (const GraphCircle& circle : graphics.circles()) {
    if (!inside(circle)) continue;
    const int cx = map.columns.cellOf(circle.x), cy = map.rows.cellOf(circle.y);
    const size_t at = static_cast<size_t>(cy) * image.cols + static_cast<size_t>(cx);
    SymbolCell& out = image.cells[at];
    if (!cellColour.empty() && crowded(cx, cy)) {
      // The dot of the centre: the part of the cell the centre falls in.
      int dx = 0, dy = 0;
      while (dx + 1 < kBrailleDotsX &&
             circle.x >= dotColumns[static_cast<size_t>(cx * kBrailleDotsX + dx + 1)])
        ++dx;
      while (dy + 1 < kBrailleDotsY &&
             circle.y >= dotRows[static_cast<size_t>(cy * kBrailleDotsY + dy + 1)])
        ++dy;
      const char32_t dots = out.ch == U' ' ? kBrailleBlank : out.ch;
      out.ch = dots | kDotBits[static_cast<size_t>(dy)][static_cast<size_t>(dx)];
      if (!colours.twoColour && cellColour[at] != fittedLine)
        out.fg = colours.terminal(colours.palette[circle.colour & 15]);
      marked[at] = 1;
      continue;
    }
    if (cellColour.empty() && crowded(cx, cy)) {
      // Block symbols: the quarter of an empty cell that holds the centre;
      // a cell with lines keeps them.
      if (out.ch == U' ' && out.bg == colours.background) {
        const bool right = circle.x >= quarterColumns[static_cast<size_t>(2 * cx + 1)];
        const bool lower = circle.y >= quarterRows[static_cast<size_t>(2 * cy + 1)];
        out.ch = lower ? (right ? U'\u2597' : U'\u2596') : (right ? U'\u259D' : U'\u2598');
        out.fg =
            colours.twoColour ? colours.fixedFg : colours.terminal(colours.palette[circle.colour & 15]);
      }
      marked[at] = 1;
      continue;
    }
    if (marked[at] != 0) continue;  // one mark a cell
    marked[at] = 1;
    if (colours.twoColour) {
      out.fg = colours.background;
      out.bg = colours.fixedFg;
      out.reverse = colours.depth == ColourDepth::None;
      continue;
    }
    // The part of the cell that shows background takes the point's colour.
    const int colour = colours.terminal(colours.palette[circle.colour & 15]);
    if (out.bg != colours.background && out.fg == colours.background && out.ch != U' ') out.fg = colour;
    else out.bg = colour;
  }
  return marked;
}

}  // namespace

std::array<uint8_t, 16> drawingRanks(const GraphColourRoles& roles) {
  std::array<uint8_t, 16> rank;
  rank.fill(1);
  // Lowest first, so that a colour with two roles takes the higher.
  const std::pair<int, uint8_t> order[] = {
      {roles.grid, 1}, {roles.bands, 2}, {roles.data, 3}, {roles.fittedLine, 4}};
  for (const auto& [colour, value] : order)
    if (colour >= 0 && colour < 16) rank[static_cast<size_t>(colour)] = value;
  return rank;
}

PixelMode choosePixelMode(GfxMode requested, bool inTmux, bool detectedKitty, bool detectedSixel) {
  // tmux passes neither sixel nor kitty images through (Debian's build).
  if (inTmux) return PixelMode::Symbols;
  switch (requested) {
    case GfxMode::Symbols: return PixelMode::Symbols;
    case GfxMode::Sixel: return PixelMode::Sixel;
    case GfxMode::Kitty: return PixelMode::Kitty;
    case GfxMode::Auto: break;
  }
  if (detectedKitty) return PixelMode::Kitty;
  if (detectedSixel) return PixelMode::Sixel;
  return PixelMode::Symbols;
}

char32_t brailleCell(std::span<const uint8_t> dots, int width, int cellX, int cellY, uint8_t background) {
  if (width <= 0) return kBrailleBlank;
  const int height = static_cast<int>(dots.size() / static_cast<size_t>(width));
  unsigned bits = 0;
  for (int dy = 0; dy < kBrailleDotsY; ++dy) {
    for (int dx = 0; dx < kBrailleDotsX; ++dx) {
      const int x = cellX * kBrailleDotsX + dx, y = cellY * kBrailleDotsY + dy;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      if (dots[static_cast<size_t>(y) * width + static_cast<size_t>(x)] != background)
        bits |= kDotBits[static_cast<size_t>(dy)][static_cast<size_t>(dx)];
    }
  }
  return kBrailleBlank + bits;
}

bool terminalHasBraille(std::string_view term) {
  // The Linux console's fonts have block symbols but no braille.
  return !term.starts_with("linux");
}

bool deviceAttributesHaveSixel(std::string_view reply) {
  size_t start = reply.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  size_t end = reply.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view params = reply.substr(start + 3, end - start - 3);
  // The first parameter is the terminal's class; the attributes follow it.
  bool first = true;
  while (!params.empty()) {
    size_t semi = params.find(';');
    std::string_view item = params.substr(0, semi);
    if (!first && item == "4") return true;
    first = false;
    if (semi == std::string_view::npos) break;
    params.remove_prefix(semi + 1);
  }
  return false;
}

std::vector<uint8_t> poolPixels(std::span<const uint8_t> pixels, int width, int height, int outWidth,
                                int outHeight, uint8_t background) {
  std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight), background);
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return out;
  std::array<int, 256> counts{};
  std::vector<uint8_t> seen;
  for (int oy = 0; oy < outHeight; ++oy) {
    int y0 = oy * height / outHeight;
    int y1 = std::max(y0 + 1, (oy + 1) * height / outHeight);
    for (int ox = 0; ox < outWidth; ++ox) {
      int x0 = ox * width / outWidth;
      int x1 = std::max(x0 + 1, (ox + 1) * width / outWidth);
      seen.clear();
      for (int y = y0; y < y1; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = x0; x < x1; ++x) {
          uint8_t c = row[x];
          if (c == background) continue;
          if (counts[c]++ == 0) seen.push_back(c);
        }
      }
      uint8_t best = background;
      int bestCount = 0;
      for (uint8_t c : seen) {
        if (counts[c] > bestCount || (counts[c] == bestCount && c < best)) {
          best = c;
          bestCount = counts[c];
        }
        counts[c] = 0;
      }
      out[static_cast<size_t>(oy) * outWidth + ox] = best;
    }
  }
  return out;
}

void thinAlongCurves(std::vector<uint8_t>& dots, int width, uint8_t colour) {
  if (width <= 0) return;
  const int height = static_cast<int>(dots.size() / static_cast<size_t>(width));
  std::vector<int> steps(dots.size(), -1);
  std::vector<size_t> queue;
  queue.reserve(dots.size());
  for (size_t start = 0; start < dots.size(); ++start) {
    if (dots[start] != colour || steps[start] >= 0) continue;
    // A breadth-first walk of the curve from its first dot in reading order;
    // each dot enters the queue once, so it ends after the image's dots.
    queue.clear();
    queue.push_back(start);
    steps[start] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
      const size_t at = queue[head];
      const int x = static_cast<int>(at % static_cast<size_t>(width));
      const int y = static_cast<int>(at / static_cast<size_t>(width));
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
          const size_t next =
              static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx);
          if (dots[next] != colour || steps[next] >= 0) continue;
          steps[next] = steps[at] + 1;
          queue.push_back(next);
        }
    }
  }
  for (size_t i = 0; i < dots.size(); ++i)
    if (steps[i] / kDashDots % 2 == 1) dots[i] = 0;
}

int nearestXterm256(uint32_t rgb) {
  // The 6 x 6 x 6 cube (16..231) with these levels, then the 24 greys
  // 8, 18, ..., 238 (232..255).
  static constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  int best = 16;
  int bestDistance = squaredDistance(rgb, 0, 0, 0) + 1;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        int d = squaredDistance(rgb, kLevels[r], kLevels[g], kLevels[b]);
        if (d < bestDistance) {
          bestDistance = d;
          best = 16 + 36 * r + 6 * g + b;
        }
      }
  for (int i = 0; i < 24; ++i) {
    int level = 8 + 10 * i;
    int d = squaredDistance(rgb, level, level, level);
    if (d < bestDistance) {
      bestDistance = d;
      best = 232 + i;
    }
  }
  return best;
}

int nearestAnsi(uint32_t rgb) {
  // xterm's default colours for ANSI 0..7.
  static constexpr std::array<uint32_t, 8> kAnsi = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00,
                                                    0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5};
  int best = 0;
  int bestDistance = -1;
  for (int i = 0; i < 8; ++i) {
    uint32_t c = kAnsi[static_cast<size_t>(i)];
    int d = squaredDistance(rgb, static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 255),
                            static_cast<int>(c & 255));
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

uint32_t xterm256ToRgb(int index) {
  static constexpr std::array<uint32_t, 16> kBasic = {
      0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
      0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  static constexpr std::array<uint32_t, 6> kLevels = {0, 95, 135, 175, 215, 255};
  if (index < 0 || index > 255) return 0;
  if (index < 16) return kBasic[static_cast<size_t>(index)];
  if (index >= 232) {
    uint32_t level = 8 + 10 * static_cast<uint32_t>(index - 232);
    return level << 16 | level << 8 | level;
  }
  int cube = index - 16;
  return kLevels[static_cast<size_t>(cube / 36)] << 16 | kLevels[static_cast<size_t>(cube / 6 % 6)] << 8 |
         kLevels[static_cast<size_t>(cube % 6)];
}

uint32_t ansiToRgb(int index) { return xterm256ToRgb(index & 7); }

CellColourPair dominantColours(std::span<const uint8_t> pixels, int width, int x0, int y0, int cellWidth,
                               int cellHeight) {
  std::array<int, 256> counts{};
  int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
  for (int y = y0; y < std::min(y0 + cellHeight, height); ++y)
    for (int x = x0; x < std::min(x0 + cellWidth, width); ++x)
      ++counts[pixels[static_cast<size_t>(y) * width + x]];
  CellColourPair out;
  int firstCount = -1, secondCount = 0;
  for (int c = 0; c < 256; ++c)
    if (counts[c] > firstCount) {
      firstCount = counts[c];
      out.first = static_cast<uint8_t>(c);
    }
  out.second = out.first;
  for (int c = 0; c < 256; ++c)
    if (c != out.first && counts[c] > secondCount) {
      secondCount = counts[c];
      out.second = static_cast<uint8_t>(c);
    }
  return out;
}

bool fgTakesFirst(uint32_t chafaFg, uint32_t chafaBg, uint32_t first, uint32_t second) {
  auto distance = [](uint32_t a, uint32_t b) {
    return squaredDistance(a, static_cast<int>(b >> 16), static_cast<int>((b >> 8) & 255),
                           static_cast<int>(b & 255));
  };
  // The pairing that puts both of chafa's colours nearest their screen colours.
  return distance(chafaFg, first) + distance(chafaBg, second) <=
         distance(chafaFg, second) + distance(chafaBg, first);
}

struct GraphRenderer::Chafa {
  ChafaTermInfo* termInfo = nullptr;
  bool pixelsShown = false;
  ~Chafa() {
    if (termInfo != nullptr) chafa_term_info_unref(termInfo);
  }
};

GraphRenderer::GraphRenderer(GfxMode requested, ColourDepth depth, int outFd, bool inTmux, bool probedSixel)
    : depth_(depth), outFd_(outFd), chafa_(std::make_unique<Chafa>()) {
  const char* term = std::getenv("TERM");
  braille_ = terminalHasBraille(term != nullptr ? term : "");
  chafa_->termInfo = detectTermInfo();
  Detected found = detectFromEnvironment(chafa_->termInfo);
  mode_ = choosePixelMode(requested, inTmux, found.kitty, found.sixel || probedSixel);
  bool haveSequences = mode_ == PixelMode::Kitty   ? found.kitty
                       : mode_ == PixelMode::Sixel ? found.sixel
                                                   : true;
  if (!haveSequences) {
    // Forced or probed: chafa's fallback entry holds the sixel and kitty sequences.
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    chafa_term_info_supplement(chafa_->termInfo, fallback);
    chafa_term_info_unref(fallback);
  }
}

GraphRenderer::~GraphRenderer() = default;

bool GraphRenderer::worthProbing(GfxMode requested, bool inTmux) {
  if (requested != GfxMode::Auto || inTmux || envSet("STY")) return false;
  const char* term = std::getenv("TERM");
  // Terminals that call themselves xterm answer device attributes; whether
  // they draw sixels is what the answer tells.
  if (term == nullptr || std::strncmp(term, "xterm", 5) != 0) return false;
  ChafaTermInfo* info = detectTermInfo();
  Detected found = detectFromEnvironment(info);
  chafa_term_info_unref(info);
  return !found.kitty && !found.sixel;
}

bool GraphRenderer::probeSixel(int inFd, int outFd) {
  if (!isatty(inFd) || !isatty(outFd)) return false;
  termios saved{};
  if (tcgetattr(inFd, &saved) != 0) return false;
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(inFd, TCSANOW, &quiet) != 0) return false;
  writeAll(outFd, "\x1b[c", 3);
  std::string reply;
  pollfd pfd{inFd, POLLIN, 0};
  while (reply.size() < kProbeReplyMax && reply.find('c', reply.find("\x1b[?")) == std::string::npos) {
    int ready = poll(&pfd, 1, kProbeTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[64];
    ssize_t n = read(inFd, buffer, sizeof buffer);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  tcsetattr(inFd, TCSANOW, &saved);
  return deviceAttributesHaveSixel(reply);
}

SymbolImage GraphRenderer::renderSymbols(const GraphicsAdapter& graphics, int areaCols, int areaRows) {
  CellPixels cell = cellPixels(outFd_);
  SymbolImage image;
  image.cols = areaCols;
  image.rows = areaRows;
  chafa_calc_canvas_geometry(kAspectWidth, kAspectHeight, &image.cols, &image.rows,
                             static_cast<float>(cell.width) / static_cast<float>(cell.height), TRUE, FALSE);
  image.left = (areaCols - image.cols) / 2;
  image.top = (areaRows - image.rows) / 2;
  image.cells.resize(static_cast<size_t>(image.cols) * image.rows);

  const SymbolColours colours(graphics, depth_);
  image.background = colours.background;

  // The letters go on as characters (below), the circles as marks of their
  // own; their pixels would only add noise.
  const int width = graphics.width();
  std::vector<uint8_t> pixels = graphics.indexedPixels();
  clearTextPixels(pixels, width, graphics.textLayer(), graphics.textColumns(), graphics.cellWidth(),
                  graphics.cellHeight(), 0);
  const std::vector<uint8_t>& outline = graphics.circleOutline();
  for (size_t i = 0; i < pixels.size() && i < outline.size(); ++i)
    if (outline[i] != 0) pixels[i] = 0;

  // The lines: what the frame is found from and what axis values name.
  std::vector<uint8_t> lines(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) lines[i] = pixels[i] != 0;
  const std::optional<PixelRect> frame = findFrame(lines, width, graphics.height());
  const CellMap map = makeCellMap(width, graphics.height(), image.cols, image.rows, frame,
                                  graphics.cellHeight(), graphics.textRows());
  const GraphColourRoles roles = graphics.mode() == 9 ? graphics.colourRoles() : GraphColourRoles{};
  const std::array<uint8_t, 16> rank = drawingRanks(roles);
  // Without colours the bands would look like the fitted line: they are
  // drawn with every other dot along their curves.
  const int sparseColour = colours.twoColour && roles.bands != roles.fittedLine ? roles.bands : -1;
  std::vector<uint8_t> cellColour;
  if (braille_) {
    cellColour = packBraille(pixels, width, map, rank, colours, sparseColour, image);
  } else {
    packBlocks(pixels, width, map, rank, colours, sparseColour, image);
  }
  std::vector<uint8_t> lineArt = markPoints(graphics, map, colours, cellColour, roles.fittedLine, image);

  // The text as characters, each block on background so that a blank
  // between its words does not show the line behind as if underlined.
  for (size_t i = 0; i < lineArt.size(); ++i) lineArt[i] |= image.cells[i].ch != U' ';
  OverlayGeometry geometry;
  geometry.map = map;
  geometry.cellWidth = graphics.cellWidth();
  geometry.cellHeight = graphics.cellHeight();
  geometry.namedLines = lines;
  if (frame)
    geometry.frame = CellRect{map.columns.cellOf(frame->left), map.rows.cellOf(frame->top),
                              map.columns.cellOf(frame->right), map.rows.cellOf(frame->bottom)};
  geometry.lineArt = lineArt;
  const TextOverlay overlay =
      layoutTextOverlay(graphics.textLayer(), graphics.textColumns(), graphics.textRows(), geometry);
  for (const OverlayBox& box : overlay.boxes)
    for (int y = box.y; y < box.y + box.height; ++y)
      for (int x = box.x; x < box.x + box.width; ++x)
        image.cells[static_cast<size_t>(y) * image.cols + x] =
            SymbolCell{U' ', image.background, image.background};
  for (const OverlayGlyph& glyph : overlay.glyphs)
    image.cells[static_cast<size_t>(glyph.y) * image.cols + glyph.x] =
        SymbolCell{cp437ToUnicode(glyph.code), colours.ink(glyph.colour), image.background};
  return image;
}

void GraphRenderer::writePixels(const GraphicsAdapter& graphics, int termCols, int termRows) {
  if (mode_ == PixelMode::Symbols) return;
  clearPixels();
  CellPixels cell = cellPixels(outFd_);
  // The last row stays free: an image that reaches it scrolls the screen.
  int cols = termCols;
  int rows = termRows - 1;
  chafa_calc_canvas_geometry(kAspectWidth, kAspectHeight, &cols, &rows,
                             static_cast<float>(cell.width) / static_cast<float>(cell.height), TRUE, FALSE);
  if (cols <= 0 || rows <= 0) return;
  const int left = (termCols - cols) / 2;
  const int top = (termRows - 1 - rows) / 2;

  // Shrinking averages thin lines away; pool first when the image is smaller
  // than the screen's pixels.
  int width = graphics.width();
  int height = graphics.height();
  std::vector<uint8_t> pixels = graphics.indexedPixels();
  int targetWidth = std::min(width, cols * cell.width);
  int targetHeight = std::min(height, rows * cell.height);
  if (targetWidth < width || targetHeight < height) {
    pixels = poolPixels(pixels, width, height, targetWidth, targetHeight, 0);
    width = targetWidth;
    height = targetHeight;
  }
  std::vector<uint8_t> rgba = toRgba(pixels, graphics.palette());

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, cols, rows);
  chafa_canvas_config_set_cell_geometry(config, cell.width, cell.height);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(
      config, mode_ == PixelMode::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                               width * 4);
  GString* printed = chafa_canvas_print(canvas, chafa_->termInfo);

  std::string out = "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(left + 1) + "H";
  out.append(printed->str, printed->len);
  out += "\x1b[0m";
  writeAll(outFd_, out.data(), out.size());
  chafa_->pixelsShown = true;

  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
}

void GraphRenderer::clearPixels() {
  if (!chafa_->pixelsShown) return;
  std::string_view clear = clearSequence();
  writeAll(outFd_, clear.data(), clear.size());
  chafa_->pixelsShown = false;
}

std::string_view GraphRenderer::clearSequence() const {
  // Sixels are cells' contents and go with curses' repaint; kitty images
  // stay until deleted.
  if (mode_ == PixelMode::Kitty) return std::string_view(kKittyDeleteAll, sizeof kKittyDeleteAll - 1);
  return {};
}

}  // namespace velmora::tui
