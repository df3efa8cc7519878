// Expected orders and fractions: worked examples, and more cases worked by
// hand with the adjusted-rank rule (rank step (N + 1 - rank) / (N - i + 1)
// after a suspension at position i, fraction (rank - 0.3) / (N + 0.4)).
#include "ranking/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

struct RankingCase {
  const char* name;
  std::vector<float> data;
  float rightCensor = 0;
  float rightCensorFrac = 1;
  std::vector<float> ordered;
  std::vector<float> points;
  std::vector<double> fractions;
};

ProgramState loaded(const std::vector<float>& data, float rightCensor, float rightCensorFrac) {
  ProgramState state;
  state.sample.dataValues = data;
  state.sample.sampleSize = static_cast<float>(data.size());
  state.sample.pointValues.assign(data.size(), 0.0f);
  state.sample.pointRanks.assign(data.size(), 0.0f);
  state.options.rightCensor = rightCensor;
  state.options.rightCensorFrac = rightCensorFrac;
  return state;
}

void rank(ProgramState& state) {
  rankSample(state.sample, state.options.rightCensor, state.options.rightCensorFrac);
}

class RankingTable : public testing::TestWithParam<RankingCase> {};

TEST_P(RankingTable, OrderPointsAndFractions) {
  const RankingCase& c = GetParam();
  ProgramState state = loaded(c.data, c.rightCensor, c.rightCensorFrac);
  rank(state);
  EXPECT_EQ(state.sample.dataValues, c.ordered);
  ASSERT_EQ(state.sample.pointCount, static_cast<float>(c.points.size()));
  EXPECT_EQ(state.sample.noFailurePoint, c.points.empty());
  for (std::size_t j = 0; j < c.points.size(); ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(state.sample.pointValues[j], c.points[j]);
    EXPECT_NEAR(state.sample.pointRanks[j], c.fractions[j], 5e-7);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RankingTable,
    testing::Values(
        // The suspension at 15 raises the rank step from 1 to 4/3.
        RankingCase{"OneSuspension",
                    {10, 20, -15, 30},
                    0,
                    1,
                    {10, -15, 20, 30},
                    {10, 20, 30},
                    {0.159091, 0.462121, 0.765152}},
        RankingCase{"MixedSuspensions",
                    {7, -3, -9, 4, -4, 12, 10},
                    0,
                    1,
                    {-3, 4, -4, 7, -9, 10, 12},
                    {4, 7, 10, 12},
                    {0.113900, 0.299228, 0.546332, 0.793436}},
        // The failure at 15 comes before the suspension at 15.
        RankingCase{
            "FailureBeforeEqualSuspension", {15, -15, 5}, 0, 1, {5, 15, -15}, {5, 15}, {0.205882, 0.5}},
        RankingCase{"NoSuspension",
                    {1, 2, 3, 4, 5},
                    0,
                    1,
                    {1, 2, 3, 4, 5},
                    {1, 2, 3, 4, 5},
                    {0.129630, 0.314815, 0.5, 0.685185, 0.870370}},
        RankingCase{"RightCensorValue",
                    {10, 20, -15, 30},
                    25,
                    1,
                    {10, -15, 20, -25},
                    {10, 20},
                    {0.159091, 0.462121}},
        // The failure at 30 (0.765152) is past 0.5: the test stopped at 20.
        RankingCase{"PercentileAtRightCensor",
                    {10, 20, -15, 30},
                    0,
                    0.5f,
                    {10, -15, 20, -20},
                    {10, 20},
                    {0.159091, 0.462121}},
        RankingCase{"AllSuspended", {-5, -1, -3}, 0, 1, {-1, -3, -5}, {}, {}},
        // Every magnitude is past the right-censor value: nothing fails.
        RankingCase{"AllPastRightCensor", {40, -50, 60}, 30, 1, {-30, -30, -30}, {}, {}},
        // Suspensions first, then all failures (the merge ends with s = 0).
        // N = 4, no failure before them: rank step 5/4 after the first,
        // 5/3 after the second; ranks 5/3 and 10/3.
        RankingCase{"SuspensionsBeforeAllFailures",
                    {9, -1, 7, -2},
                    0,
                    1,
                    {-1, -2, 7, 9},
                    {7, 9},
                    {(5.0 / 3 - 0.3) / 4.4, (10.0 / 3 - 0.3) / 4.4}},
        // Failures run out first: the rest of the suspensions fill the end.
        RankingCase{"FailuresBeforeAllSuspensions",
                    {-8, 1, -6, 2},
                    0,
                    1,
                    {1, 2, -6, -8},
                    {1, 2},
                    {0.7 / 4.4, 1.7 / 4.4}},
        // The first failure follows a suspension and is already past the
        // fraction: no point; the units from it on stop at magnitude 1.
        RankingCase{"FirstFailurePastFractionAfterSuspension", {2, -1}, 0, 0.1f, {-1, -1}, {}, {}},
        // The very first entry is a failure past the fraction (0.7 / 3.4 >
        // 0.2): no entry before it; the ordered sample is kept.
        RankingCase{"FirstEntryPastFraction", {3, -4, 1}, 0, 0.2f, {1, 3, -4}, {}, {}}),
    [](const testing::TestParamInfo<RankingCase>& info) { return info.param.name; });

TEST(Ranking, UnitsNotInTheFileCountInN) {
  // Two failures and three units suspended at the censor value 50: N = 5.
  ProgramState state = loaded({10, 20, -50, -50, -50}, 0, 1);
  rank(state);
  ASSERT_EQ(state.sample.pointCount, 2.0f);
  EXPECT_NEAR(state.sample.pointRanks[0], 0.7 / 5.4, 5e-8);
  EXPECT_NEAR(state.sample.pointRanks[1], 1.7 / 5.4, 5e-8);
}

TEST(Ranking, GrowsShortPointArrays) {
  ProgramState state;
  state.sample.dataValues = {3, 1, 2};
  state.sample.sampleSize = 3;
  rank(state);
  ASSERT_EQ(state.sample.pointCount, 3.0f);
  EXPECT_EQ(state.sample.pointValues[2], 3.0f);
}

TEST(Ranking, EmptySample) {
  ProgramState state;
  rank(state);
  EXPECT_EQ(state.sample.pointCount, 0.0f);
  EXPECT_TRUE(state.sample.noFailurePoint);
}

}  // namespace
}  // namespace velmora
