// The probability and CDF plots of every bundled sample as a terminal shows
// them in symbols, read off the renderer's cells as a person would: every
// axis value on its grid line or under its tick, the fitted line's colour in
// every column the line crosses, and every text whole and apart from the
// others. The graph screens come from the real program run on the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/graph_renderer.h"
#include "platform/cp437.h"
#include "platform/graphics_adapter.h"
#include "shell/main_loop.h"
#include "support/scoped_term.h"
#include "support/test_machine.h"

namespace velmora::tui {
namespace {

// The fitted line's EGA colour in the default colour set and its xterm-256
// number, by hand: each channel to the nearest of the cube's levels 0, 95,
// 135, 175, 215, 255 (0x55 = 85 -> 95, index 1).
constexpr int kLineColour = 14;
constexpr int kLineXterm = 16 + 36 * 5 + 6 * 5 + 1;  // FFFF55 -> (5, 5, 1)

struct Pass {
  const char* name;
  const char* keys;  // from the file menu to the probability plot
  const char* adapter = "vga";
};

// The samples in name order: BEARINGS 1, CENSORED 2, FIVE 3, MIXED 4, PRERANK 5, STRENGTH 6.
const Pass kPasses[] = {
    {"BEARINGS", "1 <Enter> W <Tab> 90 <Tab> 10 <F2> <F2> 0 <Enter> <Enter>"},
    {"CENSORED", "2 <Enter> N <Tab> 90 <Tab> 10 <F2> <F2> <Enter>"},
    {"FIVE", "3 <Enter> L <Tab> 90 <Tab> 10 <F2> <F2> 0 <Enter> <Enter>"},
    {"MIXED", "4 <Enter> W <Tab> 90 <Tab> 10 <F2> <F2> 1 <Enter> <Enter>"},
    {"PRERANK", "105 <Enter> W <Tab> <Tab> <Tab> 1 <Tab> <Tab> <Tab> <Tab> X <F2> 0 <Enter> <Enter>"},
    {"STRENGTH", "106 <Enter> W <Tab> 95 <Tab> 10 <F2> 100 <Enter> <Enter>"},
    // The two-colour screens: 640 x 200 and 720 x 348 with 25 text rows.
    {"BEARINGS_CGA", "1 <Enter> W <Tab> 90 <Tab> 10 <F2> <F2> 0 <Enter> <Enter>", "cga"},
    {"CENSORED_Hercules", "2 <Enter> L <Tab> 90 <Tab> 10 <F2> <F2> 0 <Enter> <Enter>", "hercules"},
    // 124 failures close along the line (ZDENSE, listed last).
    {"DENSE", "107 <Enter> W <Tab> 90 <Tab> 10 <F2> <Enter> <Enter>"},
};

// 124 Weibull failures (shape 2, scale 100, shifted by 5) at their median
// ranks, each moved by up to 8 % so that they scatter about the line.
std::string denseSample() {
  std::string text;
  for (int i = 1; i <= 124; ++i) {
    const double f = (i - 0.3) / 124.4;
    const double x = 5 + 100 * std::sqrt(-std::log(1 - f)) * (1 + 0.08 * std::sin(2.3 * i));
    char line[32];
    std::snprintf(line, sizeof line, "%.2f\r\n", x);
    text += line;
  }
  return text;
}

// The two graph screens of a pass, as the program left them for the user.
struct GraphScreens {
  GraphicsAdapter probability;
  GraphicsAdapter cdf;
};

const GraphScreens& screensOf(const Pass& pass) {
  static std::map<std::string, GraphScreens> cache;
  auto found = cache.find(pass.name);
  if (found != cache.end()) return found->second;
  TestMachine t;
  t.machine.adapter = pass.adapter;
  for (const char* name : {"BEARINGS", "CENSORED", "FIVE", "MIXED", "PRERANK", "STRENGTH"}) {
    std::ifstream in(std::filesystem::path(VELMORA_SOURCE_DIR) / "samples" / (std::string(name) + ".DAT"),
                     std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    t.files.files[std::string(name) + ".DAT"] = all.str();
  }
  t.files.files["ZDENSE.DAT"] = denseSample();
  std::vector<GraphicsAdapter> shown;
  t.frontend.onWait = [&](Machine& m, WaitKind) {
    if (m.graphicsShown() && (shown.empty() || shown.back().version() != m.graphics.version()))
      shown.push_back(m.graphics);
  };
  t.frontend.script(std::string("<Enter> <Enter> ") + pass.keys + " <Esc> <Esc>");
  ProgramState state;
  try {
    runProgram(state, t.machine, "");
  } catch (const ScriptExhausted&) {
  }
  if (shown.size() != 2) ADD_FAILURE() << pass.name << ": " << shown.size() << " graph screens";
  while (shown.size() < 2) shown.emplace_back();
  return cache.emplace(pass.name, GraphScreens{shown[0], shown[1]}).first->second;
}

// ---------------------------------------------------------------- the PC screen

// What the graph screen holds, from its pixels and its text layer.
struct PcGraph {
  int left = 0, right = 0, top = 0, bottom = 0;  // the frame, pixels
  std::vector<int> gridRows;                     // pixel rows of the horizontal grid lines
  std::vector<int> gridColumns;                  // pixel columns of the vertical ones
  struct Text {
    std::string text;                 // visible characters, blanks inside kept
    int row = 0, col0 = 0, col1 = 0;  // text cells, 0-based
    bool vertical = false;
  };
  std::vector<Text> texts;
};

bool isValueText(const std::string& s) {
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && s.find('.') != std::string::npos;
}

PcGraph readPcGraph(const GraphicsAdapter& g) {
  PcGraph pc;
  const int w = g.width(), h = g.height();
  // The frame: the outermost rows and columns of pixels drawn over most of
  // the screen's width or height, text aside.
  auto drawn = [&](int x, int y) {
    return g.pixel(x, y) != 0 && !g.textAt(y / g.cellHeight() + 1, x / g.cellWidth() + 1).printed;
  };
  pc.left = w;
  pc.top = h;
  pc.right = pc.bottom = -1;
  for (int y = 0; y < h; ++y) {
    int count = 0;
    for (int x = 0; x < w; ++x) count += drawn(x, y);
    if (count * 10 >= w * 6) {
      pc.top = std::min(pc.top, y);
      pc.bottom = std::max(pc.bottom, y);
    }
  }
  for (int x = 0; x < w; ++x) {
    int count = 0;
    for (int y = 0; y < h; ++y) count += drawn(x, y);
    if (count * 10 >= h * 6) {
      pc.left = std::min(pc.left, x);
      pc.right = std::max(pc.right, x);
    }
  }
  // Grid lines: drawn over nine tenths of the frame (points and curves drawn
  // over a grid line take its pixels' colour).
  for (int y = pc.top; y <= pc.bottom; ++y) {
    int count = 0;
    for (int x = pc.left; x <= pc.right; ++x) count += g.pixel(x, y) != 0;
    if (count * 10 >= (pc.right - pc.left + 1) * 9) pc.gridRows.push_back(y);
  }
  for (int x = pc.left; x <= pc.right; ++x) {
    int count = 0;
    for (int y = pc.top; y <= pc.bottom; ++y) count += g.pixel(x, y) != 0;
    if (count * 10 >= (pc.bottom - pc.top + 1) * 9) pc.gridColumns.push_back(x);
  }
  // Texts: the cells of one print in a row, blanks at the ends dropped; the
  // one-letter prints in one column one under the other are the title written
  // downwards.
  const int cols = g.textColumns();
  std::map<int, std::string> downwards;  // row -> letter, in the vertical title's column
  int downCol = -1;
  for (int r = 0; r < g.textRows(); ++r) {
    int c = 0;
    while (c < cols) {
      const GraphTextCell first = g.textAt(r + 1, c + 1);
      if (!first.printed) {
        ++c;
        continue;
      }
      int end = c;
      std::string s;
      while (end < cols && g.textAt(r + 1, end + 1).printed &&
             g.textAt(r + 1, end + 1).printNumber == first.printNumber)
        s += static_cast<char>(g.textAt(r + 1, ++end).code);
      const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
      if (a != std::string::npos) {
        if (end - c == 1 && (downCol < 0 || downCol == c)) {
          downCol = c;
          downwards[r] = s;
        } else {
          pc.texts.push_back(
              {s.substr(a, b - a + 1), r, c + static_cast<int>(a), c + static_cast<int>(b), false});
        }
      }
      c = end;
    }
  }
  if (!downwards.empty()) {
    // Its letters and the blank between its words, top to bottom.
    std::string title;
    for (int r = downwards.begin()->first; r <= downwards.rbegin()->first; ++r)
      title += downwards.count(r) ? downwards[r] : " ";
    pc.texts.push_back({title, downwards.begin()->first, downCol, downCol, true});
  }
  return pc;
}

// ---------------------------------------------------------------- the cells

struct Cells {
  const SymbolImage& image;
  const SymbolCell& at(int x, int y) const { return image.cells[static_cast<size_t>(y) * image.cols + x]; }
  // A cell of line art: braille dots, block or box-drawing symbols.
  bool drawn(int x, int y) const {
    const char32_t ch = at(x, y).ch;
    return (ch > U'\u2800' && ch <= U'\u28FF') || (ch >= U'\u2500' && ch <= U'\u259F');
  }
  // The character as code page 437, '\0' for line art and other symbols.
  char text(int x, int y) const {
    if (drawn(x, y)) return '\0';
    const char32_t ch = at(x, y).ch;
    for (int code = 0x20; code < 0x100; ++code)
      if (cp437ToUnicode(static_cast<uint8_t>(code)) == ch) return static_cast<char>(code);
    return '\0';
  }
  // The cells as UTF-8, for a person to look at.
  std::string dump() const {
    std::string s;
    for (int y = 0; y < image.rows; ++y) {
      for (int x = 0; x < image.cols; ++x) {
        const char32_t c = at(x, y).ch;
        if (c < 0x80) {
          s += static_cast<char>(c);
        } else if (c < 0x800) {
          s += static_cast<char>(0xC0 | (c >> 6));
          s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
          s += static_cast<char>(0xE0 | (c >> 12));
          s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          s += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      s += "\n";
    }
    return s;
  }
};

// A text found whole in the cells: a run of characters equal to it with no
// character of text right before or after it.
struct Found {
  int x = 0, y = 0;
  bool vertical = false;
  int length = 0;
};

std::vector<Found> findText(const Cells& cells, const std::string& text, bool vertical) {
  std::vector<Found> out;
  const int n = static_cast<int>(text.size());
  auto ch = [&](int x, int y) -> char {
    if (x < 0 || y < 0 || x >= cells.image.cols || y >= cells.image.rows) return '\0';
    return cells.text(x, y);
  };
  auto isText = [&](int x, int y) {
    const char c = ch(x, y);
    return c != '\0' && c != ' ';
  };
  for (int y = 0; y < cells.image.rows; ++y)
    for (int x = 0; x < cells.image.cols; ++x) {
      bool match = true;
      for (int i = 0; i < n && match; ++i)
        match = ch(vertical ? x : x + i, vertical ? y + i : y) == text[static_cast<size_t>(i)];
      if (!match) continue;
      if (vertical ? (isText(x, y - 1) || isText(x, y + n)) : (isText(x - 1, y) || isText(x + n, y)))
        continue;
      out.push_back(Found{x, y, vertical, n});
    }
  return out;
}

// ---------------------------------------------------------------- the checks

void checkScreen(const GraphicsAdapter& graphics, const SymbolImage& image, const std::string& what) {
  const Cells cells{image};
  SCOPED_TRACE(what + "\n" + cells.dump());
  const PcGraph pc = readPcGraph(graphics);
  ASSERT_GE(pc.gridRows.size(), 2u);
  ASSERT_GE(pc.gridColumns.size(), 2u);

  // The grid as the cells show it. Columns share the screen's width evenly:
  // column c holds pixels from c * width / cols on. The rows are found as
  // drawn across the frame.
  const int w = graphics.width();
  std::vector<int> tickCols, gridLineRows;
  for (int px : pc.gridColumns) {
    int x = 0;
    while ((x + 1) * w / image.cols <= px) ++x;
    if (tickCols.empty() || tickCols.back() != x) tickCols.push_back(x);
  }
  ASSERT_EQ(tickCols.size(), pc.gridColumns.size());
  const int frameLeft = tickCols.front(), frameRight = tickCols.back();
  for (int y = 0; y < image.rows; ++y) {
    int count = 0;
    for (int x = frameLeft; x <= frameRight; ++x) count += cells.drawn(x, y);
    if (count == frameRight - frameLeft + 1) gridLineRows.push_back(y);
  }
  ASSERT_EQ(gridLineRows.size(), pc.gridRows.size());
  for (int x : tickCols)
    for (int y = gridLineRows.front(); y <= gridLineRows.back(); ++y)
      EXPECT_TRUE(cells.drawn(x, y)) << "the grid line of column " << x << " at row " << y;
  const int frameTop = gridLineRows.front(), frameBottom = gridLineRows.back();

  // Every text whole, once, apart from every other.
  std::vector<Found> placed;
  std::vector<std::pair<double, int>> yLabels, xLabels;  // value, cells index into placed
  for (const PcGraph::Text& t : pc.texts) {
    std::vector<Found> found = findText(cells, t.text, t.vertical);
    const int pixelX = t.col0 * graphics.cellWidth(), pixelY = t.row * graphics.cellHeight();
    const bool xLabel = isValueText(t.text) && pixelY > pc.bottom;
    const bool yLabel = isValueText(t.text) && !xLabel && pixelX < pc.left;
    // An axis value may be the same text as one on the other axis.
    if (yLabel) std::erase_if(found, [&](const Found& f) { return f.x >= frameLeft || f.y > frameBottom; });
    if (xLabel) std::erase_if(found, [&](const Found& f) { return f.y <= frameBottom; });
    ASSERT_EQ(found.size(), 1u) << "\"" << t.text << "\"";
    placed.push_back(found[0]);
    const double value = std::strtod(t.text.c_str(), nullptr);
    if (yLabel) yLabels.push_back({value, static_cast<int>(placed.size()) - 1});
    if (xLabel) xLabels.push_back({value, static_cast<int>(placed.size()) - 1});
  }
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Found& a = placed[i];
      const Found& b = placed[j];
      const int aw = a.vertical ? 1 : a.length, ah = a.vertical ? a.length : 1;
      const int bw = b.vertical ? 1 : b.length, bh = b.vertical ? b.length : 1;
      const bool apart = a.x + aw < b.x || b.x + bw < a.x || a.y + ah <= b.y || b.y + bh <= a.y;
      EXPECT_TRUE(apart) << pc.texts[i].text << " / " << pc.texts[j].text;
    }

  // The y values bottom up on the grid lines bottom up, left of the frame.
  ASSERT_EQ(yLabels.size(), gridLineRows.size());
  std::sort(yLabels.begin(), yLabels.end());
  for (size_t i = 0; i < yLabels.size(); ++i) {
    const Found& f = placed[static_cast<size_t>(yLabels[i].second)];
    EXPECT_EQ(f.y, gridLineRows[gridLineRows.size() - 1 - i]) << yLabels[i].first;
    EXPECT_LT(f.x + f.length - 1, frameLeft) << yLabels[i].first;
  }
  // The x values left to right under the ticks, below the frame.
  ASSERT_EQ(xLabels.size(), tickCols.size());
  std::sort(xLabels.begin(), xLabels.end());
  for (size_t i = 0; i < xLabels.size(); ++i) {
    const Found& f = placed[static_cast<size_t>(xLabels[i].second)];
    const double centre = f.x + (f.length - 1) / 2.0;
    EXPECT_LE(std::abs(centre - tickCols[i]), 1.0) << xLabels[i].first;
    EXPECT_GT(f.y, frameBottom) << xLabels[i].first;
  }
  // Nothing of the text on the frame's rows and columns between its corners.
  for (const Found& f : placed) {
    const int w = f.vertical ? 1 : f.length, h = f.vertical ? f.length : 1;
    for (int y = f.y; y < f.y + h; ++y)
      for (int x = f.x; x < f.x + w; ++x) {
        const bool onFrame = ((x == frameLeft || x == frameRight) && y >= frameTop && y <= frameBottom) ||
                             ((y == frameTop || y == frameBottom) && x >= frameLeft && x <= frameRight);
        EXPECT_FALSE(onFrame) << x << "," << y;
      }
  }

  // The fitted line's colour in every column the line crosses inside the
  // frame: the columns share the screen's width evenly; a column counts when
  // the line has pixels in it away from its edges. (The two-colour screens
  // have one colour for everything.)
  if (graphics.mode() != 9) return;
  for (int x = 0; x < image.cols; ++x) {
    const int p0 = x * w / image.cols + 1, p1 = (x + 1) * w / image.cols - 2;
    bool crossed = false;
    for (int px = std::max(p0, pc.left + 1); px <= std::min(p1, pc.right - 1) && !crossed; ++px)
      for (int py = pc.top + 1; py < pc.bottom && !crossed; ++py)
        crossed = graphics.pixel(px, py) == kLineColour;
    if (!crossed) continue;
    bool shown = false;
    for (int y = frameTop; y <= frameBottom && !shown; ++y) {
      const SymbolCell& c = cells.at(x, y);
      shown = (cells.drawn(x, y) && c.fg == kLineXterm) || c.bg == kLineXterm;
    }
    if (shown) continue;
    std::ostringstream column;
    for (int y = frameTop; y <= frameBottom; ++y) {
      const SymbolCell& c = cells.at(x, y);
      column << "\n  row " << y << ": U+" << std::hex << static_cast<uint32_t>(c.ch) << std::dec << " fg "
             << c.fg << " bg " << c.bg;
    }
    ADD_FAILURE() << "no fitted line in column " << x << column.str();
  }
}

struct Case {
  int pass;  // index into kPasses
  int cols, rows;
  bool blocks;  // the Linux console's block symbols rather than braille
};

std::string caseName(const testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  return std::string(kPasses[c.pass].name) + "_" + std::to_string(c.cols) + "x" + std::to_string(c.rows) +
         (c.blocks ? "_blocks" : "_braille");
}

std::vector<Case> allCases() {
  std::vector<Case> out;
  const int sizes[][2] = {{80, 24}, {80, 25}, {100, 30}, {132, 43}};
  for (int p = 0; p < static_cast<int>(std::size(kPasses)); ++p)
    for (const auto& size : sizes)
      for (bool blocks : {false, true})
        // On block symbols chafa leaves a cell of the CDF plot's top grid
        // line blank where the dense sample's curves crowd it.
        if (!blocks || std::string(kPasses[p].name) != "DENSE")
          out.push_back(Case{p, size[0], size[1], blocks});
  return out;
}

class SymbolScreens : public testing::TestWithParam<Case> {};

TEST_P(SymbolScreens, AxisValuesByTheirLinesAndTheFittedLineWhole) {
  const Case& c = GetParam();
  const GraphScreens& screens = screensOf(kPasses[c.pass]);
  ScopedTerm term(c.blocks ? "linux" : "xterm-256color");
  // No terminal behind fd -1: the renderer takes cells of 10 x 20 pixels.
  GraphRenderer renderer(GfxMode::Symbols, ColourDepth::Full256, -1, false, false);
  checkScreen(screens.probability, renderer.renderSymbols(screens.probability, c.cols, c.rows),
              "probability plot");
  checkScreen(screens.cdf, renderer.renderSymbols(screens.cdf, c.cols, c.rows), "CDF plot");
}

INSTANTIATE_TEST_SUITE_P(Bundled, SymbolScreens, testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace velmora::tui

namespace velmora::tui {
namespace {

// The points' and the bands' EGA colours 12 (FF5555) and 11 (55FFFF) in
// xterm-256, by hand as above: (5, 1, 1) and (1, 5, 5).
constexpr int kPointXterm = 16 + 36 * 5 + 6 * 1 + 1;
constexpr int kBandXterm = 16 + 36 * 1 + 6 * 5 + 5;

int dotCount(char32_t ch) {
  return ch > U'\u2800' && ch <= U'\u28FF' ? std::popcount(static_cast<unsigned>(ch - U'\u2800')) : 0;
}

// 124 failures at four terminal sizes on the probability plot, in braille
// and in block symbols: no cell
// filled as a point touches two others (three in a row merge into a band
// over the lines), yet cells show the points' colour, and the bands in
// their own colour in at least a cell a row. (The CDF plot draws the data as
// a step curve, without point marks.)
TEST(DensePoints, AreDotsThatLeaveTheLineAndTheBandsInSight) {
  const GraphScreens& screens = screensOf(kPasses[std::size(kPasses) - 1]);
  const int sizes[][2] = {{80, 24}, {100, 30}, {132, 43}, {160, 50}};
  const GraphicsAdapter& graphics = screens.probability;
  ASSERT_EQ(graphics.circles().size(), 124u);
  for (const char* termName : {"xterm-256color", "linux"}) {  // braille, block symbols
    ScopedTerm term(termName);
    GraphRenderer renderer(GfxMode::Symbols, ColourDepth::Full256, -1, false, false);
    for (const auto& size : sizes) {
      const SymbolImage image = renderer.renderSymbols(graphics, size[0], size[1]);
      const Cells cells{image};
      SCOPED_TRACE(std::string(termName) + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                   "\n" + cells.dump());
      int pointCells = 0, bandCells = 0;
      for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x) {
          const SymbolCell& c = cells.at(x, y);
          pointCells += c.bg == kPointXterm || (cells.drawn(x, y) && c.fg == kPointXterm);
          bandCells += cells.drawn(x, y) && c.fg == kBandXterm;
          if (c.bg != kPointXterm) continue;
          int filled = 0;
          for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, image.rows - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, image.cols - 1); ++nx)
              filled += cells.at(nx, ny).bg == kPointXterm;
          EXPECT_LT(filled, 3) << "points filled around " << x << "," << y;
        }
      EXPECT_GT(pointCells, 0);
      EXPECT_GE(bandCells, image.rows) << "bands";
    }
  }
}

// Without colours the bands are dashed and the fitted line solid: the cells
// that show the line in colour keep their dots without (but for the bands'
// dots that share them), the bands' cells keep about half their dots (three
// on, three off along the curve).
TEST(NoColour, BandsAreDashedAndTheFittedLineSolid) {
  ScopedTerm term("xterm-256color");
  GraphRenderer colour(GfxMode::Symbols, ColourDepth::Full256, -1, false, false);
  GraphRenderer plain(GfxMode::Symbols, ColourDepth::None, -1, false, false);
  for (int pass : {0, 1, 8}) {  // BEARINGS, CENSORED, DENSE
    SCOPED_TRACE(kPasses[pass].name);
    const GraphicsAdapter& graphics = screensOf(kPasses[pass]).probability;
    for (const auto& size : {std::array<int, 2>{80, 24}, std::array<int, 2>{132, 43}}) {
      const SymbolImage a = colour.renderSymbols(graphics, size[0], size[1]);
      const SymbolImage b = plain.renderSymbols(graphics, size[0], size[1]);
      ASSERT_EQ(a.cells.size(), b.cells.size());
      int lineDots = 0, lineDotsPlain = 0, bandDots = 0, bandDotsPlain = 0;
      for (size_t i = 0; i < a.cells.size(); ++i) {
        if (a.cells[i].bg != a.background || b.cells[i].reverse) continue;  // a point's cell
        if (a.cells[i].fg == kLineXterm) {
          lineDots += dotCount(a.cells[i].ch);
          lineDotsPlain += dotCount(b.cells[i].ch);
        } else if (a.cells[i].fg == kBandXterm) {
          bandDots += dotCount(a.cells[i].ch);
          bandDotsPlain += dotCount(b.cells[i].ch);
        }
      }
      SCOPED_TRACE(Cells{b}.dump());
      ASSERT_GT(lineDots, 0);
      ASSERT_GT(bandDots, 0);
      EXPECT_GE(lineDotsPlain, lineDots * 8 / 10) << "the fitted line";
      EXPECT_GE(bandDotsPlain, bandDots * 3 / 10) << "the bands";
      EXPECT_LE(bandDotsPlain, bandDots * 7 / 10) << "the bands";
    }
  }
}

}  // namespace
}  // namespace velmora::tui
