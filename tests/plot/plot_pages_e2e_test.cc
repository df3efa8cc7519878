// The pages drawn from every plot of the bundled samples, in the three page
// layouts: every label the stream sends is drawn, inside the input window and
// in the layout's direction; nothing falls outside the window; the frame's
// corners land where the scaling points put them; the SVG carries each
// label's text; the two halves of a sheet come out as one page.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/hpgl_interpreter.h"
#include "support/e2e.h"
#include "support/sample_passes.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::runProgram;

using e2e::SamplePass;

// Each layout's input window, frame corners (worked out by hand from the
// scaling points and the user scale: 9080/9 and 6096/6 plotter units per
// page unit on the whole page, 4032/4 and 6096/6 on the half pages, where
// page (u, v) is turned to (4 - v, u)) and label directions.
struct Layout {
  const char* name;
  PlotWindow window;
  std::vector<PlotPoint> frame;
  PlotPoint textDirection;
  PlotPoint yCaptionDirection;
};

const Layout kLayouts[] = {
    {"whole page",
     {460, 730, 9540, 6826},
     {{1368, 1949.2}, {9207.0666667, 1949.2}, {9207.0666667, 6744.72}, {1368, 6744.72}, {1368, 1949.2}},
     {1, 0},
     {0, 1}},
    {"top half",
     {460, 1238, 4492, 7334},
     {{3282.4, 2152.4}, {3282.4, 6998.72}, {540.64, 6998.72}, {540.64, 2152.4}, {3282.4, 2152.4}},
     {0, 1},
     {-1, 0}},
    {"bottom half",
     {5508, 1238, 9540, 7334},
     {{8330.4, 2152.4}, {8330.4, 6998.72}, {5588.64, 6998.72}, {5588.64, 2152.4}, {8330.4, 2152.4}},
     {0, 1},
     {-1, 0}},
};

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + separator.size();
  }
}

// The labels of a stream read straight from its text: the driver sends each
// label as one line, its pieces between "LB" and the terminator, control
// characters (backspaces, line feeds) not drawn.
std::vector<std::string> streamLabels(const std::string& stream) {
  std::vector<std::string> labels;
  for (const std::string& line : split(stream, "\r")) {
    if (line.find("LB") == std::string::npos) continue;
    std::string text;
    for (size_t at = line.find("LB"); at != std::string::npos; at = line.find("LB", at)) {
      const size_t end = line.find('\x03', at);
      for (char c : line.substr(at + 2, end - at - 2))
        if (static_cast<unsigned char>(c) >= ' ') text += c;
      at = end;
    }
    labels.push_back(text);
  }
  return labels;
}

