// Expected values: tests/analysis/analysis_reference.py (the rank search
// replayed in exact rationals, scipy's normal quantile and incomplete beta).
#include "stats/percentile_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/program_state.h"
#include "platform/number_format.h"
#include "report/result_lines.h"
#include "stats/normal_analysis.h"
#include "stats/weibull_analysis.h"

namespace velmora {
namespace {

double weight(const PercentileResult& r) {
  return (static_cast<double>(r.tp) - r.ta) / (static_cast<double>(r.tb) - r.ta);
}

TEST(PercentileBound, TenUnitsMedianAt75PercentInterpolatesRanksFourAndFive) {
  const PercentileResult normal = percentileBound(10, 50, 75, normalPaper(0, 1));
  EXPECT_EQ(normal.kind, BoundKind::Interpolated);
  EXPECT_EQ(normal.r, 4);
  EXPECT_NEAR(normal.Pa, 0.457672, 1e-6);
  EXPECT_NEAR(normal.Pb, 0.555511, 1e-6);
  EXPECT_NEAR(normal.Fa, 3.7 / 10.4, 1e-7);
  EXPECT_NEAR(normal.Fb, 4.7 / 10.4, 1e-7);
  EXPECT_NEAR(weight(normal), 0.43229, 2e-5);
  // On the standard normal line the bound is xa + (xb - xa) w.
  EXPECT_NEAR(normal.bound, -0.262156, 2e-6);
  EXPECT_NEAR(normal.estimate, 0, 1e-7);

  const PercentileResult weibull = percentileBound(10, 50, 75, weibullPaper(100, 2, 0));
  EXPECT_EQ(weibull.kind, BoundKind::Interpolated);
  EXPECT_EQ(weibull.r, 4);
  EXPECT_NEAR(weight(weibull), 0.44295, 2e-5);
}

TEST(PercentileBound, FiveUnitsMedianAt50PercentLiesAHairBelowTheEstimate) {
  // The bisection's first midpoint meets g = 0 exactly and keeps lo = q, so
  // the C-rank of rank 3 is 16385/32768, just above P.
  const PercentileResult r = percentileBound(5, 50, 50, normalPaper(30, std::sqrt(250.0f)));
  EXPECT_EQ(r.kind, BoundKind::Interpolated);
  EXPECT_EQ(r.r, 3);
  EXPECT_EQ(r.Pa, 16385.0f / 32768.0f);
  EXPECT_EQ(r.Fa, 0.5f);
  EXPECT_EQ(r.estimate, 30.0f);
  EXPECT_NEAR(r.bound, 29.9987965, 4e-6);
  EXPECT_LT(r.bound, r.estimate);
}

TEST(PercentileBound, SmallSampleTakesTheFractionalRank) {
  const ProbabilityPaper paper = normalPaper(50, 10);
  const PercentileResult r = percentileBound(10, 5, 75, paper);
  EXPECT_EQ(r.kind, BoundKind::FractionalRank);
  EXPECT_EQ(r.r, 0);
  // a = 0.41470 exactly; the bisection stops within 1E-4 of C.
  EXPECT_NEAR(r.Q, 0.011028, 2e-4);
  EXPECT_FLOAT_EQ(r.bound, static_cast<float>(paper.line(r.Q)));
}

struct NoBoundCase {
  const char* name;
  int16_t n, percentile, confidencePct;
  BoundKind kind;
};

class PercentileNoBound : public testing::TestWithParam<NoBoundCase> {};

TEST_P(PercentileNoBound, GivesNoBoundButTheEstimate) {
  const NoBoundCase& c = GetParam();
  const PercentileResult r = percentileBound(c.n, c.percentile, c.confidencePct, normalPaper(30, 5));
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.bound, 0.0f);
  EXPECT_TRUE(r.estimateInRange);
  EXPECT_FLOAT_EQ(r.estimate, static_cast<float>(normalPaper(30, 5).line(c.percentile / 100.0f)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentileNoBound,
    testing::Values(
        // a = 0.2593 < 0.3: the fractional plotting position is negative.
        NoBoundCase{"FiveUnitsFifthPercentile", 5, 5, 75, BoundKind::LackData},
        // ln(0.05)/ln(0.95) = 58.4 > 40 and 40 > 35: no fractional rank tried.
        NoBoundCase{"FortyUnits", 40, 5, 95, BoundKind::LackData},
        NoBoundCase{"ThirtySixUnitsAt99", 36, 1, 99, BoundKind::LackData},
        // Rank r = n: rank n + 1 would sit beyond F = 1.
        NoBoundCase{"TenUnits99thPercentile", 10, 99, 75, BoundKind::LargerSampleNeeded},
        NoBoundCase{"FiveUnits99thPercentile", 5, 99, 75, BoundKind::LargerSampleNeeded}),
    [](const testing::TestParamInfo<NoBoundCase>& info) { return info.param.name; });

std::string printed(const AnalysisOptions& options, const PercentileResult& result) {
  const std::vector<std::string> rows = screenRows({percentileLine(options, result)});
  EXPECT_EQ(rows.size(), 1u);
  return rows.empty() ? "" : rows.front();
}

struct LineCase {
  const char* name;
  BoundKind kind;
  const char* label;
  int16_t confidencePct;
  float bound, estimate;
  const char* expected;
};

class PercentileLine : public testing::TestWithParam<LineCase> {};

TEST_P(PercentileLine, PrintsTheLine) {
  const LineCase& c = GetParam();
  AnalysisOptions options;
  options.percentileLabel = c.label;
  options.confidencePct = c.confidencePct;
  PercentileResult result;
  result.kind = c.kind;
  result.bound = c.bound;
  result.estimate = c.estimate;
  EXPECT_EQ(printed(options, result), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentileLine,
                         testing::Values(
                             // The bound with its trailing blank, blanks up to the next
                             // 14-column zone (column 29), the estimate.
                             LineCase{"Bound", BoundKind::Interpolated, " x.10", 90, 12.5f, 20.0f,
                                      " x.10[90% CR] =  12.5        x.10[50% CR] =  20"},
                             LineCase{"FractionalRank", BoundKind::FractionalRank, " x.05", 75, 3.25f, 8.0f,
                                      " x.05[75% CR] =  3.25        x.05[50% CR] =  8"},
                             LineCase{"LackData", BoundKind::LackData, " x.05", 75, 0.0f, 9.5f,
                                      "Lack data to interpolate x.05[75% CR] x.05[50% CR] =  9.5"},
                             LineCase{"LargerSample", BoundKind::LargerSampleNeeded, " x.99", 75, 0.0f,
                                      66.5f,
                                      "Larger sample needed to bound x.99[75% CR] x.99[50% CR] =  66.5"}),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(PercentileLine, EstimateOutOfRangeIsANotice) {
  AnalysisOptions options;
  PercentileResult result;
  result.estimateInRange = false;
  EXPECT_EQ(printed(options, result), "The percentile estimate is out of range for this fit.");
}

TEST(PercentileBound, EstimateBeyondTheSingleRangeLeavesNoBound) {
  ProbabilityPaper paper = normalPaper(0, 1);
  paper.natural = [](long double u) { return u + 1e40L; };
  const PercentileResult r = percentileBound(10, 50, 75, paper);
  EXPECT_FALSE(r.estimateInRange);
  EXPECT_EQ(r.bound, 0.0f);
}

}  // namespace
}  // namespace velmora
