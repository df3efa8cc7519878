// `velmora analyze --plots=DIR` against an interactive pass that shows both
// graphs and sends each to the plotter's whole page: the same graph screen
// images, plot pages and their renderings, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

struct PlotCase {
  const char* name;
  const char* sample;
  char dist;
  const char* batchArgs;
  const char* formKeys;
  const char* answer;
  const char* stem;  // of the plot files
};

class AnalyzePlots : public testing::TestWithParam<PlotCase> {};

// A rendering without its time of making (PDF pages carry the second they
// were written in).
std::string timeless(std::string page) {
  const size_t at = page.find("/CreationDate (D:");
  if (at != std::string::npos) page.erase(at, page.find(')', at) - at);
  return page;
}

TEST_P(AnalyzePlots, AreThoseOfTheInteractiveProgram) {
  const PlotCase& c = GetParam();
  e2e::Folder folder;
  folder.copySample(c.sample);
  std::string keys = "<Enter> <Enter>\n101 <Enter>\n" + std::string(1, c.dist) + c.formKeys + " <F2>\n";
  if (c.dist != 'N') keys += std::string(c.answer) + " <Enter>\n";
  keys += "<Enter>\n<A-W> <Esc>\n<A-W> <Esc>\n0 <Enter>\n";
  const e2e::Run run = e2e::runProgram(folder, keys);
  ASSERT_EQ(run.exitStatus, 0);
  // The graph screens of the log: each graph is shown before and after its
  // plot; the first showing of each is the one to compare.
  std::vector<int> graphScreens;
  for (size_t i = 0; i < run.screens.size(); ++i)
    if (run.screens[i].find(" graphics mode ") != std::string::npos)
      graphScreens.push_back(static_cast<int>(i) + 1);
  ASSERT_EQ(graphScreens.size(), 4u);

  const auto batch = runVelmora(folder, std::string("analyze ") + c.sample + " --dist=" + c.dist + " " +
                                            c.batchArgs + " --plots=out/plots");
  ASSERT_EQ(batch.exitStatus, 0) << batch.err;
  const std::string out = "out/plots/" + std::string(c.stem) + "-";
  EXPECT_EQ(folder.read(out + "probability.png"),
            folder.read(".log." + std::to_string(graphScreens[0]) + ".png"));
  EXPECT_EQ(folder.read(out + "cdf.png"), folder.read(".log." + std::to_string(graphScreens[2]) + ".png"));
  const std::string page1 = folder.read("plot001.hpgl"), page2 = folder.read("plot002.hpgl");
  ASSERT_FALSE(page1.empty());
  EXPECT_EQ(folder.read(out + "probability-page.hpgl"), page1);
  EXPECT_EQ(folder.read(out + "cdf-page.hpgl"), page2);
  // Whatever renderings the plotter port made of each page.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (ext == ".hpgl" || !name.starts_with("plot00")) continue;
    const std::string which = name.starts_with("plot001") ? "probability-page" : "cdf-page";
    EXPECT_EQ(timeless(folder.read(out + which + ext)), timeless(folder.read(name))) << name;
  }
  // Nothing else is left in the folder.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(folder.path() / "out/plots"))
    ++files;
  size_t renderings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with("plot00")) ++renderings;
  EXPECT_EQ(files, 2 + renderings);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AnalyzePlots,
    testing::Values(PlotCase{"BearingsWeibull", "BEARINGS.DAT", 'W', "", "", "", "BEARINGS-weibull"},
                    PlotCase{"MixedLognormalAt2", "MIXED.DAT", 'L', "--xo=2 --confidence=90", "<Tab>90",
                             "2", "MIXED-lognormal"},
                    PlotCase{"PrerankNormal", "PRERANK.DAT", 'N', "--pre-ranked --extra=1",
                             "<Tab><Tab><Tab>1<Tab><Tab><Tab><Tab>X", "", "PRERANK-normal"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
