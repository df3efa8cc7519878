/*
 * Tests how plotter instructions are assigned to a half of the paper, and how a renderer joins two
 * halves into a sheet. The same three plot texts feed both tests, first through interpretHpgl and
 * pageHalf, then in sequences given to one PlotPageRenderer.
 */
#include "platform/plot_page_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A square in the window of each page layout of the plotter driver.
const std::string kWhole = "IN;IW460,730,9540,6826;SP1;PA1000,1000;PD;PA2000,1000,2000,2000;PU;";
// The top half has the low x values, 460 to 4492, and the bottom half the high ones, 5508 to 9540:
// the halves lie side by side in plotter coordinates.
const std::string kTop = "IN;IW460,1238,4492,7334;SP1;PA1000,2000;PD;PA4000,2000,4000,7000;PU;";
const std::string kBottom = "IN;IW5508,1238,9540,7334;SP1;PA6000,2000;PD;PA9000,2000,9000,7000;PU;";

TEST(PageHalf, ByWhereTheInkLies) {
  EXPECT_EQ(pageHalf(interpretHpgl(kWhole, nullptr)), PageHalf::kNone);
  EXPECT_EQ(pageHalf(interpretHpgl(kTop, nullptr)), PageHalf::kTop);
  EXPECT_EQ(pageHalf(interpretHpgl(kBottom, nullptr)), PageHalf::kBottom);
  EXPECT_EQ(pageHalf(interpretHpgl("IN;", nullptr)), PageHalf::kNone);
}

struct SheetCase {
  const char* name;
  std::vector<std::string> plots;
  // Empty when no pair arises.
  std::vector<int> sheetAfter;  // plot numbers (1-based) whose render writes a sheet
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class Sheets : public ::testing::TestWithParam<SheetCase> {};

// A sheet holds a top half and the bottom half that comes right after it.
TEST_P(Sheets, PairTheHalvesOfOnePaper) {
  const fs::path dir = fs::temp_directory_path() / ("velmora-sheets-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // One renderer has to serve all plots of a case, since a pair is found across successive render
  // calls.
  PlotPageRenderer renderer;
  std::vector<int> sheets;
  for (size_t k = 0; k < GetParam().plots.size(); ++k) {
    const std::string name = "plot" + std::to_string(k + 1);
    // The plot's path goes in without an extension, and .svg and .pdf files come out. The callback
    // supplies the full sheet path and records k + 1, so a call for a plot that completes no pair
    // would show up in sheets.
    renderer.render(GetParam().plots[k], (dir / name).string(), name, [&] {
      sheets.push_back(static_cast<int>(k + 1));
      return (dir / ("sheet" + std::to_string(k + 1) + ".pdf")).string();
    });
    EXPECT_TRUE(fs::exists(dir / (name + ".svg")));
    EXPECT_TRUE(fs::exists(dir / (name + ".pdf")));
  }
  EXPECT_EQ(sheets, GetParam().sheetAfter);
  for (int k : sheets) EXPECT_TRUE(fs::exists(dir / ("sheet" + std::to_string(k) + ".pdf")));
  fs::remove_all(dir);
}

// In SecondTopCounts the bottom at 3 pairs with the top at 2; the bottom at 4 follows another
// bottom and gets no sheet.
const SheetCase kSheetCases[] = {
    {"TopThenBottom", {kTop, kBottom}, {2}},
    {"BottomThenTop", {kBottom, kTop}, {}},
    {"WholePageBetween", {kTop, kWhole, kBottom}, {}},
    {"SecondTopCounts", {kTop, kTop, kBottom, kBottom}, {3}},
    {"TwoSheets", {kWhole, kTop, kBottom, kTop, kBottom}, {3, 5}},
    {"EmptyPageBetween", {kTop, "IN;", kBottom}, {}},
};

INSTANTIATE_TEST_SUITE_P(Plots, Sheets, ::testing::ValuesIn(kSheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
