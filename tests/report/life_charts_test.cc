// The SVG plots as a reader and a screen reader take them: the paper's
// percent ticks and 1-2-5 time ticks in the data's units, the title and text
// alternative first, the B-lives named with their bounds, and ids that stay
// apart between charts.
#include "report/life_charts.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/number_format.h"
#include "support/sample_records.h"

namespace velmora {
namespace {

using test_records::kBearings;
using test_records::recordOf;

// The texts of the chart's <text> elements.
std::set<std::string> textsOf(const std::string& svg) {
  std::set<std::string> texts;
  const std::regex text("<text[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
    texts.insert((*it)[1]);
  return texts;
}

TEST(LifeCharts, PaperHasPercentAndTimeTicksAndTheLivesMarked) {
  AnalysisRequest request;
  request.questions.lives = {10};
  const SampleRecord file = recordOf(kBearings, request);
  const std::optional<LifeCurves> curves = lifeCurves(file, file.analyses[0]);
  ASSERT_TRUE(curves);
  const std::string svg = lifeChartSvg(*curves, LifeChart::Probability, "BEARINGS", "c1");
  const std::set<std::string> texts = textsOf(svg);
  for (const char* tick : {"0.1", "1", "5", "10", "20", "50", "63.2", "90", "99", "99.9"})
    EXPECT_TRUE(texts.count(tick)) << tick;
  // Time from 17.88 to 173.4 and the fit's 1 % point (about 9.3): a log axis
  // from 5 to 200 with every 1-2-5 tick labelled.
  for (const char* tick : {"5", "10", "20", "50", "100", "200"}) EXPECT_TRUE(texts.count(tick)) << tick;
  EXPECT_FALSE(texts.count("2")) << "no tick below the window";
  // The record's B10 (28.0694 [21.6685, 36.3611] at 75 %) named on the paper.
  const stats::LifeAnswer& b10 = file.analyses[0].mleReport->lives.at(0);
  const std::string words =
      "B10 = " + sixDigits(b10.estimate) + " [" + sixDigits(b10.lower) + ", " + sixDigits(b10.upper) + "]";
  EXPECT_TRUE(texts.count(words)) << words;
  EXPECT_NE(svg.find("aria-label=\"BEARINGS: Weibull probability plot. 23 data points"), std::string::npos);
  EXPECT_TRUE(texts.count("Time (the data's units)"));
  EXPECT_TRUE(texts.count("Percent failed"));
}

TEST(LifeCharts, EveryChartOpensWithItsTitleAndKeepsItsIdsApart) {
  AnalysisRequest request;
  request.distributions = allFittedDistributions();
  const SampleRecord file = recordOf(kBearings, request);
  std::set<std::string> ids;
  int made = 0;
  for (const DistributionRecord& a : file.analyses) {
    const std::optional<LifeCurves> curves = lifeCurves(file, a);
    ASSERT_TRUE(curves) << fittedName(a.fitted);
    for (LifeChart chart : {LifeChart::Probability, LifeChart::Reliability, LifeChart::Hazard}) {
      const std::string id = "c" + std::to_string(made++);
      const std::string svg = lifeChartSvg(*curves, chart, "B&<", id);
      // The title is the first child, escaped; the description follows.
      const size_t open = svg.find('>');
      const std::string title = "\n<title id=\"" + id + "-title\">";
      EXPECT_EQ(svg.substr(open + 1, title.size()), title);
      EXPECT_NE(svg.find("B&amp;&lt;: " + std::string(fittedName(a.fitted))), std::string::npos);
      EXPECT_EQ(svg.find("B&<"), std::string::npos);
      const std::regex idAttribute(" id=\"([^\"]+)\"");
      for (auto it = std::sregex_iterator(svg.begin(), svg.end(), idAttribute);
           it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(ids.insert((*it)[1]).second) << (*it)[1];
    }
  }
  EXPECT_EQ(made, 24);
}

}  // namespace
}  // namespace velmora
