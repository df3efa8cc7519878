// The report's sections and document: the chosen fit is the best AICc's, a
// sample that was not read says why, what a file is named is escaped, and
// the contents list every section. (Strict parsing, the numbers against the
// JSON records and the rendering are tests/python/test_report.py's.)
#include "report/html_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sample_records.h"

namespace velmora {
namespace {

using test_records::kBearings;
using test_records::recordOf;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HtmlReport, ChosenFitIsTheBestAiccAndEveryFamilyHasItsPaper) {
  AnalysisRequest request;
  request.distributions = allFittedDistributions();
  const std::string section = lifeDataSection(recordOf(kBearings, request), 1);
  // velmora analyze --dist=all ranks Gamma first on the bearings (AICc
  // 230.659, Lognormal 230.857 next).
  EXPECT_NE(section.find("<h3>Chosen fit: Gamma (best AICc)</h3>"), std::string::npos);
  EXPECT_LT(section.find("<th scope=\"row\">Gamma</th>"), section.find("<th scope=\"row\">Lognormal</th>"));
  // Gamma's paper, R(t) and h(t), and the paper of each of the seven others.
  EXPECT_EQ(count(section, "<svg "), 10u);
  EXPECT_EQ(count(section, "probability plot</title>"), 8u);
}

TEST(HtmlReport, SampleNotReadSaysWhyAndNamesAreEscaped) {
  SampleRecord unread;
  unread.path = "a<b>&c.DAT";
  unread.status = Status::fileError("cannot read a<b>&c.DAT: No such file or directory");
  const std::string section = lifeDataSection(unread, 2);
  EXPECT_NE(section.find("<h2>2. a&lt;b&gt;&amp;c.DAT</h2>"), std::string::npos);
  EXPECT_NE(section.find(
                "role=\"alert\"><strong>Not analysed:</strong> cannot read a&lt;b&gt;&amp;c.DAT: No such "
                "file or directory</p>"),
            std::string::npos);
  EXPECT_EQ(section.find("<svg"), std::string::npos);
}

TEST(HtmlReport, DocumentListsItsSectionsWhenThereAreSeveral) {
  AnalysisRequest request;
  const std::string one = lifeDataSection(recordOf(kBearings, request, "ONE.DAT"), 1);
  const std::string two = lifeDataSection(recordOf(kBearings, request, "TWO.DAT"), 2);
  const std::string both = htmlReportDocument("Life data analysis", {one, two});
  EXPECT_TRUE(both.starts_with("<!DOCTYPE html>\n<html lang=\"en\">"));
  EXPECT_NE(both.find("<li><a href=\"#s1\">1. ONE.DAT</a></li>\n<li><a href=\"#s2\">2. TWO.DAT</a></li>"),
            std::string::npos);
  EXPECT_EQ(htmlReportDocument("Life data analysis", {one}).find("<nav"), std::string::npos);
}

}  // namespace
}  // namespace velmora
