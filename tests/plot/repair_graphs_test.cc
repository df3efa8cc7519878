// The growth and MCF pages are HP-GL the plotter takes whole: no instruction
// skipped, every label in place, the curves inside the frame.
#include "plot/repair_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/hpgl_interpreter.h"

namespace velmora {
namespace {

bool hasLabel(const PlotPage& page, const std::string& text) {
  return std::any_of(page.labels.begin(), page.labels.end(),
                     [&](const PlotLabel& l) { return l.text.find(text) != std::string::npos; });
}

TEST(RepairGraphs, GrowthPageIsWholeHpgl) {
  GrowthRequest request;
  request.times = {2.7, 10.3,  12.5,  30.6,  57,    61.3,  80,   109.5,
                   125, 128.6, 143.8, 167.9, 229.2, 296.7, 320.6};
  request.targetMtbf = 35;
  const PlotPage page = interpretHpgl(growthGraphHpgl(analyzeGrowth("G", request), "G growth"), nullptr);
  EXPECT_EQ(page.skippedInstructions, 0) << (page.warnings.empty() ? "" : page.warnings[0]);
  for (const char* label : {"G growth", "cumulative MTBF (Crow-AMSAA)", "target 35", "MTBF", "100", "1000"})
    EXPECT_TRUE(hasLabel(page, label)) << label;
}

TEST(RepairGraphs, McfStepsOfALargeFleetCostThePagesResolution) {
  McfRequest request;
  // 400 systems, each failing at its own times: 1,600 steps.
  for (int s = 0; s < 400; ++s) {
    const std::string name = "S" + std::to_string(s);
    for (int k = 1; k <= 4; ++k) request.events.push_back({name, k * 10.0 + s * 0.001, false, 0});
    request.events.push_back({name, 60, true, 0});
  }
  const McfRecord record = analyzeMcf("M", request);
  ASSERT_TRUE(record.status.ok()) << record.status.message();
  ASSERT_EQ(record.rows.size(), 1600u);
  const PlotPage page = interpretHpgl(mcfGraphHpgl(record, "M mcf"), nullptr);
  EXPECT_EQ(page.skippedInstructions, 0);
  size_t points = 0;
  for (const PlotStroke& s : page.strokes) points += s.points.size();
  // Four steps up fall on few plotter columns each: far fewer points than
  // the 3 x 2 x 1,600 corners of the three step lines.
  EXPECT_LT(points, 3000u);
  EXPECT_TRUE(hasLabel(page, "MCF (Nelson)"));
  EXPECT_TRUE(hasLabel(page, "95 % log bounds"));
}

}  // namespace
}  // namespace velmora
