// The result screens as the user sees them, and where each analysis leads.
// Expected rows: the "screen rows" of tests/analysis/analysis_reference.py,
// the single-precision model's values in the general number form.
#include "report/analysis_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/analysis_notices.h"
#include "analysis/sample_checks.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

class WeibullScreen : public testing::Test {
 protected:
  void SetUp() override { bench.load({10, 20, 30, 40, 50}, Distribution::Weibull); }
  AnalysisBench bench;
};

TEST_F(WeibullScreen, CompleteSampleFromHeaderToPrompt) {
  EXPECT_EQ(bench.run("0<Enter> <Enter>"), AnalysisExit::ToPlots);
  EXPECT_EQ(bench.row(1), " 5  observed data,  5  failed data,  0  suspended data - Weibull");
  EXPECT_EQ(bench.row(2), " xo             cc");
  // xo, the next 14-column zone, cc.
  const char* const grid[] = {" 0             .9948749", " 1             .9938282",
                              " 2             .9925011", " 3             .9907925",
                              " 4             .988561",  " 5             .9855846",
                              " 6             .9814924", " 7             .9756116",
                              " 8             .9665254", " 9             .9502368"};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(bench.row(2 + k), grid[k - 1]);
  EXPECT_EQ(bench.row(13), "xo=  0   has cc=  .9948749");
  EXPECT_EQ(bench.row(14), "               * * * *   WARNING   * * * *");
  EXPECT_EQ(bench.row(15), "The location parameter should not be based solely on fitting data");
  EXPECT_EQ(bench.row(16), "but should be based on physical reasoning independent of the data");
  EXPECT_EQ(bench.row(17), "               * * * * * * * * * * * * * *");
  EXPECT_EQ(bench.row(18), "What, in your judgement, is the location parameter? xo=0");
  EXPECT_EQ(bench.row(19), "xo=  0 by GRAPH  shape=  1.640932   scale(=x.63)=  35.1363   cc=  .9948749");
  EXPECT_EQ(bench.row(20), "  xmean=  31.43327   sigx=  19.65538   covx=  .625305");
  EXPECT_EQ(bench.row(21), "xo=  0 by MAXLLHD  shape=  2.294673   scale(=x.63)=  33.79651");
  EXPECT_EQ(bench.row(22), "  x.53 =  xmean=  29.94005   sigx=  13.83359   covx=  .4620429");
  // Five units, the 5th percentile at 75 %: no rank and a = 0.26 < 0.3.
  EXPECT_EQ(bench.row(23), "Lack data to interpolate x.05[75% CR] x.05[50% CR] =  9.262467");
  EXPECT_EQ(bench.row(24), "Press ENTER key to continue...");

  const FitResults& fit = bench.state.fit;
  EXPECT_EQ(fit.xo, 0.0f);
  EXPECT_NEAR(fit.shape, 2.29467297, 2e-6);
  EXPECT_NEAR(fit.scale, 33.7965126, 2e-5);
  EXPECT_NEAR(fit.xmean, 29.9400463, 2e-5);
  EXPECT_NEAR(fit.sigx, 13.8335857, 2e-5);
  EXPECT_EQ(fit.percentileBound, 0.0f);
  // The failure points on Weibull paper.
  EXPECT_NEAR(bench.state.sample.plotX[0], std::log(10.0), 1e-6);
  EXPECT_NEAR(bench.state.sample.plotY[4], std::log(-std::log(1 - 0.87037)), 1e-5);
}

TEST_F(WeibullScreen, WarningIsBrightWhiteFromColumn16) {
  bench.run("0<Enter> <Enter>");
  const TextScreen& text = bench.tm.machine.text;
  EXPECT_EQ(text.cell(14, 15).attr, 7);
  EXPECT_EQ(text.cell(14, 16).attr, 15);
  EXPECT_EQ(text.cell(15, 1).attr, 15);
  EXPECT_EQ(text.cell(17, 20).attr, 15);
  EXPECT_EQ(text.cell(18, 1).attr, 7);  // the prompt is white again
}

struct ReplyCase {
  const char* name;
  const char* keys;
  AnalysisExit exit;
};

class ContinueReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(ContinueReply, LeadsOnOrBackToTheMenu) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Weibull);
  EXPECT_EQ(bench.run(GetParam().keys), GetParam().exit);
  EXPECT_EQ(bench.tm.frontend.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Replies, ContinueReply,
                         testing::Values(ReplyCase{"Empty", "<Enter> <Enter>", AnalysisExit::ToPlots},
                                         ReplyCase{"Zero", "0<Enter> 0<Enter>", AnalysisExit::ToMenu},
                                         ReplyCase{"DoubleZero", "0<Enter> 00<Enter>",
                                                   AnalysisExit::ToPlots},
                                         ReplyCase{"Text", "0<Enter> no<Enter>", AnalysisExit::ToPlots}),
                         [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST_F(WeibullScreen, TextAtTheLocationPromptIsRedone) {
  EXPECT_EQ(bench.run("abc<Enter> 0<Enter> <Enter>"), AnalysisExit::ToPlots);
  // The two extra lines scroll the screen; find them by their text.
  const int redo = bench.findRow("Redo from start");
  ASSERT_GT(redo, 1);
  EXPECT_EQ(bench.row(redo - 1), "What, in your judgement, is the location parameter? xo=abc");
  EXPECT_EQ(bench.row(redo + 1), "What, in your judgement, is the location parameter? xo=0");
  expectFragments(bench.row(redo + 2), {"xo=  0 by GRAPH"});
  EXPECT_EQ(bench.state.fit.xo, 0.0f);
}

struct LocationCase {
  const char* name;
  const char* reply;
  float xo;
};

class LocationReply : public testing::TestWithParam<LocationCase> {};

TEST_P(LocationReply, OutOfRangeBecomesZero) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Weibull);
  bench.run(std::string(GetParam().reply) + "<Enter> <Enter>");
  EXPECT_EQ(bench.state.fit.xo, GetParam().xo);
  expectFragments(bench.row(19), {"xo= " + generalNumber(GetParam().xo) + "by GRAPH"});
}

INSTANTIATE_TEST_SUITE_P(Replies, LocationReply,
                         testing::Values(LocationCase{"Empty", "", 0.0f}, LocationCase{"Inside", "5", 5.0f},
                                         LocationCase{"JustBelowLimit", "9.9999", 9.9999f},
                                         LocationCase{"AboveLimit", "9.99995", 0.0f},
                                         LocationCase{"AtSmallest", "10", 0.0f},
                                         LocationCase{"Negative", "-1", 0.0f}),
                         [](const testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

TEST_F(WeibullScreen, AutoPrintPrintsTheScreenInsteadOfThePrompt) {
  bench.state.options.autoPrint = AutoPrint::Screens;
  EXPECT_EQ(bench.run("0<Enter>"), AnalysisExit::ToPlots);
  EXPECT_EQ(bench.tm.printer.screenCopies, 1);
  EXPECT_EQ(bench.findRow("Press ENTER"), 0);
  expectFragments(bench.row(23), {"Lack data to interpolate"});
}

TEST(WeibullScreenCensored, SuspensionCountsInTheHeader) {
  AnalysisBench bench;
  bench.load({10, -15, 20, 30}, Distribution::Weibull);
  bench.run("0<Enter> <Enter>");
  EXPECT_EQ(bench.row(1), " 4  observed data,  3  failed data,  1  suspended data - Weibull");
  EXPECT_EQ(bench.row(19), "xo=  0 by GRAPH  shape=  1.925259   scale(=x.63)=  25.07498   cc=  .9993988");
  EXPECT_EQ(bench.row(21), "xo=  0 by MAXLLHD  shape=  3.008523   scale(=x.63)=  23.61767");
}

TEST(WeibullScreenPreRanked, OnlyTheGraphLines) {
  // The Benard positions of 10, 20, 30, 40, 50; N = 0.7 / 0.12963 - 0.4 = 5.
  AnalysisBench bench;
  bench.loadPreRanked({{10, 0.129630f}, {20, 0.314815f}, {30, 0.5f}, {40, 0.685185f}, {50, 0.870370f}}, 5,
                      Distribution::Weibull);
  EXPECT_EQ(bench.run("0<Enter> <Enter>"), AnalysisExit::ToPlots);
  expectFragments(bench.row(19), {"xo=  0 by GRAPH  shape=  1.6409"});
  expectFragments(bench.row(20), {"  xmean=  31.43"});
  expectFragments(bench.row(21), {"Lack data to interpolate"});
  EXPECT_EQ(bench.row(22), "Press ENTER key to continue...");
  EXPECT_EQ(bench.findRow("xo=  0 by MAXLLHD"), 0);
  EXPECT_NEAR(bench.state.fit.shape, 1.6409316, 2e-4);
  EXPECT_NEAR(bench.state.fit.scale, 35.1363015, 2e-3);
}

TEST(NormalScreen, CompleteSampleMedianAtFiftyPercent) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Normal);
  bench.state.options.percentile = 50;
  bench.state.options.percentileLabel = " x.50";
  bench.state.options.confidencePct = 50;
  EXPECT_EQ(bench.run("<Enter>"), AnalysisExit::ToPlots);
  EXPECT_EQ(bench.row(1), " 5  observed data,  5  failed data,  0  suspended data - Normal");
  EXPECT_EQ(bench.row(2), "");
  EXPECT_EQ(bench.row(3), "by GRAPH  xmean=  30  sigx=  18.19297  covx=  .6064322  cc=  .9982193");
  EXPECT_EQ(bench.row(4), "by MAXLLHD  x.50 = xmean=  30   sigx=  15.81139   covx=  .5270463");
  // The bound lies a hair below the estimate: 29.9988 against 30.
  EXPECT_EQ(bench.row(5), " x.50[50% CR] =  29.9988     x.50[50% CR] =  30");
  EXPECT_EQ(bench.row(6), "");
  EXPECT_EQ(bench.row(7), "Press ENTER key to continue...");
  EXPECT_NEAR(bench.state.fit.percentileBound, 29.9987965, 4e-6);
}

