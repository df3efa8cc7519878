// Where a graph screen's pixels go among terminal cells: even spans, the
// text rows above and below the frame a row each, the frame found from the
// long lines, and the reduction that keeps the highest item of a block.
// Expected edges are floor(k * pixels / cells) within each span, by hand.
#include "frontend/graph_cell_map.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace velmora::tui {
namespace {

// Every pixel lies in the cell whose edges enclose it.
void expectCellsMatchEdges(const AxisMap& axis) {
  const std::vector<int> edges = axis.edges();
  for (int cell = 0; cell < axis.cells(); ++cell)
    for (int p = edges[static_cast<size_t>(cell)]; p < edges[static_cast<size_t>(cell) + 1]; ++p)
      EXPECT_EQ(axis.cellOf(p), cell) << "pixel " << p;
}

TEST(AxisMap, EvenSpanEdgesCellsAndPositions) {
  const AxisMap axis(10, 4);
  EXPECT_EQ(axis.edges(), (std::vector<int>{0, 2, 5, 7, 10}));
  EXPECT_EQ(axis.edges(2), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 10}));
  EXPECT_EQ(axis.cellOf(4), 1);
  EXPECT_EQ(axis.cellOf(5), 2);
  EXPECT_EQ(axis.cellOf(-3), 0);  // outside: the nearest cell
  EXPECT_EQ(axis.cellOf(12), 3);
  EXPECT_DOUBLE_EQ(axis.at(5.0), 2.0);
  EXPECT_DOUBLE_EQ(axis.at(1.25), 0.5);
  expectCellsMatchEdges(axis);
  // More cells than pixels: cells may be empty, every pixel still has one.
  const AxisMap stretched(3, 8);
  EXPECT_EQ(stretched.edges(), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 3}));
  expectCellsMatchEdges(stretched);
}

struct BandCase {
  const char* name;
  int width, height, rows, cellHeight, textRows;
  PixelRect frame;
  std::vector<int> rowEdges;  // first ones, then the last four
};

class BandedRows : public testing::TestWithParam<BandCase> {};

TEST_P(BandedRows, TextRowsOutsideTheFrameTakeARowEach) {
  const BandCase& c = GetParam();
  const CellMap map = makeCellMap(c.width, c.height, 64, c.rows, c.frame, c.cellHeight, c.textRows);
  EXPECT_EQ(map.columns.edges(), AxisMap(c.width, 64).edges());
  const std::vector<int> edges = map.rows.edges();
  ASSERT_EQ(edges.size(), static_cast<size_t>(c.rows) + 1);
  const size_t head = c.rowEdges.size() - 4;
  for (size_t i = 0; i < head; ++i) EXPECT_EQ(edges[i], c.rowEdges[i]) << i;
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(edges[edges.size() - 4 + i], c.rowEdges[head + i]) << i;
  expectCellsMatchEdges(map.rows);
}

// Mode 9 at 80 x 24: the title row [0, 8), the frame's rows [8, 320) over 20
// rows (8 + floor(k * 312 / 20)), the rows of x values and the caption, the
// last taking the screen's six spare rows. Mode 3: 14-pixel rows, the last
// cut to the 348 of the screen. Mode 2 at 80 x 25: [8, 176) over 21 rows.
INSTANTIATE_TEST_SUITE_P(
    Screens, BandedRows,
    testing::Values(
        BandCase{"EGA", 640, 350, 24, 8, 43, {80, 9, 601, 317}, {0, 8, 23, 39, 320, 328, 336, 350}},
        BandCase{"Hercules", 720, 348, 24, 14, 25, {80, 15, 676, 305}, {0, 14, 28, 43, 308, 322, 336, 348}},
        BandCase{"CGA", 640, 200, 25, 8, 25, {80, 9, 601, 175}, {0, 8, 16, 24, 176, 184, 192, 200}}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

TEST(BandedRows, EvenWithoutAFrameOrWhenTheFrameWouldGetUnderHalf) {
  const PixelRect frame{80, 9, 601, 317};
  EXPECT_EQ(makeCellMap(640, 350, 64, 24, std::nullopt, 8, 43).rows.edges(), AxisMap(350, 24).edges());
  // Seven rows: four text rows leave the frame three, under half.
  EXPECT_EQ(makeCellMap(640, 350, 10, 7, frame, 8, 43).rows.edges(), AxisMap(350, 7).edges());
  EXPECT_NE(makeCellMap(640, 350, 10, 8, frame, 8, 43).rows.edges(), AxisMap(350, 8).edges());
}

// ---------------------------------------------------------------- frame

TEST(FindFrame, OutermostLongLines) {
  constexpr int kWidth = 640, kHeight = 350;
  std::vector<uint8_t> lines(static_cast<size_t>(kWidth) * kHeight, 0);
  auto set = [&](int x, int y) { lines[static_cast<size_t>(y) * kWidth + x] = 1; };
  for (int x = 80; x <= 601; ++x)
    for (int y : {9, 163, 317}) set(x, y);
  for (int y = 9; y <= 317; ++y)
    for (int x : {80, 341, 601}) set(x, y);
  for (int x = 0; x < 300; ++x) set(x, 340);  // under half the width: not the frame
  for (int y = 0; y < 170; ++y) set(620, y);  // under half the height
  EXPECT_EQ(findFrame(lines, kWidth, kHeight), (PixelRect{80, 9, 601, 317}));
  // Without vertical lines there is no frame.
  for (int y = 0; y < kHeight; ++y)
    for (int x : {80, 341, 601})
      lines[static_cast<size_t>(y) * kWidth + x] = y == 9 || y == 163 || y == 317;
  EXPECT_EQ(findFrame(lines, kWidth, kHeight), std::nullopt);
}

// ---------------------------------------------------------------- pooling

TEST(PoolByRank, HighestItemThenCommonestThenSmallerNumber) {
  std::array<uint8_t, 16> rank;
  rank.fill(1);
  rank[14] = 4;  // fitted line
  rank[11] = 2;  // bands
  struct Case {
    std::vector<uint8_t> block;  // four pixels of one block
    uint8_t expected;
  };
  const Case cases[] = {
      {{10, 10, 10, 14}, 14},  // one pixel of the line outranks three of the grid
      {{11, 14, 11, 11}, 14}, {{10, 11, 10, 0}, 11}, {{10, 9, 9, 0}, 9},  // same rank: the commoner
      {{10, 9, 0, 0}, 9},                                                 // and on a tie the smaller number
      {{0, 0, 0, 0}, 0},
  };
  const std::vector<int> xEdges{0, 2}, yEdges{0, 2};
  for (const Case& c : cases)
    EXPECT_EQ(poolByRank(c.block, 2, xEdges, yEdges, rank, 0), std::vector<uint8_t>{c.expected})
        << int(c.block[0]) << "," << int(c.block[1]) << "," << int(c.block[2]) << "," << int(c.block[3]);
  // Blocks between equal edges take the pixel at their start.
  const std::vector<uint8_t> row{5, 0, 7};
  EXPECT_EQ(poolByRank(row, 3, std::vector<int>{0, 0, 1, 3}, std::vector<int>{0, 1}, rank, 0),
            (std::vector<uint8_t>{5, 5, 7}));
}

}  // namespace
}  // namespace velmora::tui
