// The five systems of tests/data/systems.csv against R's survfit(Surv(start,
// stop, status) ~ 1, id = system, robust = TRUE): its cumhaz and std.chaz^2
// (tests/stats/repairable_reference.R), which include the published MCF 0.2
// (variance 0.032) at 5, 2.33333 (0.189630) at 20 and 3.66667 (0.145185) at
// 25, and the 95 % log bounds [1.61852, 3.36383] at 20.
#include "stats/mean_cumulative_function.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::stats {
namespace {

const std::vector<SystemHistory> kSystems = {
    {{5, 10, 15}, 17}, {{6, 13, 17}, 19}, {{12, 20, 25}, 26}, {{13, 15}, 24}, {{16, 22, 25}, 28}};

TEST(MeanCumulativeFunction, NelsonVarianceIsRsRobustVariance) {
  struct Row {
    double t;
    size_t atRisk, events;
    double mcf, variance;
  };
  const Row expected[] = {{5, 5, 1, 0.2, 0.032},
                          {6, 5, 1, 0.4, 0.048},
                          {10, 5, 1, 0.6, 0.128},
                          {12, 5, 1, 0.8, 0.112},
                          {13, 5, 2, 1.2, 0.112},
                          {15, 5, 2, 1.6, 0.208},
                          {16, 5, 1, 1.8, 0.112},
                          {17, 5, 1, 2.0, 0.16},
                          {20, 3, 1, 2.333333333, 0.1896296296},
                          {22, 3, 1, 2.666666667, 0.1451851852},
                          {25, 2, 2, 3.666666667, 0.1451851852}};
  const std::vector<McfStep> steps = meanCumulativeFunction(kSystems, 0.95);
  ASSERT_EQ(steps.size(), std::size(expected));
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(expected[i].t);
    EXPECT_EQ(steps[i].t, expected[i].t);
    EXPECT_EQ(steps[i].atRisk, expected[i].atRisk);
    EXPECT_EQ(steps[i].events, expected[i].events);
    EXPECT_NEAR(steps[i].mcf, expected[i].mcf, 1e-9);
    EXPECT_NEAR(steps[i].variance, expected[i].variance, 1e-10);
  }
  EXPECT_NEAR(steps[8].lower, 1.61852, 5e-6);
  EXPECT_NEAR(steps[8].upper, 3.36383, 5e-6);
}

TEST(MeanCumulativeFunction, CountsTwoFailuresOfOneSystemAtOneTimeAsOneSystemsDeviation) {
  // Two systems to 10; system 1 fails twice at 4. d = 2, r = 2: MCF 1; the
  // deviations are (2 - 1)/2 and (0 - 1)/2, variance 1/4 + 1/4. A system that
  // ends at a failure time is still at risk there.
  const std::vector<McfStep> steps = meanCumulativeFunction({{{4, 4}, 10}, {{}, 4}}, 0.95);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].atRisk, 2u);
  EXPECT_EQ(steps[0].events, 2u);
  EXPECT_DOUBLE_EQ(steps[0].mcf, 1);
  EXPECT_DOUBLE_EQ(steps[0].variance, 0.5);
}

}  // namespace
}  // namespace velmora::stats
