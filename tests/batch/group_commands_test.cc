// velmora survival, velmora compare and analyze --by on the published data
// sets of tests/data: the published values (R survfit and survdiff, and the
// profile of tests/stats/survival_reference.R) through the commands, the
// fields that name each table's method, and the messages of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "batch/analyze_command.h"
#include "batch/compare_command.h"
#include "batch/survival_command.h"
#include "support/e2e.h"

namespace velmora {
namespace {

std::string dataPath(const std::string& name) {
  return (std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" / "data" / name).string();
}

struct Output {
  int status;
  std::string out, err;
};

template <class Command>
Output runIn(Command command, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

// The number after "key": in JSON text (the first match at or after `from`).
double jsonNumber(const std::string& json, const std::string& key, size_t from = 0) {
  std::smatch m;
  const std::string rest = json.substr(from);
  if (!std::regex_search(rest, m, std::regex("\"" + key + "\":(-?[0-9.eE+-]+)"))) return NAN;
  return std::stod(m[1]);
}

TEST(SurvivalCommand, TheRecordNamesItsMethodBoundsAndConfidence) {
  const Output r =
      runIn(runSurvivalCommand, {dataPath("automotive.csv"), "--format=json", "--bounds=plain"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out.rfind("{\"file\":\"" + dataPath("automotive.csv") +
                      "\",\"method\":\"kaplan-meier\",\"bounds\":\"plain\",\"confidence\":95,\"rows\":[",
                  0),
      0u)
      << r.out;
  // The published plain bounds at the last failure: .269858 [0, .662446].
  const size_t last = r.out.find("{\"t\":131900,");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(r.out.substr(last, 51), "{\"t\":131900,\"atRisk\":2,\"failed\":1,\"censored\":0,\"R\":");
  EXPECT_NEAR(jsonNumber(r.out, "R", last), .269858, 1e-6);
  EXPECT_EQ(jsonNumber(r.out, "lower", last), 0);
  EXPECT_NEAR(jsonNumber(r.out, "upper", last), .662446, 1e-6);
  EXPECT_EQ(r.out.find("\"H\""), std::string::npos);

  const Output na = runIn(runSurvivalCommand, {dataPath("automotive.csv"), "--format=json",
                                               "--method=nelson-aalen", "--confidence=90"});
  ASSERT_EQ(na.status, 0) << na.err;
  EXPECT_NE(na.out.find("\"method\":\"nelson-aalen\",\"bounds\":\"loglog\",\"confidence\":90"),
            std::string::npos);
  EXPECT_NEAR(jsonNumber(na.out, "H", na.out.find("{\"t\":131900,")), 1.09206036504, 1e-10);
}

TEST(SurvivalCommand, ATableForEachGroupAndTurnbullForIntervals) {
  const Output r = runIn(runSurvivalCommand, {dataPath("designs.csv"), "--by=group", "--format=json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"group\":\"old\",\"method\":\"kaplan-meier\""), std::string::npos);
  EXPECT_NE(r.out.find("\"group\":\"new\",\"method\":\"kaplan-meier\""), std::string::npos);
  // The text table's title says what it is.
  const Output text = runIn(runSurvivalCommand, {dataPath("automotive.csv"), "--bounds=log"});
  EXPECT_NE(text.out.find("Kaplan-Meier estimate of R, 95 % two-sided log bounds"), std::string::npos);
  EXPECT_NE(
      text.out.find("      131900         2         1          0    0.269858   0.0629975           1\n"),
      std::string::npos)
      << text.out;

  e2e::Folder folder;
  folder.write("inspected.csv", "start,end,count\n0,10,2\n10,20,3\n20,,5\n");
  const Output t = runIn(runSurvivalCommand, {(folder.path() / "inspected.csv").string(), "--format=json"});
  ASSERT_EQ(t.status, 0) << t.err;
  // Turnbull's estimate: F = 2/10 by 10, 5/10 by 20 (the grouped data's
  // empirical distribution); no bounds.
  EXPECT_NE(t.out.find("\"method\":\"turnbull\",\"bounds\":null"), std::string::npos) << t.out;
  EXPECT_NEAR(jsonNumber(t.out, "R", t.out.find("\"end\":20")), 0.5, 1e-8);
}

TEST(CompareCommand, DesignsAndDemocracyMatchThePublishedTests) {
  const Output designs = runIn(runCompareCommand, {dataPath("designs.csv"), "--by=group", "--format=json"});
  ASSERT_EQ(designs.status, 0) << designs.err;
  const std::string& d = designs.out;
  EXPECT_NEAR(jsonNumber(d, "statistic", d.find("equalParameters")), 10.6356, 5e-5);
  EXPECT_NEAR(jsonNumber(d, "p", d.find("equalParameters")), .0049, 5e-5);
  EXPECT_NEAR(jsonNumber(d, "statistic", d.find("equalShape")), 2.8631, 5e-5);
  EXPECT_NEAR(jsonNumber(d, "p", d.find("equalShape")), .0906, 5e-5);
  EXPECT_NEAR(jsonNumber(d, "minMaxDeviance"), 5.7063, 5e-5);
  EXPECT_NE(d.find("\"contoursOverlap\":true"), std::string::npos);
  // The published four decimals, to the fits' convergence.
  EXPECT_NEAR(jsonNumber(d, "shape", d.find("\"group\":\"new\"")), 1.7420, 1e-4);
  EXPECT_NEAR(jsonNumber(d, "scale", d.find("\"group\":\"new\"")), 118.2043, 1e-4);
  // The text names each test and the verdict at the confidence asked.
  const Output text = runIn(runCompareCommand, {dataPath("designs.csv"), "--by=group"});
  EXPECT_NE(text.out.find("Equal parameters (likelihood ratio)     10.6356 on 2 df, p = 0.004904\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Equal shape (likelihood ratio)          2.86308 on 1 df, p = 0.09063\n"),
            std::string::npos);
  EXPECT_NE(text.out.find("Likelihood regions at 95 %: overlap"), std::string::npos);
  const Output ninety =
      runIn(runCompareCommand, {dataPath("designs.csv"), "--by=group", "--format=json", "--confidence=90"});
  EXPECT_NE(ninety.out.find("\"contoursOverlap\":false"), std::string::npos);

  const Output democracy =
      runIn(runCompareCommand, {dataPath("democracy.csv"), "--by=group", "--format=json"});
  ASSERT_EQ(democracy.status, 0) << democracy.err;
  const size_t logRank = democracy.out.find("\"logRank\"");
  EXPECT_NEAR(jsonNumber(democracy.out, "statistic", logRank), 260.4695391, 1e-6);
  EXPECT_EQ(jsonNumber(democracy.out, "df", logRank), 1);
  // The profile of tests/stats/survival_reference.R: 253.9563, far apart.
  EXPECT_NEAR(jsonNumber(democracy.out, "minMaxDeviance"), 253.9563, 1e-4);
  EXPECT_NE(democracy.out.find("\"contoursOverlap\":false"), std::string::npos);
}

TEST(GroupCommands, BadInputIsToldClearly) {
  e2e::Folder folder;
  folder.write("nofail.csv", "value,state,group\n5,F,a\n7,S,b\n9,F,a\n");
  folder.write("one.csv", "value,state,group\n5,F,a\n7,S,a\n9,F,a\n");
  folder.write("plain.csv", "value,state\n5,F\n7,S\n");
  folder.write("unnamed.csv", "value,state,group\n5,F,a\n7,S,\n");
  const std::string dir = folder.path().string() + "/";
  const struct {
    std::string file;
    std::string err;
  } cases[] = {
      {"nofail.csv", "velmora compare: " + dir + "nofail.csv: group b has no failure\n"},
      {"one.csv",
       "velmora compare: " + dir + "one.csv: one group only (a); a comparison needs two or more\n"},
      {"unnamed.csv", "velmora compare: " + dir + "unnamed.csv row 3: no group given\n"},
      {"plain.csv", "velmora compare: " + dir +
                        "plain.csv row 1: the header names the columns value,state[,count],group or "
                        "start,end[,count],group\n"},
  };
  for (const auto& c : cases) {
    const Output r = runIn(runCompareCommand, {dir + c.file, "--by=group"});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  const std::string dat = (std::filesystem::path(VELMORA_SOURCE_DIR) / "samples" / "BEARINGS.DAT").string();
  const Output r = runIn(runAnalyzeCommand, {dat, "--by=group"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("a data file has no group column"), std::string::npos) << r.err;
  EXPECT_EQ(runIn(runCompareCommand, {dir + "one.csv"}).status, 2);
  EXPECT_EQ(runIn(runAnalyzeCommand, {dir + "nofail.csv", "--by=group"}).err,
            "velmora analyze: " + dir + "nofail.csv: group b has no failure\n");
}

// A group's record is the record of a file holding its rows alone, with the
// group's field after the file's.
TEST(AnalyzeByGroup, EachGroupIsAnalysedAsASampleOfItsOwn) {
  e2e::Folder folder;
  folder.write("lots.csv",
               "value,state,count,lot\n10,F,1,A\n20,F,2,B\n30,S,1,A\n35,F,1,B\n40,F,2,A\n50,F,1,B\n");
  folder.write("lots.A.csv", "value,state,count\n10,F,1\n30,S,1\n40,F,2\n");
  const std::string lots = (folder.path() / "lots.csv").string();
  const std::string alone = (folder.path() / "lots.A.csv").string();
  for (const char* format : {"--format=json", "--format=csv"}) {
    const Output grouped = runIn(runAnalyzeCommand, {lots, "--by=lot", format, "--dist=all"});
    ASSERT_EQ(grouped.status, 0) << grouped.err;
    const Output single = runIn(runAnalyzeCommand, {alone, "--dist=all", format});
    ASSERT_EQ(single.status, 0) << single.err;
    std::string expected = single.out;
    const bool json = std::string(format) == "--format=json";
    for (size_t at = 0; (at = expected.find(alone, at)) != std::string::npos;) {
      const std::string with = json ? lots + "\",\"group\":\"A" : lots + ",A";
      expected.replace(at, alone.size(), with);
      at += with.size();
    }
    // CSV: the header's group column after the file's.
    if (!json) expected.replace(0, 5, "file,group,");
    EXPECT_EQ(grouped.out.substr(0, expected.size()), expected);
    EXPECT_NE(grouped.out.find(json ? "\"group\":\"B\"" : ",B,"), std::string::npos);
  }
}

TEST(GroupCommands, PlotsDrawTheGroupsOnOnePage) {
  e2e::Folder folder;
  const std::string dir = (folder.path() / "plots").string();
  ASSERT_EQ(runIn(runCompareCommand, {dataPath("designs.csv"), "--by=group", "--plots=" + dir}).status, 0);
  const std::string contours = folder.read("plots/designs-weibull-contours.svg");
  EXPECT_NE(contours.find(">old</text>"), std::string::npos);
  EXPECT_NE(contours.find(">new</text>"), std::string::npos);
  // Two closed curves, the regions' edges.
  EXPECT_EQ(std::count(contours.begin(), contours.end(), 'M') >= 2, true);
  // A second run keeps the page unless told to replace it.
  EXPECT_EQ(runIn(runCompareCommand, {dataPath("designs.csv"), "--by=group", "--plots=" + dir}).status, 1);
  EXPECT_EQ(
      runIn(runCompareCommand, {dataPath("designs.csv"), "--by=group", "--plots=" + dir, "--force"}).status,
      0);

  ASSERT_EQ(runIn(runAnalyzeCommand, {dataPath("designs.csv"), "--by=group", "--plots=" + dir}).status, 0);
  const std::string groups = folder.read("plots/designs-weibull-groups.svg");
  EXPECT_NE(groups.find(">old</text>"), std::string::npos);
  EXPECT_NE(groups.find(">new</text>"), std::string::npos);
  EXPECT_FALSE(folder.read("plots/designs-old-weibull-probability.png").empty());
}

}  // namespace
}  // namespace velmora
