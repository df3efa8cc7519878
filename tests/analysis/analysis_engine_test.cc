// The analysis record without a screen, its two steps, and its screen lines
// printed off the screen. Expected fit values: the single-precision model of
// tests/analysis/analysis_reference.py (the same cases as the result screen
// tests); plot points from Python's statistics.NormalDist and math.log.
#include "analysis/analysis_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/analysis_notices.h"
#include "analysis/sample_checks.h"
#include "platform/cp437.h"
#include "platform/text_screen.h"
#include "report/result_lines.h"

namespace velmora {
namespace {

AnalysisResult analysed(AnalysisBench& bench, float xo = 0) {
  return analyseSample(bench.state.sample, bench.state.options, xo);
}

TEST(AnalysisRecord, WeibullCompleteSample) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Weibull);
  const AnalysisResult r = analysed(bench);
  ASSERT_TRUE(r.complete());
  EXPECT_EQ(r.observed, 5.0f);
  EXPECT_EQ(r.failed, 5.0f);
  ASSERT_TRUE(r.location);
  EXPECT_FLOAT_EQ(r.location->xo[9], 9.0f);
  EXPECT_NEAR(*r.location->cc[9], 0.950236797, 2e-7);
  EXPECT_EQ(r.location->bestK, 1);
  EXPECT_EQ(r.location->suggestion, 0.0f);
  EXPECT_NEAR(*r.location->suggestionCc, 0.994874895, 2e-7);

  const GraphFit& graph = *r.graph;
  EXPECT_NEAR(graph.shape, 1.640932, 2e-6);
  EXPECT_NEAR(graph.scale, 35.1363, 5e-5);
  EXPECT_NEAR(graph.cc, 0.9948749, 2e-7);
  ASSERT_TRUE(graph.moments);
  EXPECT_NEAR(graph.moments->xmean, 31.43327, 5e-5);
  EXPECT_NEAR(graph.moments->sigx, 19.65538, 5e-5);
  EXPECT_NEAR(*graph.moments->covx, 0.625305, 2e-6);

  const MaxLikelihoodFit& mle = r.maxllhd;
  EXPECT_EQ(mle.status, MaxLikelihoodStatus::Iterated);
  EXPECT_TRUE(mle.converged);
  EXPECT_GT(mle.passes, 1);
  EXPECT_NEAR(mle.shape, 2.294673, 2e-6);
  EXPECT_NEAR(mle.scale, 33.79651, 5e-5);
  ASSERT_TRUE(mle.moments);
  EXPECT_NEAR(mle.moments->xmean, 29.94005, 5e-5);
  // "x.53 =": F at the mean.
  EXPECT_NEAR(mle.moments->meanFraction, 0.53, 0.005);
  EXPECT_EQ(&r.finalFit(), &r.maxllhd);

  // Five units, the 5th percentile at 75 %: no rank to bound it.
  EXPECT_EQ(r.percentile->kind, BoundKind::LackData);
  EXPECT_EQ(percentileNote(*r.percentile), "Lack data to interpolate");
  EXPECT_NEAR(r.percentile->estimate, 9.262467, 2e-5);
  EXPECT_EQ(r.percentile->bound, 0.0f);
}

TEST(AnalysisRecord, LocationTakenAsThePromptTakesIt) {
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, Distribution::Weibull);
  EXPECT_EQ(analysed(bench, 5).xo, 5.0f);
  EXPECT_EQ(analysed(bench, 9.99995f).xo, 0.0f);  // above 0.99999 x1
  EXPECT_EQ(analysed(bench, -1).xo, 0.0f);
  EXPECT_EQ(acceptedLocation(9.9999f, 10), 9.9999f);
  EXPECT_EQ(acceptedLocation(10, 10), 0.0f);
  bench.state.options.distribution = Distribution::Normal;
  EXPECT_EQ(analysed(bench, 5).xo, 0.0f);  // Normal has no location
}

