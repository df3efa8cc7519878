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

}  // namespace
}  // namespace velmora