TEST(NormalScreen, CensoredSampleStaysAtPositiveSigma) {
  AnalysisBench bench;
  bench.load({10, -15, 20, 30}, Distribution::Normal);
  bench.run("<Enter>");
  // Unguarded, the iteration would end at xmean 17.136, sigx -8.999.
  EXPECT_EQ(bench.row(3), "by GRAPH  xmean=  21.4332  sigx=  11.61053  covx=  .5417076  cc=  .9995933");
  EXPECT_EQ(bench.row(4), "by MAXLLHD  x.50 = xmean=  21.0024   sigx=  7.851788   covx=  .373852");
  EXPECT_NEAR(bench.state.fit.xmean, 21.0023975, 1e-5);
  EXPECT_NEAR(bench.state.fit.sigx, 7.85178757, 1e-5);
}

TEST(NormalScreen, AutoPrintAfterTheEmptyLine) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Normal);
  bench.state.options.autoPrint = AutoPrint::ScreensAndGraphs;
  EXPECT_EQ(bench.run(""), AnalysisExit::ToPlots);
  EXPECT_EQ(bench.tm.printer.screenCopies, 1);
  EXPECT_EQ(bench.tm.machine.text.cursorRow(), 7);
}

TEST(NormalScreen, PreRankedSkipsMaxLikelihood) {
  AnalysisBench bench;
  bench.loadPreRanked({{5, 0.1f}, {7, 0.3f}, {9, 0.5f}}, 7, Distribution::Normal);
  EXPECT_EQ(bench.run("<Enter>"), AnalysisExit::ToPlots);
  EXPECT_EQ(bench.row(1), " 7  observed data,  3  failed data,  4  suspended data - Normal");
  expectFragments(bench.row(3), {"by GRAPH  xmean="});
  EXPECT_EQ(bench.findRow("by MAXLLHD"), 0);
  expectFragments(bench.row(4), {" x.05"});
}

TEST(LognormalScreen, CompleteSample) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Lognormal);
  EXPECT_EQ(bench.run("0<Enter> 0<Enter>"), AnalysisExit::ToMenu);
  EXPECT_EQ(bench.row(1), " 5  observed data,  5  failed data,  0  suspended data - Lognormal");
  EXPECT_EQ(bench.row(2), " xo             cc");
  expectFragments(bench.row(13), {"xo= ", "  has cc= "});
  EXPECT_EQ(bench.row(14), "               * * * *   WARNING   * * * *");
  EXPECT_EQ(bench.row(19), "xo=  0 by GRAPH  (ln x-xo)mean=  3.260083   sig(ln x-xo)=  .714139");
  EXPECT_EQ(bench.row(20), "  xmean=  33.61864  sigx=  27.42098   covx=  .8156482   cc=  .9748837");
  EXPECT_EQ(bench.row(21), "xo=  0 by MAXLLHD  (ln x-xo)mean=  3.260083   sig(ln x-xo)=  .63551");
  EXPECT_EQ(bench.row(22), "  x.62 = xmean=  31.88131  sigx=  22.48963   covx=  .7054173");
  EXPECT_EQ(bench.row(23), "Lack data to interpolate x.05[75% CR] x.05[50% CR] =  9.159234");
  // No empty line before the prompt.
  EXPECT_EQ(bench.row(24), "Press ENTER key to continue...0");
  EXPECT_NEAR(bench.state.fit.lnMean, 3.26008344, 4e-7);
  EXPECT_NEAR(bench.state.fit.lnSigma, 0.635509968, 2e-7);
  EXPECT_NEAR(bench.state.sample.plotX[2], std::log(30.0), 1e-6);
}

