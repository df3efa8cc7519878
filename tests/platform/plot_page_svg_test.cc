#include "platform/plot_page_svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace velmora {
namespace {

// A page of a pen-2 line, a dot, and a label with characters XML must escape.
PlotPage samplePage() {
  PlotPage page;
  page.strokes.push_back({2, PlotWindow{}, {{100, 200}, {300.125, 400}}});
  page.strokes.push_back({1, PlotWindow{}, {{10, 10}, {10, 10}}});
  page.strokes.push_back({1, PlotWindow{}, {{500, 500}, {510, 520}}});
  page.strokes.push_back({1, PlotWindow{}, {{600, 500}, {610, 520}}});
  PlotLabel label;
  label.text = "a<b & \"c\"";
  label.pen = 1;
  label.firstStroke = 2;
  label.strokeCount = 2;
  page.labels.push_back(label);
  page.strokes.push_back({1, PlotWindow{}, {{0, 0}, {1, 1}}});
  return page;
}

TEST(PlotPageSvg, LabelsAreGroupsWithTheirTextAsTitle) {
  const std::string svg = plotPageSvg(samplePage(), defaultPenTable(), "plot001");
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << svg;
  EXPECT_NE(svg.find("<title>plot001</title>"), std::string::npos);
  // The label: one group, its strokes in one path of its pen.
  const std::string group =
      "<g class=\"label\"><title>a&lt;b &amp; &quot;c&quot;</title>\n"
      "<path stroke=\"#000000\" d=\"M500 500L510 520M600 500L610 520\"/>\n</g>\n";
  EXPECT_NE(svg.find(group), std::string::npos) << svg;
  // The strokes before it, a path per pen; the dot as a path of no length.
  EXPECT_NE(
      svg.find(
          "<path stroke=\"#cc0000\" d=\"M100 200L300.13 400\"/>\n<path stroke=\"#000000\" d=\"M10 10L10 10\"/>"),
      std::string::npos)
      << svg;
  EXPECT_NE(svg.find(group + "<path stroke=\"#000000\" d=\"M0 0L1 1\"/>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("<desc>"), std::string::npos);
}

// Plotter units with y upwards, the 10365 by 7962 area centred on the 11 by
// 8.5 inch sheet (11176 by 8636 units): offsets 405.5 and 337.
TEST(PlotPageSvg, SheetAndPlottingArea) {
  const std::string svg = plotPageSvg(PlotPage{}, defaultPenTable(), "p");
  EXPECT_NE(svg.find("width=\"279.4mm\" height=\"215.9mm\" viewBox=\"0 0 11176 8636\""), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g transform=\"matrix(1 0 0 -1 405.5 8299)\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("stroke-width=\"12\" stroke-linecap=\"round\""), std::string::npos) << svg;
}

TEST(PlotPageSvg, SkippedInstructionsAreTold) {
  PlotPage page;
  page.skippedInstructions = 2;
  page.warnings = {"unknown instruction ZZ at byte 4", "stray characters at byte 9"};
  const std::string svg = plotPageSvg(page, defaultPenTable(), "p");
  EXPECT_NE(
      svg.find(
          "<desc>2 HP-GL instruction(s) skipped; unknown instruction ZZ at byte 4; stray characters at "
          "byte 9</desc>"),
      std::string::npos)
      << svg;
}

TEST(PlotPageSvg, PenColoursAndCodePageText) {
  PlotPage page;
  page.strokes.push_back({3, PlotWindow{}, {{0, 0}, {1, 0}}});
  PlotLabel label;
  label.text =
      "\x9c"
      "5";  // the pound sign of code page 437
  page.labels.push_back(label);
  PenTable pens = defaultPenTable();
  pens[3] = {0x12, 0xab, 0xef};
  const std::string svg = plotPageSvg(page, pens, "p");
  EXPECT_NE(svg.find("stroke=\"#12abef\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<title>\xc2\xa3"
                     "5</title>"),
            std::string::npos)
      << svg;
}

}  // namespace
}  // namespace velmora
