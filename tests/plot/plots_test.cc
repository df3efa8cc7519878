#include "plot/plots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics_adapter.h"
#include "plot/plot_driver_fixture.h"
#include "plot/probability_plot.h"

namespace velmora {
namespace {

// Five failures of five, Benard's fractions rounded, and their normal scores
// on the paper; a Normal fit of mean 30 and deviation 15.
void fiveFailures(PlotBench& b) {
  b.sample({10, 20, 30, 40, 50}, {.13f, .31f, .5f, .69f, .87f}, 5, {10, 20, 30, 40, 50},
           {-1.128f, -.482f, 0, .482f, 1.128f});
  b.normalFit(30, 15);
}

TEST(RunPlots, WithoutGraphicsNothingIsDrawnOrWritten) {
  PlotBench b(0);
  fiveFailures(b);
  runPlots(b.state, b.tm.machine);
  EXPECT_EQ(b.tm.frontend.waits, 0);
  EXPECT_TRUE(b.tm.files.files.empty());
  EXPECT_EQ(b.tm.machine.graphics.mode(), 0);
  EXPECT_EQ(b.tm.machine.text.rows(), 25);
}

// Each graph is held for its keys with its plot file there (a key that rings
// keeps the first one up), each plot file is gone once its graph is left, and
// the run ends on the 80 x 25 text screen.
TEST(RunPlots, EachGraphIsHeldWithItsPlotFile) {
  PlotBench b;
  fiveFailures(b);
  b.tm.frontend.script("A <Esc> <Esc>");
  runPlots(b.state, b.tm.machine);
  ASSERT_EQ(b.seenFiles.size(), 3u);
  EXPECT_EQ(b.waitsWithoutFile, 0);
  EXPECT_EQ(plotLines(b.seenFiles[0])[4], "Normal Scale");
  EXPECT_EQ(b.seenFiles[1], b.seenFiles[0]);
  EXPECT_EQ(plotLines(b.seenFiles[2])[4], "Normal CDF");
  EXPECT_EQ(b.tm.frontend.bells, 1);
  EXPECT_EQ(b.tm.frontend.remaining(), 0u);
  EXPECT_TRUE(b.tm.files.files.empty());
  EXPECT_EQ(b.tm.machine.graphics.mode(), 0);
  EXPECT_EQ(b.tm.machine.text.rows(), 25);
}

// AutoPrint T (1) leaves both graphs at once and ends the printed page; G
// (3) copies each graph screen to the printer first.
TEST(RunPlots, AutoPrintLeavesTheGraphsWithoutWaiting) {
  struct Case {
    AutoPrint autoPrint;
    int waits;
    int screenCopies;
    const char* printed;
  };
  for (const Case c : {Case{AutoPrint::None, 2, 0, ""}, Case{AutoPrint::Screens, 0, 0, "\f"},
                       Case{AutoPrint::ScreensAndGraphs, 0, 2, "\f"}}) {
    SCOPED_TRACE(static_cast<int>(c.autoPrint));
    PlotBench b;
    fiveFailures(b);
    b.state.options.autoPrint = c.autoPrint;
    if (c.waits > 0) b.tm.frontend.script("<Esc> <Esc>");
    runPlots(b.state, b.tm.machine);
    EXPECT_EQ(b.tm.frontend.waits, c.waits);
    EXPECT_EQ(b.tm.printer.screenCopies, c.screenCopies);
    EXPECT_EQ(b.tm.printer.raw, c.printed);
    EXPECT_EQ(b.tm.machine.text.rows(), 25);
    EXPECT_TRUE(b.tm.files.files.empty());
  }
}

// The sequence alone, on a graphics adapter and files of its own: no key, no
// machine. Each graph is on the screen with its plot file when it is handed
// on, the probability plot first.
TEST(DrawPlots, HandsOnEachGraphWithItsPlotFile) {
  PlotBench b;
  fiveFailures(b);
  GraphicsAdapter graphics;
  MemoryFileSystem files;
  setUpGraphScreen(b.state, graphics);
  std::vector<PlotGraph> order;
  std::vector<std::string> yTitles;
  std::vector<int> curvePixels;
  drawPlots(b.state, graphics, files, [&](PlotGraph graph, const std::string& name) {
    order.push_back(graph);
    yTitles.push_back(plotLines(files.readFile(name, 0))[4]);
    int pixels = 0;
    for (uint8_t p : graphics.indexedPixels()) pixels += p == b.state.colours.lineColour;
    curvePixels.push_back(pixels);
  });
  EXPECT_EQ(order, (std::vector<PlotGraph>{PlotGraph::Probability, PlotGraph::Cdf}));
  EXPECT_EQ(yTitles, (std::vector<std::string>{"Normal Scale", "Normal CDF"}));
  // The fitted line, then the fitted curve, across most of the 520-pixel frame.
  ASSERT_EQ(curvePixels.size(), 2u);
  EXPECT_GT(curvePixels[0], 100);
  EXPECT_GT(curvePixels[1], 100);
  EXPECT_EQ(b.tm.frontend.waits, 0);
}

// The typed state of a finished analysis draws what the run's own state,
// as start-up leaves it, draws: the same plot files and the same pixels.
TEST(PlotStateOf, DrawsAsTheRunsStateDraws) {
  for (int16_t mode : {2, 3, 9}) {
    SCOPED_TRACE(mode);
    PlotBench b(mode);
    fiveFailures(b);
    const auto state = plotStateOf(mode, "DEMO", b.state.options, b.state.sample, b.state.fit);
    struct Drawn {
      std::vector<std::string> files;
      std::vector<std::vector<uint8_t>> screens;
    };
    auto draw = [](ProgramState& s) {
      Drawn drawn;
      GraphicsAdapter graphics;
      MemoryFileSystem files;
      setUpGraphScreen(s, graphics);
      drawPlots(s, graphics, files, [&](PlotGraph, const std::string& name) {
        drawn.files.push_back(files.readFile(name, 0));
        drawn.screens.push_back(graphics.indexedPixels());
      });
      return drawn;
    };
    const Drawn expected = draw(b.state), actual = draw(*state);
    EXPECT_EQ(actual.files, expected.files);
    EXPECT_TRUE(actual.screens == expected.screens);
  }
}

}  // namespace
}  // namespace velmora