TEST(AnalysisRecord, TwoStepsGiveWhatOneGives) {
  AnalysisBench bench;
  bench.load({17.88f, 28.92f, 33.00f, 41.52f, 42.12f, -45.60f, 48.48f, 51.84f}, Distribution::Lognormal);
  AnalysisResult stepwise = startAnalysis(bench.state.sample, bench.state.options);
  ASSERT_TRUE(stepwise.asksLocation());
  EXPECT_FALSE(stepwise.graph);
  fitAtLocation(stepwise, bench.state.sample, bench.state.options, 8);
  const AnalysisResult whole = analysed(bench, 8);
  ASSERT_TRUE(stepwise.complete());
  EXPECT_EQ(stepwise.graph->lnMean, whole.graph->lnMean);
  EXPECT_EQ(stepwise.maxllhd.lnSigma, whole.maxllhd.lnSigma);
  EXPECT_EQ(stepwise.percentile->estimate, whole.percentile->estimate);
  // Each phase on its own gives the same again.
  const GraphOutcome graph = fitGraph(bench.state.sample, Distribution::Lognormal, 8);
  ASSERT_TRUE(graph.fit);
  EXPECT_EQ(graph.fit->lnSigma, whole.graph->lnSigma);
  const MaxLikelihoodFit mle = fitMaxLikelihood(bench.state.sample, Distribution::Lognormal, *graph.fit);
  EXPECT_EQ(mle.lnMean, whole.maxllhd.lnMean);
  EXPECT_EQ(
      estimatePercentile(bench.state.sample, bench.state.options, Distribution::Lognormal, mle).estimate,
      whole.percentile->estimate);
}

// At a location the search has summed, GRAPH takes the search's sums, at
// any other the ordinates the search took: the same record as a GRAPH fit of
// its own at every step, the suggestion and locations typed at the prompt.
TEST(AnalysisRecord, GraphAtSearchedLocationsAsOnItsOwn) {
  for (Distribution code : {Distribution::Weibull, Distribution::Lognormal}) {
    AnalysisBench bench;
    bench.load({17.88f, 28.92f, 33.00f, 41.52f, -42.12f, 45.60f, 48.48f, 51.84f, 68.64f}, code);
    const AnalysisResult searched = startAnalysis(bench.state.sample, bench.state.options);
    ASSERT_TRUE(searched.asksLocation());
    std::vector<float> locations(searched.location->xo.begin(), searched.location->xo.end());
    locations.push_back(searched.location->suggestion);
    locations.insert(locations.end(), {0.37f, 9.99f, 17.0f});
    for (float xo : locations) {
      AnalysisResult r = searched;
      fitAtLocation(r, bench.state.sample, bench.state.options, xo);
      const GraphOutcome own = fitGraph(bench.state.sample, code, xo);
      ASSERT_TRUE(r.graph && own.fit) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->cc, own.fit->cc) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->sums.Sx, own.fit->sums.Sx) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->sums.Sxy, own.fit->sums.Sxy) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->sums.Sxx, own.fit->sums.Sxx) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->sums.Sy, own.fit->sums.Sy) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->sums.Syy, own.fit->sums.Syy) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->shape, own.fit->shape) << distributionName(code) << " " << xo;
      EXPECT_EQ(r.graph->lnSigma, own.fit->lnSigma) << distributionName(code) << " " << xo;
    }
  }
}

// Where an analysis stops, and what the record holds by then.
struct StopCase {
  const char* name;
  std::vector<float> values;
  Distribution distribution;
  std::string_view stop;
  AnalysisPhase phase;
  bool searched;  // the location table exists
  bool asks;      // the prompt stands before the stop
};

class AnalysisStops : public testing::TestWithParam<StopCase> {};

TEST_P(AnalysisStops, NoticePhaseAndWhatCameBefore) {
  const StopCase& c = GetParam();
  AnalysisBench bench;
  bench.load(c.values, c.distribution);
  const AnalysisResult r = analysed(bench);
  EXPECT_EQ(r.stop, c.stop);
  EXPECT_EQ(r.stopPhase, c.phase);
  EXPECT_EQ(r.location.has_value(), c.searched);
  EXPECT_EQ(r.asksLocation(), c.asks);
  EXPECT_FALSE(r.graph);
  EXPECT_FALSE(r.percentile);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(r.finalFit().shape, 0.0f);
  EXPECT_FALSE(r.finalFit().moments);
}

std::vector<float> scaleBeyondRange() {
  std::vector<float> values = {1, 1e30f};
  values.insert(values.end(), 20, -2e30f);
  return values;
}

