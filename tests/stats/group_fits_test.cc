#include "stats/group_fits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/chi_square.h"
#include "stats/group_samples.h"
#include "stats/likelihood_contour.h"
#include "stats/log_rank.h"

namespace velmora::stats {
namespace {

// designs.csv under Weibull: the published fits and tests, and the profile
// in tests/stats/survival_reference.R (min-max deviance 5.706332481).
TEST(GroupFits, DesignsMatchThePublishedComparison) {
  const std::vector<std::vector<Observation>> groups = {samples::oldDesign(), samples::newDesign()};
  const DistributionEntry& weibull = distributionEntry(FamilyId::Weibull);
  const GroupFitComparison c = compareGroupFits(weibull, 0, groups);
  ASSERT_EQ(c.problem, "");
  // Natural parameters in the row's order: shape, scale.
  EXPECT_NEAR(c.groups[0].natural[1], 42.6086, 1e-4);
  EXPECT_NEAR(c.groups[0].natural[0], 1.0134, 1e-4);
  EXPECT_NEAR(c.groups[1].natural[1], 118.2043, 1e-4);
  EXPECT_NEAR(c.groups[1].natural[0], 1.7420, 1e-4);
  EXPECT_NEAR(c.equalParameters.statistic, 10.63556328, 1e-6);
  EXPECT_EQ(c.equalParameters.df, 2);
  EXPECT_NEAR(c.equalParameters.p, 0.00490361966, 1e-8);
  ASSERT_TRUE(c.equalShape);
  EXPECT_NEAR(c.equalShape->statistic, 2.863083213, 1e-6);
  EXPECT_EQ(c.equalShape->df, 1);
  EXPECT_NEAR(c.equalShape->p, 0.09063362321, 1e-7);
  EXPECT_NEAR(c.sharedShape->natural[0][0], 1.1102543, 1e-5);
  EXPECT_NEAR(c.sharedShape->natural[1][0], 1.1102543, 1e-5);
  EXPECT_NEAR(c.minMaxDeviance, 5.706332481, 1e-6);
  EXPECT_FALSE(likelihoodRegionsOverlap(weibull, c.minMaxDeviance, 0.90));
  EXPECT_TRUE(likelihoodRegionsOverlap(weibull, c.minMaxDeviance, 0.95));
}

// The same tests under other rows: survreg on each group, on all, and with
// the group as a covariate (one scale) in tests/stats/survival_reference.R.
TEST(GroupFits, OtherFamiliesMatchSurvreg) {
  const std::vector<std::vector<Observation>> groups = {samples::oldDesign(), samples::newDesign()};
  const struct {
    FamilyId family;
    double equalParameters, equalShape;
  } cases[] = {{FamilyId::Weibull, 10.63556328, 2.863083213},
               {FamilyId::Lognormal, 10.43203878, 2.106552947},
               {FamilyId::Loglogistic, 10.19386537, 1.609415742}};
  for (const auto& c : cases) {
    const GroupFitComparison g = compareGroupFits(distributionEntry(c.family), 0, groups);
    ASSERT_EQ(g.problem, "");
    EXPECT_NEAR(g.equalParameters.statistic, c.equalParameters, 1e-6) << static_cast<int>(c.family);
    ASSERT_TRUE(g.equalShape);
    EXPECT_NEAR(g.equalShape->statistic, c.equalShape, 1e-6) << static_cast<int>(c.family);
  }
}

// Each point of a traced contour lies on the level: 2 (l_top - l) = level.
TEST(LikelihoodContour, PointsLieOnTheLevel) {
  const std::vector<Observation> old = samples::oldDesign();
  const ParametricLikelihood likelihood(distributionEntry(FamilyId::Weibull), 0, old);
  const ParametricFit fit = fitParametric(likelihood);
  const double level = chiSquareQuantile(0.95, 2);
  const std::vector<std::array<double, 2>> contour = likelihoodContour(likelihood, fit, level, 36);
  ASSERT_EQ(contour.size(), 37u);  // closed: the first point again at the end
  for (const auto& p : contour) {
    const std::vector<double> w = workingParameters(likelihood.row(), std::vector<double>{p[0], p[1]});
    EXPECT_NEAR(2 * (fit.logLikelihood - likelihood.value(w)), level, 1e-8);
  }
  EXPECT_EQ(contour.front(), contour.back());
}

TEST(GroupFits, OneParameterRowsHaveNoShapeTest) {
  const std::vector<std::vector<Observation>> groups = {samples::oldDesign(), samples::newDesign()};
  const GroupFitComparison c = compareGroupFits(distributionEntry(FamilyId::Exponential), 0, groups);
  ASSERT_EQ(c.problem, "");
  EXPECT_EQ(c.equalParameters.df, 1);
  EXPECT_FALSE(c.equalShape);
  // Exponential: the mean of a complete sample, LR by hand:
  // 2 (n ln(pooled mean) - sum n_g ln(mean_g)).
  const double oldMean = 1271.0 / 30, newMean = 1056.0 / 10, pooled = 2327.0 / 40;
  EXPECT_NEAR(c.equalParameters.statistic,
              2 * (40 * std::log(pooled) - 30 * std::log(oldMean) - 10 * std::log(newMean)), 1e-6);
  EXPECT_NEAR(c.groups[0].natural[0], oldMean, 1e-6);
}

TEST(GroupFits, NamesTheGroupWithoutAFailure) {
  const std::vector<std::vector<Observation>> groups = {samples::oldDesign(),
                                                        samples::signedValues({-5, -7, -9})};
  const GroupFitComparison c = compareGroupFits(distributionEntry(FamilyId::Weibull), 0, groups);
  EXPECT_EQ(c.problem, "no failure to fit");
  EXPECT_EQ(c.problemGroup, 1u);
  EXPECT_NE(compareGroupFits(distributionEntry(FamilyId::Weibull), 0,
                             std::span<const std::vector<Observation>>(groups.data(), 1))
                .problem,
            "");
}

// survdiff(Surv(value, status) ~ group) in tests/stats/survival_reference.R.
TEST(LogRank, MatchesSurvdiff) {
  const std::vector<Observation> old = samples::oldDesign();
  const std::vector<std::vector<Observation>> two = {old, samples::newDesign()};
  const LogRankTest t2 = logRankTest(two);
  ASSERT_EQ(t2.problem, "");
  EXPECT_NEAR(t2.statistic, 5.548399189, 1e-8);
  EXPECT_EQ(t2.df, 1);
  EXPECT_NEAR(t2.observed[1], 10, 1e-12);
  EXPECT_NEAR(t2.expected[1], 16.90141, 1e-5);
  EXPECT_NEAR(t2.p, 0.0185, 5e-5);
  // Three groups with ties across them: the first ten of the old design apart.
  const std::vector<std::vector<Observation>> three = {
      {old.begin(), old.begin() + 10}, samples::newDesign(), {old.begin() + 10, old.end()}};
  const LogRankTest t3 = logRankTest(three);
  EXPECT_NEAR(t3.statistic, 7.578122582, 1e-8);
  EXPECT_EQ(t3.df, 2);
  EXPECT_NEAR(t3.expected[0], 5.57995, 1e-5);
  EXPECT_NE(logRankTest(std::span<const std::vector<Observation>>(two.data(), 1)).problem, "");
}

}  // namespace
}  // namespace velmora::stats
