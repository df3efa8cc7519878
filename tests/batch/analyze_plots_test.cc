// `velmora analyze --plots=DIR` against an interactive pass that shows both
// graphs and sends each to the plotter's whole page: the same graph screen
// images, plot pages and their renderings, byte for byte but for the pages'
// titles, which name the data, the distribution and the graph.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "batch/batch_run.h"
#include "platform/hershey_font.h"
#include "platform/hpgl_interpreter.h"
#include "platform/pen_table.h"
#include "platform/plot_page_pdf.h"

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
  const char* stem;   // of the plot files
  const char* title;  // of the pages, before the graph's name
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
  // The renderings of each page, as the plotter port makes them, under the
  // batch's title.
  const std::optional<HersheyFont> font = HersheyFont::load(kPlotterFontPath);
  for (const auto& [number, graph, title] : {std::tuple{"plot001", "probability", " probability plot"},
                                             std::tuple{"plot002", "cdf", " CDF plot"}}) {
    SCOPED_TRACE(graph);
    const std::string pageTitle = c.title + std::string(title);
    std::string svg = folder.read(std::string(number) + ".svg");
    const std::string oldTitle = "<title>" + std::string(number) + "</title>";
    ASSERT_NE(svg.find(oldTitle), std::string::npos);
    svg.replace(svg.find(oldTitle), oldTitle.size(), "<title>" + pageTitle + "</title>");
    EXPECT_EQ(folder.read(out + graph + "-page.svg"), svg);
    const std::string pdf = (folder.path() / ".expected.pdf").string();
    ASSERT_TRUE(
        writePlotPagePdf(interpretHpgl(folder.read(std::string(number) + ".hpgl"), font ? &*font : nullptr),
                         defaultPenTable(), pdf, pageTitle));
    const std::string batchPdf = folder.read(out + graph + "-page.pdf");
    EXPECT_EQ(timeless(batchPdf), timeless(folder.read(".expected.pdf")));
    EXPECT_NE(batchPdf.find("/Title (" + pageTitle + ")"), std::string::npos);
  }
  // Nothing else is in the plot folder.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "out/plots"))
    names.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const char* graph : {"probability", "cdf"})
    for (const char* ending : {".png", "-page.hpgl", "-page.svg", "-page.pdf"})
      expected.insert(std::string(c.stem) + "-" + graph + ending);
  // and the exact fit's own pages (pre-ranked points have no exact fit).
  if (!std::string(c.batchArgs).starts_with("--pre-ranked"))
    for (const char* chart : {"probability", "reliability", "hazard"})
      expected.insert(std::string(c.stem) + "-life-" + chart + ".svg");
  EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AnalyzePlots,
    testing::Values(PlotCase{"BearingsWeibull", "BEARINGS.DAT", 'W', "", "", "", "BEARINGS-weibull",
                             "BEARINGS Weibull"},
                    PlotCase{"MixedLognormalAt2", "MIXED.DAT", 'L', "--xo=2 --confidence=90", "<Tab>90",
                             "2", "MIXED-lognormal", "MIXED Lognormal"},
                    PlotCase{"PrerankNormal", "PRERANK.DAT", 'N', "--pre-ranked --extra=1",
                             "<Tab><Tab><Tab>1<Tab><Tab><Tab><Tab>X", "", "PRERANK-normal",
                             "PRERANK Normal"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