TEST(LognormalScreen, CensoredSampleStaysAtPositiveSigma) {
  AnalysisBench bench;
  bench.load({10, -15, 20, 30}, Distribution::Lognormal);
  bench.run("0<Enter> <Enter>");
  expectFragments(bench.row(21), {"xo=  0 by MAXLLHD  (ln x-xo)mean=  2.967", "  sig(ln x-xo)=  .438"});
  EXPECT_GT(bench.state.fit.lnSigma, 0);
}

TEST(PercentileScreen, RankNNeedsALargerSampleButShowsTheEstimate) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Normal);
  bench.state.options.percentile = 99;
  bench.state.options.percentileLabel = " x.99";
  bench.run("<Enter>");
  // 30 + sqrt(250) x 2.326348 = 66.7828.
  expectFragments(bench.row(5), {"Larger sample needed to bound x.99[75% CR] x.99[50% CR] =  66.78"});
  EXPECT_EQ(bench.state.fit.percentileBound, 0.0f);
}

// A number carries its blanks: the text around it needs none of its own.
TEST(ReportLines, NumbersCarryTheirBlanks) {
  TestMachine tm;
  printLines(tm.machine.text,
             {ResultLine().text("convergence failure at").number(1000).text("iterations")});
  std::string row = tm.machine.text.rowText(1);
  row.erase(row.find_last_not_of(' ') + 1);
  EXPECT_EQ(row, "convergence failure at 1000 iterations");
  EXPECT_EQ(tm.machine.text.cursorRow(), 2) << "the line is ended";
}

// ---------------------------------------------------------------------------
// Samples that no fit can take: a notice, and the file menu after a key.

struct AbandonCase {
  const char* name;
  std::vector<float> values;
  Distribution distribution;
  float rightCensor, rightCensorFrac;
  const char* keys;  // up to the key that the notice waits for
  std::string_view notice;
};

class AbandonedAnalysis : public testing::TestWithParam<AbandonCase> {};

