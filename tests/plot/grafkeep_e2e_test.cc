// End-to-end run of the graph hot keys: one Weibull pass of the real program
// with the help popup, a whole-page plot and a kept copy of the plot file.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::runProgram;

TEST(GrafkeepE2E, HotKeysOnTheProbabilityPlot) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  const auto run = runProgram(folder,
                              "<Enter> <Enter>                 # title and notice screens\n"
                              "1 <Enter>                       # file menu: FIVE\n"
                              "<F2>                            # options form, Weibull\n"
                              "<F2>                            # data entry form\n"
                              "0 <Enter>                       # location parameter\n"
                              "<Enter>                         # continue prompt\n"
                              "<F4> <Enter>                    # probability plot: help popup\n"
                              "<A-W>                           # whole page plot\n"
                              "H kept.plt <F2>                 # name of the kept copy\n"
                              "<Esc>                           # leave the probability plot\n"
                              "<Esc>                           # leave the CDF plot\n"
                              "0 <Enter>                       # file menu: end\n");
  EXPECT_EQ(run.exitStatus, 0) << run.log.substr(run.log.size() > 2000 ? run.log.size() - 2000 : 0);
  EXPECT_TRUE(run.anyScreenHas("graphics mode 9"));

  // The plot went to the default port: a new plot file in the folder, ended
  // by the closing line.
  ASSERT_TRUE(folder.exists("plot001.hpgl"));
  const std::string plot = folder.read("plot001.hpgl");
  EXPECT_EQ(plot.rfind("IP460,730,9540,6826;IW460,730,9540,6826;SC0,9,0,6;\r", 0), 0u);
  const std::string closing = "PU;IN;PA10250,7600;SP0;\r";
  ASSERT_GE(plot.size(), closing.size());
  EXPECT_EQ(plot.substr(plot.size() - closing.size()), closing);
  EXPECT_FALSE(folder.exists("plot002.hpgl"));

  // The name was raised to capitals by the field; the copy is a plot file.
  ASSERT_TRUE(folder.exists("KEPT.PLT"));
  EXPECT_EQ(folder.read("KEPT.PLT").rfind("Landscape,linear,", 0), 0u);
  EXPECT_FALSE(folder.exists("erase-me.plt"));
}

// Each logged graph screen is a PNG beside the log; the help popup leaves the
// graph exactly as it was, and other keys only ring the bell.
TEST(GrafkeepE2E, HelpPopupRestoresTheGraphAndOtherKeysRing) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  const auto run = runProgram(folder,
                              "<Enter> <Enter> 1 <Enter> <F2> <F2> 0 <Enter> <Enter>\n"
                              "<F4> <Enter> A <F3> <Esc> <Esc> 0 <Enter>\n");
  ASSERT_EQ(run.exitStatus, 0);
  // Screens: the graph, the popup over it, the graph again, then after A and F3.
  int first = 0;
  for (size_t i = 0; i < run.screens.size(); ++i) {
    if (run.screens[i].find("graphics mode 9") != std::string::npos) {
      first = static_cast<int>(i) + 1;
      break;
    }
  }
  ASSERT_GT(first, 0);
  auto png = [&](int n) { return folder.read(".log." + std::to_string(n) + ".png"); };
  EXPECT_NE(png(first), png(first + 1));  // the popup is shown
  EXPECT_EQ(png(first), png(first + 2));  // and taken away pixel for pixel
  EXPECT_EQ(png(first), png(first + 3));  // A rang the bell, nothing drawn
  EXPECT_EQ(png(first), png(first + 4));  // so did F3
  const size_t graphLog = run.log.find("=== screen " + std::to_string(first + 2) + " graphics");
  ASSERT_NE(graphLog, std::string::npos);
  EXPECT_NE(run.log.find("--- bell\n=== screen " + std::to_string(first + 3), graphLog), std::string::npos);
  EXPECT_NE(run.log.find("--- bell\n=== screen " + std::to_string(first + 4), graphLog), std::string::npos);
}

// Automatic printing G: each graph screen is printed once, as a PNG page,
// and the graphs go by without a key.
TEST(GrafkeepE2E, AutomaticGraphPrintingMakesPngPages) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  const auto run =
      runProgram(folder,
                 "<Enter> <Enter> 1 <Enter> W<Tab><Tab><Tab><Tab><Tab><Tab><Tab>G <F2> <F2> 0 <Enter>\n"
                 "0 <Enter>\n");
  ASSERT_EQ(run.exitStatus, 0);
  int pngPages = 0, textPages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "printer")) {
    const std::string ext = entry.path().extension().string();
    pngPages += ext == ".png";
    textPages += ext == ".txt";
  }
  EXPECT_EQ(pngPages, 2);  // the probability plot and the CDF plot
  EXPECT_GE(textPages, 1);
  EXPECT_FALSE(run.anyScreenHas("graphics mode"));  // no graph waited for a key
  EXPECT_FALSE(folder.exists("erase-me.plt"));
}

}  // namespace
}  // namespace velmora
