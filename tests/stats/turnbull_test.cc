#include "stats/turnbull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace velmora::stats {
namespace {

// F at each innermost interval's right end.
std::map<double, double> cdfAtRightEnds(const TurnbullEstimate& e) {
  std::map<double, double> out;
  for (const TurnbullInterval& c : e.intervals) out[c.right] = c.cdf;
  return out;
}

// Left-censored, interval, exact and right-censored rows with weights;
// F from the EM on a grid of atoms in tests/stats/turnbull_reference.R
// (3/22, 6/11, 23/33, 1).
TEST(Turnbull, MixedRowsMatchTheReferenceEm) {
  const std::vector<Observation> rows = {
      leftCensored(2, 2),  intervalCensored(1, 3, 3), intervalCensored(2, 5, 1),  exactFailure(4, 1),
      rightCensored(4, 2), intervalCensored(3, 6, 1), intervalCensored(0.5, 1, 1)};
  const TurnbullEstimate e = turnbullEstimate(rows);
  ASSERT_EQ(e.problem, "");
  EXPECT_TRUE(e.converged);
  const std::map<double, double> f = cdfAtRightEnds(e);
  const std::map<double, double> expected = {{1, 3.0 / 22}, {2, 6.0 / 11}, {4, 23.0 / 33}, {5, 1}};
  for (const auto& [t, F] : expected) {
    ASSERT_TRUE(f.count(t)) << t;
    EXPECT_NEAR(f.at(t), F, 1e-8) << t;
  }
  // The innermost intervals: (0.5, 1], (1, 2], (2, 3] (no mass at the
  // maximum), [4, 4], (4, 5].
  ASSERT_EQ(e.intervals.size(), 5u);
  EXPECT_NEAR(e.intervals[2].mass, 0, 1e-8);
  EXPECT_EQ(e.intervals[3].left, 4);
  EXPECT_FALSE(e.intervals[3].leftOpen);
  EXPECT_TRUE(e.intervals[4].leftOpen);
}

// Exact failures and suspensions: the Kaplan-Meier estimate (survfit).
TEST(Turnbull, ExactAndRightCensoredRowsGiveKaplanMeier) {
  const std::vector<Observation> rows = {exactFailure(1), exactFailure(2), rightCensored(3),
                                         exactFailure(3), exactFailure(4), rightCensored(5),
                                         exactFailure(6)};
  const TurnbullEstimate e = turnbullEstimate(rows);
  ASSERT_EQ(e.problem, "");
  const std::map<double, double> f = cdfAtRightEnds(e);
  const std::map<double, double> expected = {
      {1, 0.142857142857}, {2, 0.285714285714}, {3, 0.428571428571}, {4, 0.619047619048}, {6, 1}};
  for (const auto& [t, F] : expected) {
    ASSERT_TRUE(f.count(t)) << t;
    EXPECT_NEAR(f.at(t), F, 1e-8) << t;
  }
}

TEST(Turnbull, SurvivorsBeyondTheLastFailureKeepTheirMassOpenEnded) {
  // One failure among 10^5 survivors: F jumps by 1 / (10^5 + 1) at the
  // failure, the rest lies beyond the survivors' time.
  const std::vector<Observation> rows = {exactFailure(10), rightCensored(100, 1e5)};
  const TurnbullEstimate e = turnbullEstimate(rows);
  ASSERT_EQ(e.intervals.size(), 2u);
  EXPECT_NEAR(e.intervals[0].cdf, 1 / (1e5 + 1), 1e-15);
  EXPECT_TRUE(std::isinf(e.intervals[1].right));
}

TEST(Turnbull, RefusesWhatIsNotAnInterval) {
  EXPECT_NE(turnbullEstimate({}).problem, "");
  const std::vector<Observation> reversed = {intervalCensored(5, 2)};
  EXPECT_NE(turnbullEstimate(reversed).problem, "");
}

}  // namespace
}  // namespace velmora::stats