INSTANTIATE_TEST_SUITE_P(Samples, AnalysisStops,
                         testing::Values(StopCase{"AllSuspended",
                                                  {-10, -20},
                                                  Distribution::Weibull,
                                                  notice::kAllSuspended,
                                                  AnalysisPhase::SampleChecks,
                                                  false,
                                                  false},
                                         StopCase{"OneFailureNormal",
                                                  {10},
                                                  Distribution::Normal,
                                                  notice::kOneFailure,
                                                  AnalysisPhase::SampleChecks,
                                                  false,
                                                  false},
                                         StopCase{"NoPositiveCc",
                                                  {1000000.0f, 1000000.0625f},
                                                  Distribution::Lognormal,
                                                  notice::kNoPositiveCc,
                                                  AnalysisPhase::LocationSearch,
                                                  true,
                                                  false},
                                         StopCase{"NoNormalLine",
                                                  {1000000.0f, 1000000.0625f},
                                                  Distribution::Normal,
                                                  notice::kNoLine,
                                                  AnalysisPhase::GraphFit,
                                                  false,
                                                  false},
                                         StopCase{"WeibullScaleBeyondRange", scaleBeyondRange(),
                                                  Distribution::Weibull, notice::kScaleOutOfRange,
                                                  AnalysisPhase::GraphFit, true, true}),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// The MAXLLHD outcomes and the fit that the percentile line and the plots
// take from each.
TEST(AnalysisRecord, MaxLikelihoodOutcomesAndTheFinalFit) {
  AnalysisBench complete;
  complete.load({10, 20, 30, 40, 50}, Distribution::Normal);
  const AnalysisResult closed = analysed(complete);
  EXPECT_EQ(closed.maxllhd.status, MaxLikelihoodStatus::ClosedForm);
  EXPECT_NEAR(closed.maxllhd.moments->sigx, std::sqrt(250.0), 2e-5);  // sample deviation
  EXPECT_EQ(plotFitResults(closed).sigx, closed.maxllhd.moments->sigx);

  AnalysisBench censored;
  censored.load({10, -15, 20, 30}, Distribution::Normal);
  const AnalysisResult iterated = analysed(censored);
  EXPECT_EQ(iterated.maxllhd.status, MaxLikelihoodStatus::Iterated);
  EXPECT_NEAR(iterated.maxllhd.moments->xmean, 21.0024, 1e-4);

  AnalysisBench broken;
  broken.load({10, 11, 12, -1000}, Distribution::Normal);
  const AnalysisResult failed = analysed(broken);
  EXPECT_EQ(failed.maxllhd.status, MaxLikelihoodStatus::Failed);
  EXPECT_EQ(&failed.finalFit(), &*failed.graph);
  EXPECT_EQ(plotFitResults(failed).xmean, failed.graph->moments->xmean);

  AnalysisBench ranked;
  ranked.loadPreRanked({{10, 0.129630f}, {20, 0.314815f}, {30, 0.5f}, {40, 0.685185f}, {50, 0.870370f}}, 5,
                       Distribution::Weibull);
  const AnalysisResult graphOnly = analysed(ranked);
  EXPECT_EQ(graphOnly.maxllhd.status, MaxLikelihoodStatus::NotRun);
  EXPECT_EQ(plotFitResults(graphOnly).shape, graphOnly.graph->shape);

  // The MAXLLHD fit stands even where its moments leave the single range:
  // the plots then get no mean and spread.
  AnalysisBench decades;
  decades.load({1, 1e10f, 1e20f, 1e30f}, Distribution::Weibull);
  const AnalysisResult noMoments = analysed(decades);
  ASSERT_TRUE(noMoments.maxllhd.fitted());
  EXPECT_FALSE(noMoments.maxllhd.moments);
  EXPECT_EQ(noMoments.maxllhd.momentsNote, notice::kWeibullShapeSmall);
  const FitResults fit = plotFitResults(noMoments);
  EXPECT_EQ(fit.shape, noMoments.maxllhd.shape);
  EXPECT_EQ(fit.xmean, 0.0f);
  EXPECT_EQ(fit.sigx, 0.0f);
}

struct PlotPointCase {
  const char* name;
  Distribution distribution;
  std::vector<double> x, y;
};

class PlotPoints : public testing::TestWithParam<PlotPointCase> {};

TEST_P(PlotPoints, FailuresOnTheDistributionsPaper) {
  const PlotPointCase& c = GetParam();
  AnalysisBench bench;
  bench.load({10, 20, 30, 40, 50}, c.distribution);
  bench.state.sample.plotX.clear();
  bench.state.sample.plotY.clear();
  fillPlotPoints(bench.state.sample, c.distribution, 5);
  ASSERT_EQ(bench.state.sample.plotX.size(), 100u);
  ASSERT_EQ(bench.state.sample.plotY.size(), 100u);
  for (std::size_t j = 0; j < c.x.size(); ++j) {
    EXPECT_NEAR(bench.state.sample.plotX[j], c.x[j], 2e-6 * (1 + std::fabs(c.x[j]))) << j;
    EXPECT_NEAR(bench.state.sample.plotY[j], c.y[j], 1e-5) << j;
  }
}

// Fractions (i - 0.3) / 5.4; on the log scales the location 5 is taken off.
const std::vector<double> kLogs = {1.6094379124, 2.7080502011, 3.2188758249, 3.5553480615, 3.8066624898};
const std::vector<double> kNormalY = {-1.1281436453, -0.4822482148, 0.0, 0.4822482148, 1.1281436453};

INSTANTIATE_TEST_SUITE_P(
    Distributions, PlotPoints,
    testing::Values(PlotPointCase{"Normal", Distribution::Normal, {10, 20, 30, 40, 50}, kNormalY},
                    PlotPointCase{"Lognormal", Distribution::Lognormal, kLogs, kNormalY},
                    PlotPointCase{
                        "Weibull",
                        Distribution::Weibull,
                        kLogs,
                        {-1.9744586944, -0.9726861412, -0.3665129206, 0.1447673963, 0.7144554863}}),
    [](const testing::TestParamInfo<PlotPointCase>& info) { return info.param.name; });

// The record's lines printed off the screen are the interactive screen's
// rows, the prompt and its answer included, up to the closing prompt.
struct OffScreenCase {
  const char* name;
  std::vector<float> values;
  Distribution distribution;
  const char* answer;  // typed at the location prompt, if it comes
  float xo;            // the answer's value
  const char* closingPrompt;
};

class OffScreenLines : public testing::TestWithParam<OffScreenCase> {};

TEST_P(OffScreenLines, SameRowsAsTheInteractiveScreen) {
  const OffScreenCase& c = GetParam();
  AnalysisBench bench;
  bench.load(c.values, c.distribution);
  const AnalysisResult r = analysed(bench, c.xo);
  const std::vector<std::string> rows = screenRows(resultLines(r, bench.state.options, c.answer));
  const int lines = static_cast<int>(rows.size());

  bench.run(r.asksLocation() ? std::string(c.answer) + "<Enter> x<Enter>" : "x<Enter>");
  ASSERT_GT(lines, 1);
  for (int row = 1; row <= lines; ++row) {
    std::string shown = cp437ToUtf8(bench.tm.machine.text.rowText(row));
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(rows[row - 1], shown) << "row " << row;
  }
  // Blank rows may stand between the last line and the closing prompt.
  int prompt = lines + 1;
  while (prompt < 25 && bench.row(prompt).empty()) ++prompt;
  expectFragments(bench.row(prompt), {c.closingPrompt});
}

INSTANTIATE_TEST_SUITE_P(Cases, OffScreenLines,
                         testing::Values(OffScreenCase{"WeibullAtFive",
                                                       {10, 20, 30, 40, 50},
                                                       Distribution::Weibull,
                                                       "5",
                                                       5,
                                                       "Press ENTER key to continue..."},
                                         OffScreenCase{"WeibullCensored",
                                                       {10, -15, 20, 30},
                                                       Distribution::Weibull,
                                                       "",
                                                       0,
                                                       "Press ENTER key to continue..."},
                                         OffScreenCase{"LognormalCensored",
                                                       {10, -15, 20, 30, -35, 40},
                                                       Distribution::Lognormal,
                                                       "2",
                                                       2,
                                                       "Press ENTER key to continue..."},
                                         OffScreenCase{"NormalCensored",
                                                       {10, -15, 20, 30},
                                                       Distribution::Normal,
                                                       "",
                                                       0,
                                                       "Press ENTER key to continue..."},
                                         OffScreenCase{"NormalMaxLikelihoodBreaks",
                                                       {10, 11, 12, -1000},
                                                       Distribution::Normal,
                                                       "",
                                                       0,
                                                       "Press ENTER key to continue..."},
                                         OffScreenCase{"StopAtTheChecks",
                                                       {-10, -20},
                                                       Distribution::Lognormal,
                                                       "",
                                                       0,
                                                       "Press any key to return to the file menu..."},
                                         OffScreenCase{"StopAfterTheSearch",
                                                       {1000000.0f, 1000000.0625f},
                                                       Distribution::Weibull,
                                                       "",
                                                       0,
                                                       "Press any key to return to the file menu..."},
                                         OffScreenCase{"StopAtTheNormalLine",
                                                       {1000000.0f, 1000000.0625f},
                                                       Distribution::Normal,
                                                       "",
                                                       0,
                                                       "Press any key to return to the file menu..."}),
                         [](const testing::TestParamInfo<OffScreenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