// A plot-file text as drawn: "@c" and "@^c" give c.
std::string withoutMarkup(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@') {
      if (i + 1 < text.size() && text[i + 1] == '^') ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::vector<std::string> svgLabelTitles(const std::string& svg) {
  std::vector<std::string> titles;
  static const std::regex group("<g class=\"label\"><title>([^<]*)</title>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), group); it != std::sregex_iterator(); ++it) {
    std::string t = (*it)[1];
    for (const auto& [entity, c] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
      for (size_t at = t.find(entity); at != std::string::npos; at = t.find(entity, at))
        t.replace(at, std::string(entity).size(), c);
    titles.push_back(t);
  }
  return titles;
}

Folder sampleFolder() {
  Folder folder;
  e2e::copyAllSamples(folder);
  return folder;
}

void expectNear(PlotPoint got, PlotPoint expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-6);
  EXPECT_NEAR(got.y, expected.y, 1e-6);
}

class PlotPages : public ::testing::TestWithParam<SamplePass> {};

TEST_P(PlotPages, ShowEverythingThePlotterDraws) {
  const auto font = HersheyFont::load(kPlotterFontPath);
  ASSERT_TRUE(font) << "hershey-fonts-data is not installed";
  Folder folder = sampleFolder();
  const auto run = runProgram(folder, e2e::samplePassScript(GetParam()));
  ASSERT_EQ(run.exitStatus, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);

  for (int k = 1; k <= 6; ++k) {
    const Layout& layout = kLayouts[(k - 1) % 3];
    char base[16];
    std::snprintf(base, sizeof base, "plot%03d", k);
    SCOPED_TRACE(std::string(base) + ", " + layout.name);
    const std::string stream = folder.read(std::string(base) + ".hpgl");
    const PlotPage page = interpretHpgl(stream, &*font);
    EXPECT_EQ(page.skippedInstructions, 0) << (page.warnings.empty() ? "" : page.warnings[0]);

    // Every label of the stream, in order; the plot file's four texts first.
    std::vector<std::string> texts;
    for (const PlotLabel& l : page.labels) texts.push_back(l.text);
    ASSERT_EQ(texts, streamLabels(stream));
    const std::vector<std::string> file = split(folder.read(k <= 3 ? "PROB.PLT" : "CDF.PLT"), "\r\n");
    std::vector<std::string> captions;
    for (size_t line = 1; line <= 4; ++line)
      if (line != 2 || !file[line].empty()) captions.push_back(withoutMarkup(file[line]));
    ASSERT_GT(texts.size(), captions.size() + 4);
    for (size_t c = 0; c < captions.size(); ++c) EXPECT_EQ(texts[c], captions[c]);

    // Inside the window, whole, in the layout's direction.
    for (size_t i = 0; i < page.labels.size(); ++i) {
      const PlotLabel& l = page.labels[i];
      SCOPED_TRACE(l.text);
      EXPECT_FALSE(l.clipped);
      EXPECT_GT(l.strokeCount, 0u);
      EXPECT_EQ(l.direction, i + 1 == captions.size() ? layout.yCaptionDirection : layout.textDirection);
    }
    for (const PlotStroke& s : page.strokes) {
      EXPECT_EQ(s.window, layout.window);
      for (const PlotPoint& p : s.points) ASSERT_TRUE(layout.window.contains(p)) << p.x << "," << p.y;
    }

    // The frame: the first stroke of pen 2.
    auto frame = std::find_if(page.strokes.begin(), page.strokes.end(),
                              [](const PlotStroke& s) { return s.pen == 2; });
    ASSERT_NE(frame, page.strokes.end());
    ASSERT_EQ(frame->points.size(), layout.frame.size());
    for (size_t c = 0; c < layout.frame.size(); ++c) expectNear(frame->points[c], layout.frame[c]);

    // The SVG names every label; the PDF is there.
    EXPECT_EQ(svgLabelTitles(folder.read(std::string(base) + ".svg")), texts);
    EXPECT_EQ(folder.read(std::string(base) + ".pdf").rfind("%PDF-", 0), 0u);
  }

  // Alt-T then Alt-B on each graph: two sheets of two halves.
  for (const char* sheet : {"sheet001.pdf", "sheet002.pdf"})
    EXPECT_NE(folder.read(sheet).find("/MediaBox [ 0 0 612 792 ]"), std::string::npos) << sheet;
  EXPECT_FALSE(folder.exists("sheet003.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Bundled, PlotPages, ::testing::ValuesIn(e2e::kSamplePasses), e2e::samplePassName);

// The value labels of one graph worked out by hand: the Weibull plot of
// BEARINGS runs from 2.5 to 5.5 by .5 (one decimal) on x and from -4 to 2 by
// 1 (none) on y, as its graph screen shows; each of the three layouts has
// them all, the last ones at the window's far edges included.
TEST(PlotPages, BearingsWeibullValueLabels) {
  Folder folder = sampleFolder();
  ASSERT_EQ(runProgram(folder, e2e::samplePassScript(e2e::kSamplePasses[0])).exitStatus, 0);
  const auto font = HersheyFont::load(kPlotterFontPath);
  ASSERT_TRUE(font);
  const std::vector<std::string> expected = {"BEARINGS Data with 10%,90%CR",
                                             "ln x",
                                             "Weibull Scale",
                                             "2.5",
                                             "3.0",
                                             "3.5",
                                             "4.0",
                                             "4.5",
                                             "5.0",
                                             "5.5",
                                             "-4.",
                                             "-3.",
                                             "-2.",
                                             "-1.",
                                             "0.",
                                             "1.",
                                             "2."};
  for (const char* name : {"plot001.hpgl", "plot002.hpgl", "plot003.hpgl"}) {
    const PlotPage page = interpretHpgl(folder.read(name), &*font);
    std::vector<std::string> texts;
    for (const PlotLabel& l : page.labels)
      if (l.text.find(" = ") == std::string::npos) texts.push_back(l.text);  // all but the legend
    EXPECT_EQ(texts, expected) << name;
  }
}

// --pens gives the frame (pen 2) its colour; a colour that is none is a
// command-line error.
TEST(PlotPages, PenColoursFromTheCommandLine) {
  Folder folder = sampleFolder();
  ASSERT_EQ(
      runProgram(folder, e2e::samplePassScript(e2e::kSamplePasses[0]), "'--pens=,#0000ff'").exitStatus, 0);
  const std::string svg = folder.read("plot001.svg");
  EXPECT_NE(
      svg.find(
          "<path stroke=\"#0000ff\" d=\"M1368 1949.2L9207.07 1949.2L9207.07 6744.72L1368 6744.72L1368 1949.2"),
      std::string::npos);
  Folder other;
  EXPECT_EQ(runProgram(other, "0 <Enter>\n", "--pens=nonsense").exitStatus, 2);
  EXPECT_NE(other.read(".stderr").find("--pens: pen 1: 'nonsense' is no colour"), std::string::npos)
      << other.read(".stderr");
}

}  // namespace
}  // namespace velmora
