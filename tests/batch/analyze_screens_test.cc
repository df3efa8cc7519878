// `velmora analyze` against the interactive program: for the bundled samples
// with each distribution (and a few options), the text output is the result
// screen's lines as an interactive pass, run headless, shows them (without
// the location prompt and its warning, each line whole where the screen
// wraps it), and the JSON record holds the numbers of that screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/analyze_options.h"
#include "batch/batch_run.h"
#include "batch/file_analysis.h"
#include "platform/number_format.h"
#include "report/json_record.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

struct ScreenCase {
  const char* name;
  const char* sample;
  char dist;              // W, N or L
  const char* batchArgs;  // after the file
  const char* formKeys;   // after the distribution letter in the options form
  const char* answer;     // typed at the location prompt
};

std::string caseName(const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The interactive pass: the sample read directly (menu number plus 100), the
// options typed into the form, the location answered, and the screen shown
// at the continue prompt, up to the line before it.
std::vector<std::string> interactiveLines(const e2e::Folder& folder, const ScreenCase& c) {
  std::string keys = "<Enter> <Enter>\n101 <Enter>\n" + std::string(1, c.dist) + c.formKeys + " <F2>\n";
  if (c.dist != 'N') keys += std::string(c.answer) + " <Enter>\n";
  keys += "0 <Enter>\n0 <Enter>\n";
  const e2e::Run run = e2e::runProgram(folder, keys, "--adapter=none");
  std::vector<std::string> shown;
  for (const std::string& screen : run.screens) {
    if (screen.find("Press ENTER key to continue...") == std::string::npos) continue;
    for (const std::string& row : lines(screen)) {
      if (row.starts_with("=== screen")) continue;
      if (row.starts_with("Press ENTER key to continue...")) break;
      shown.push_back(row);
    }
  }
  while (!shown.empty() && shown.back().empty()) shown.pop_back();
  return shown;
}

class AnalyzeScreens : public testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override { folder.copySample(GetParam().sample); }
  std::string batchArgs() const {
    const ScreenCase& c = GetParam();
    return std::string("analyze ") + c.sample + " --dist=" + c.dist + " " + c.batchArgs;
  }
  e2e::Folder folder;
};

std::string withoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

TEST_P(AnalyzeScreens, TextIsTheResultScreen) {
  std::vector<std::string> shown;
  bool warning = false;
  for (const std::string& row : interactiveLines(folder, GetParam())) {
    if (row.starts_with("What, in your judgement, is the location parameter?")) continue;
    if (row.find("WARNING") != std::string::npos) warning = true;
    if (!warning) shown.push_back(row);
    if (warning && row.find("* * * * * * * * * * * * * *") != std::string::npos &&
        row.find("WARNING") == std::string::npos)
      warning = false;
  }
  ASSERT_GT(shown.size(), 3u) << "no result screen in the interactive pass";
  const auto run = runVelmora(folder, batchArgs());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // The screen's lines come before the exact fit's block (which pre-ranked
  // points do not have).
  const size_t block = run.out.find("\n\nExact maximum-likelihood fit (");
  // A line that fits the screen is its row; a longer one holds the rows the
  // screen wrapped it into, in order.
  size_t row = 0;
  for (const std::string& line : lines(run.out.substr(0, block == std::string::npos ? block : block + 1))) {
    ASSERT_LT(row, shown.size()) << line;
    if (line.size() <= 80) {
      EXPECT_EQ(line, shown[row++]);
      continue;
    }
    std::string joined;
    while (row < shown.size() && withoutBlanks(joined).size() < withoutBlanks(line).size())
      joined += shown[row++];
    EXPECT_EQ(withoutBlanks(line), withoutBlanks(joined));
  }
  EXPECT_EQ(row, shown.size());
}