TEST_P(AbandonedAnalysis, NoticeThenMenu) {
  const AbandonCase& c = GetParam();
  AnalysisBench bench;
  bench.state.options.rightCensor = c.rightCensor;
  bench.state.options.rightCensorFrac = c.rightCensorFrac;
  bench.load(c.values, c.distribution);
  EXPECT_EQ(bench.run(c.keys), AnalysisExit::ToMenu);
  EXPECT_EQ(bench.tm.frontend.remaining(), 0u);
  const int at = bench.findRow(std::string(c.notice));
  ASSERT_GT(at, 0) << bench.screen();
  EXPECT_EQ(bench.row(at), c.notice);
  EXPECT_EQ(bench.row(at + 1), "Press any key to return to the file menu...");
  expectNoNonFinite(bench.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AbandonedAnalysis,
    testing::Values(
        AbandonCase{"Empty", {}, Distribution::Weibull, 0, 1, "x", notice::kEmptySample},
        AbandonCase{
            "AllSuspended", {-10, -20, -30}, Distribution::Weibull, 0, 1, "x", notice::kAllSuspended},
        AbandonCase{
            "AllSuspendedNormal", {-10, -20}, Distribution::Normal, 0, 1, "x", notice::kAllSuspended},
        // 0.7 / 3.4 = 0.206 > 0.1: the first failure is past the percentile.
        AbandonCase{"FirstFailurePastRightCensorFraction",
                    {10, 20, 30},
                    Distribution::Normal,
                    0,
                    0.1f,
                    "x",
                    notice::kNoFailurePoint},
        AbandonCase{"FirstFailureAfterSuspensionsPastFraction",
                    {-5, -6, 10, 20},
                    Distribution::Weibull,
                    0,
                    0.2f,
                    "x",
                    notice::kNoFailurePoint},
        AbandonCase{"EveryValueAboveRightCensor",
                    {10, 20, 30},
                    Distribution::Lognormal,
                    5,
                    1,
                    "x",
                    notice::kNoFailureBelowCensor},
        AbandonCase{"OneFailure", {10, -20}, Distribution::Weibull, 0, 1, "x", notice::kOneFailure},
        AbandonCase{"OneFailureNormal", {10}, Distribution::Normal, 0, 1, "x", notice::kOneFailure},
        AbandonCase{"EqualFailures", {7, 7, 7}, Distribution::Normal, 0, 1, "x", notice::kEqualFailures},
        AbandonCase{"EqualFailuresWithSuspension",
                    {7, -9, 7},
                    Distribution::Weibull,
                    0,
                    1,
                    "x",
                    notice::kEqualFailures},
        AbandonCase{"FailureAtZeroWeibull",
                    {0, 10, 20},
                    Distribution::Weibull,
                    0,
                    1,
                    "x",
                    notice::kValueNotPositive},
        AbandonCase{"FailureAtZeroLognormal",
                    {0, 10, 20},
                    Distribution::Lognormal,
                    0,
                    1,
                    "x",
                    notice::kValueNotPositive},
        // Every step of the grid: a line that the single sums cannot resolve.
        AbandonCase{"TooCloseForAnyLocation",
                    {1000000.0f, 1000000.0625f},
                    Distribution::Weibull,
                    0,
                    1,
                    "x",
                    notice::kNoPositiveCc},
        AbandonCase{"TooCloseForAnyLocationLognormal",
                    {1000000.0f, 1000000.0625f},
                    Distribution::Lognormal,
                    0,
                    1,
                    "x",
                    notice::kNoPositiveCc},
        AbandonCase{"TooCloseForTheNormalLine",
                    {1000000.0f, 1000000.0625f},
                    Distribution::Normal,
                    0,
                    1,
                    "x",
                    notice::kNoLine}),
    [](const testing::TestParamInfo<AbandonCase>& info) { return info.param.name; });

TEST(AbandonedAnalysis, WeibullScaleBeyondTheSingleRange) {
  // Failures at 1 and 1E+30 among 22 units: F = 0.031 and 0.076, shape
  // 0.0133, and the line reaches y = 0 only near ln x = 260 (e^260).
  std::vector<float> values = {1, 1e30f};
  values.insert(values.end(), 20, -2e30f);
  AnalysisBench bench;
  bench.load(values, Distribution::Weibull);
  EXPECT_EQ(bench.run("0<Enter> x"), AnalysisExit::ToMenu);
  EXPECT_GT(bench.findRow(std::string(notice::kScaleOutOfRange)), 0) << bench.screen();
  expectNoNonFinite(bench.screen());
}

TEST(AbandonedAnalysis, ZeroFailureOnNormalIsAValue) {
  AnalysisBench bench;
  bench.load({0, 10, 20}, Distribution::Normal);
  EXPECT_EQ(bench.run("<Enter>"), AnalysisExit::ToPlots);
}

TEST(AbandonedAnalysis, UndefinedCcRowsOfTheGrid) {
  AnalysisBench bench;
  bench.load({1000000.0f, 1000000.0625f}, Distribution::Weibull);
  bench.run("x");
  expectFragments(bench.row(3), {" 0", "             undefined"});
  EXPECT_EQ(bench.row(13), notice::kNoPositiveCc);
}

TEST(AbandonedAnalysis, AutoPrintPrintsTheNoticeScreenAndWaits) {
  AnalysisBench bench;
  bench.state.options.autoPrint = AutoPrint::Screens;
  bench.load({-10, -20}, Distribution::Weibull);
  EXPECT_EQ(bench.run("x"), AnalysisExit::ToMenu);
  EXPECT_EQ(bench.tm.printer.screenCopies, 1);
}

struct PreRankedCase {
  const char* name;
  std::vector<std::pair<float, float>> points;
  Distribution distribution;
  std::string_view notice;
};

class AbandonedPreRanked : public testing::TestWithParam<PreRankedCase> {};

TEST_P(AbandonedPreRanked, NoticeThenMenu) {
  const PreRankedCase& c = GetParam();
  AnalysisBench bench;
  bench.loadPreRanked(c.points, 5, c.distribution);
  EXPECT_EQ(bench.run("x"), AnalysisExit::ToMenu);
  EXPECT_EQ(bench.row(2), c.notice);
}

INSTANTIATE_TEST_SUITE_P(
    Points, AbandonedPreRanked,
    testing::Values(
        PreRankedCase{"NoPoint", {}, Distribution::Weibull, notice::kNoPoint},
        PreRankedCase{"OnePoint", {{10, 0.13f}}, Distribution::Normal, notice::kOneFailure},
        PreRankedCase{
            "Descending", {{20, 0.13f}, {10, 0.31f}}, Distribution::Weibull, notice::kPointsNotAscending},
        PreRankedCase{
            "FractionZero", {{10, 0}, {20, 0.31f}}, Distribution::Normal, notice::kFractionOutOfRange},
        PreRankedCase{"FractionAboveOne",
                      {{10, 0.5f}, {20, 1.5f}},
                      Distribution::Lognormal,
                      notice::kFractionOutOfRange},
        PreRankedCase{"FractionOneOnWeibull",
                      {{10, 0.5f}, {20, 1}},
                      Distribution::Weibull,
                      notice::kFractionOneOnWeibull}),
    [](const testing::TestParamInfo<PreRankedCase>& info) { return info.param.name; });

TEST(AbandonedPreRanked, FractionOneIsAPointOnNormalPaper) {
  AnalysisBench bench;
  bench.loadPreRanked({{10, 0.5f}, {20, 1}}, 1, Distribution::Normal);
  EXPECT_EQ(bench.run("<Enter>"), AnalysisExit::ToPlots);
  expectNoNonFinite(bench.screen());
}

// ---------------------------------------------------------------------------
// Fits that go on with a notice.

TEST(GoesOnWithNotice, ShapeTooSmallForTheMoments) {
  // Thirty decades: GRAPH shape 0.0341, G(1 + 2/0.0341) = G(59.6) overflows;
  // the MAXLLHD shape is small too. The GRAPH line is long enough that its
  // cc goes to the next line.
  AnalysisBench bench;
  bench.load({1, 1e10f, 1e20f, 1e30f}, Distribution::Weibull);
  EXPECT_EQ(bench.run("0<Enter> <Enter>"), AnalysisExit::ToPlots);
  // The extra line scrolls the screen by one row.
  const int graph = bench.findRow("xo=  0 by GRAPH  shape=  3.41367");
  ASSERT_GT(graph, 0) << bench.screen();
  expectFragments(bench.row(graph + 1), {" .99"});
  EXPECT_EQ(bench.row(graph + 2), notice::kWeibullShapeSmall);
  expectFragments(bench.row(graph + 3), {"xo=  0 by MAXLLHD  shape= "});
  EXPECT_EQ(bench.row(graph + 4), notice::kWeibullShapeSmall);
  expectFragments(bench.row(graph + 5), {"Lack data to interpolate"});
  EXPECT_EQ(bench.row(graph + 6), "Press ENTER key to continue...");
  expectNoNonFinite(bench.screen());
}

TEST(GoesOnWithNotice, SuspensionFarAboveBreaksTheNormalMaxLikelihood) {
  AnalysisBench bench;
  bench.load({10, 11, 12, -1000}, Distribution::Normal);
  EXPECT_EQ(bench.run("<Enter>"), AnalysisExit::ToPlots);
  EXPECT_EQ(bench.row(4), notice::kMaxLikelihoodFailed);
  EXPECT_EQ(bench.findRow("by MAXLLHD"), 0);
  // The GRAPH values stay the final ones.
  EXPECT_NEAR(bench.state.fit.xmean, 11.51526, 1e-3);
  EXPECT_NEAR(bench.state.fit.sigx, 1.54858, 1e-3);
  expectNoNonFinite(bench.screen());
}

TEST(GoesOnWithNotice, SuspensionFarAboveBreaksTheLognormalMaxLikelihood) {
  AnalysisBench bench;
  bench.load({10, 11, 12, -1000}, Distribution::Lognormal);
  EXPECT_EQ(bench.run("0<Enter> <Enter>"), AnalysisExit::ToPlots);
  EXPECT_EQ(bench.row(21), notice::kMaxLikelihoodFailed);
  expectNoNonFinite(bench.screen());
}

}  // namespace
}  // namespace velmora