// Each number of the record, in the general number form, stands on the
// interactive screen after its label.
TEST_P(AnalyzeScreens, RecordHoldsTheScreensNumbers) {
  const ScreenCase& c = GetParam();
  std::string screen;
  for (const std::string& line : interactiveLines(folder, c)) screen += line + "\n";
  AnalyzeOptions options;
  std::vector<std::string> args;
  std::istringstream words(batchArgs().substr(std::string("analyze ").size()));
  for (std::string w; words >> w;) args.push_back(w == c.sample ? (folder.path() / w).string() : w);
  ASSERT_TRUE(parseAnalyzeOptions(args, options).ok());
  const SampleRecord file = analyzeFile(options.files[0], options.request);
  ASSERT_EQ(file.analyses.size(), 1u);
  const JsonValue r = jsonRecordTree(file, file.analyses[0]);

  auto shows = [&](const std::string& label, const JsonValue& v) {
    ASSERT_TRUE(v.asNumber().has_value()) << label;
    std::string text = label + generalNumber(static_cast<float>(*v.asNumber()));
    text.pop_back();  // the number's trailing blank, lost at a line end
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  };
  EXPECT_TRUE(r["error"].isNull());
  EXPECT_EQ(r["distribution"].plainText(), distributionName(file.analyses[0].distribution));
  shows("", r["counts"]["observed"]);
  shows("observed data, ", r["counts"]["failed"]);
  shows("failed data, ", r["counts"]["suspended"]);
  const JsonValue& g = r["graph"];
  const JsonValue& m = r["maxllhd"];
  const bool preRanked = std::string(c.batchArgs).find("--pre-ranked") != std::string::npos;
  EXPECT_EQ(m.isNull(), preRanked);
  if (c.dist == 'W') {
    shows("xo= ", r["xo"]);
    shows("by GRAPH  shape= ", g["shape"]);
    shows("scale(=x.63)= ", g["scale"]);
    if (!preRanked) {
      shows("by MAXLLHD  shape= ", m["shape"]);
      shows("scale(=x.63)= ", m["scale"]);
    }
  } else if (c.dist == 'L') {
    shows("by GRAPH  (ln x-xo)mean= ", g["lnMean"]);
    shows("sig(ln x-xo)= ", g["lnSigma"]);
    if (!preRanked) shows("by MAXLLHD  (ln x-xo)mean= ", m["lnMean"]);
  } else {
    shows("by GRAPH  xmean= ", g["xmean"]);
    if (!preRanked) shows("by MAXLLHD  x.50 = xmean= ", m["xmean"]);
  }
  shows("cc= ", g["cc"]);
  shows("sigx= ", g["sigx"]);
  if (!preRanked) shows("covx= ", m["covx"]);
  const JsonValue& search = r["location_search"];
  if (c.dist == 'N') {
    EXPECT_TRUE(search.isNull());
  } else {
    // The ten rows of the table: xo, then cc in the next print zone.
    ASSERT_EQ(search.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
      std::string row = generalNumber(static_cast<float>(*search.element(k)["xo"].asNumber()));
      row.resize(14, ' ');
      row += generalNumber(static_cast<float>(*search.element(k)["cc"].asNumber()));
      while (row.back() == ' ') row.pop_back();
      EXPECT_NE(screen.find("\n" + row + "\n"), std::string::npos) << row;
    }
  }
  const JsonValue& p = r["percentile"];
  shows("[50% CR] = ", p["estimate"]);
  if (p["note"].isNull()) {
    shows("% CR] = ", p["bound"]);
  } else {
    EXPECT_NE(screen.find(p["note"].plainText()), std::string::npos);
  }
  // The exact fit sits beside the screen's; without suspended units its
  // Normal sigma is the deviation with divisor n, not n - 1.
  const JsonValue& e = r["mle"];
  EXPECT_EQ(e.isNull(), preRanked);
  if (!preRanked) {
    EXPECT_EQ(e["converged"].text(), "true");
    EXPECT_TRUE(e["logLikelihood"].asNumber().has_value());
    EXPECT_NEAR(*e["aic"].asNumber(),
                2 * (std::string(c.batchArgs).find("search") != std::string::npos ? 3 : 2) -
                    2 * *e["logLikelihood"].asNumber(),
                1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AnalyzeScreens,
    testing::Values(ScreenCase{"FiveWeibull", "FIVE.DAT", 'W', "", "", ""},
                    ScreenCase{"FiveNormal", "FIVE.DAT", 'N', "", "", ""},
                    ScreenCase{"FiveLognormal", "FIVE.DAT", 'L', "", "", ""},
                    ScreenCase{"BearingsWeibullSearched", "BEARINGS.DAT", 'W', "--xo=search", "",
                               "8.107205"},
                    ScreenCase{"BearingsNormalAt90For10", "BEARINGS.DAT", 'N',
                               "--confidence=90 --percentile=10", "<Tab>90<Tab>10", ""},
                    ScreenCase{"BearingsLognormalAt10", "BEARINGS.DAT", 'L', "--xo=10", "", "10"},
                    ScreenCase{"CensoredWeibull", "CENSORED.DAT", 'W', "--xo=0", "", "0"},
                    ScreenCase{"CensoredNormal", "CENSORED.DAT", 'N', "", "", ""},
                    ScreenCase{"CensoredLognormalExtraUnits", "CENSORED.DAT", 'L',
                               "--extra=3 --censor-value=40", "<Tab><Tab><Tab>3<Tab>40", ""},
                    ScreenCase{"MixedWeibullAt2", "MIXED.DAT", 'W', "--xo=2", "", "2"},
                    ScreenCase{"MixedNormal", "MIXED.DAT", 'N', "", "", ""},
                    ScreenCase{"MixedLognormal", "MIXED.DAT", 'L', "", "", ""},
                    ScreenCase{"StrengthWeibullRightCensored", "STRENGTH.DAT", 'W', "--right-censor=500",
                               "<Tab><Tab><Tab><Tab><Tab>500", ""},
                    ScreenCase{"StrengthNormal", "STRENGTH.DAT", 'N', "", "", ""},
                    ScreenCase{"StrengthLognormalPercentileAtCensor", "STRENGTH.DAT", 'L',
                               "--right-censor-pct=50", "<Tab><Tab><Tab><Tab><Tab><Tab>50", ""},
                    ScreenCase{"PrerankWeibull", "PRERANK.DAT", 'W', "--pre-ranked",
                               "<Tab><Tab><Tab><Tab><Tab><Tab><Tab>X", ""},
                    ScreenCase{"PrerankNormal", "PRERANK.DAT", 'N', "--pre-ranked",
                               "<Tab><Tab><Tab><Tab><Tab><Tab><Tab>X", ""},
                    ScreenCase{"PrerankLognormal", "PRERANK.DAT", 'L', "--pre-ranked",
                               "<Tab><Tab><Tab><Tab><Tab><Tab><Tab>X", ""}),
    caseName);

}  // namespace
}  // namespace velmora
