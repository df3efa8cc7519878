#include "stats/survival_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "stats/group_samples.h"

namespace velmora::stats {
namespace {

const SurvivalRow* rowAt(const SurvivalTable& table, double t) {
  for (const SurvivalRow& r : table.rows)
    if (r.t == t) return &r;
  return nullptr;
}

struct BandCase {
  const char* name;
  SurvivalBounds bounds;
  double t, R, lower, upper;
};

// automotive.csv at 95 %: the published plain bounds, and survfit(Surv(value,
// status) ~ 1, conf.type = "plain" | "log" | "log-log") for the others
// (tests/stats/survival_reference.R).
class AutomotiveBands : public testing::TestWithParam<BandCase> {};

TEST_P(AutomotiveBands, MatchSurvfit) {
  const BandCase& c = GetParam();
  const SurvivalTable table =
      survivalTable(samples::automotive(), SurvivalMethod::KaplanMeier, c.bounds, 0.95);
  ASSERT_EQ(table.problem, "");
  const SurvivalRow* r = rowAt(table, c.t);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->R, c.R, 1e-6);
  EXPECT_NEAR(r->lower, c.lower, 1e-6);
  EXPECT_NEAR(r->upper, c.upper, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Survival, AutomotiveBands,
    testing::Values(BandCase{"plain5248", SurvivalBounds::Plain, 5248, .964286, .895548, 1},
                    BandCase{"plain17200", SurvivalBounds::Plain, 17200, .845217, .705334, .985101},
                    BandCase{"plain72280", SurvivalBounds::Plain, 72280, .539715, .300949, .778481},
                    BandCase{"plainClippedAt0", SurvivalBounds::Plain, 131900, .269858, 0, .662446},
                    BandCase{"log131900", SurvivalBounds::Log, 131900, .269858, .0629975, 1},
                    BandCase{"log17200", SurvivalBounds::Log, 17200, .845217, .716296, .997343},
                    BandCase{"loglog131900", SurvivalBounds::LogLog, 131900, .269858, .0187384, .649602},
                    BandCase{"loglog5248", SurvivalBounds::LogLog, 5248, .964286, .772437, .994891}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Survival, AutomotiveCountsEveryTime) {
  const SurvivalTable table =
      survivalTable(samples::automotive(), SurvivalMethod::KaplanMeier, SurvivalBounds::LogLog, 0.95);
  ASSERT_EQ(table.rows.size(), 31u);
  EXPECT_EQ(table.rows[0].atRisk, 31);
  const SurvivalRow* r = rowAt(table, 5248);
  EXPECT_EQ(r->atRisk, 28);
  EXPECT_EQ(r->failed, 1);
  // Before the first failure R is 1 and the log-log scale has no bound.
  EXPECT_EQ(table.rows[0].R, 1);
  EXPECT_TRUE(std::isnan(table.rows[0].lower));
}

// The published Nelson-Aalen R of automotive.csv, and survfit(stype = 2,
// ctype = 1, conf.type = "log-log") for H and the bounds at the last failure.
TEST(Survival, NelsonAalenMatchesThePublishedValues) {
  const SurvivalTable table =
      survivalTable(samples::automotive(), SurvivalMethod::NelsonAalen, SurvivalBounds::LogLog, 0.95);
  const double expected[] = {.964916, .927081, .887637, .848193, .799738,
                             .748161, .692768, .626842, .553186, .335524};
  std::vector<double> got;
  for (const SurvivalRow& r : table.rows)
    if (r.failed > 0) got.push_back(r.R);
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
  const SurvivalRow* last = rowAt(table, 131900);
  EXPECT_NEAR(last->H, 1.09206036504, 1e-10);
  EXPECT_NEAR(last->logSe, 0.54431497949, 1e-10);
  EXPECT_NEAR(last->lower, 0.0549818915, 1e-9);
  EXPECT_NEAR(last->upper, 0.6628984818, 1e-9);
}

// Failures and a suspension tied at 2, a weight of 3, and a last failure that
// takes the last unit; survfit(weights = w, conf.int = 0.90) in
// tests/stats/survival_reference.R.
TEST(Survival, TiesWeightsAndTheLastUnit) {
  const std::vector<Observation> rows = {exactFailure(1),    exactFailure(2, 2), rightCensored(2),
                                         exactFailure(3, 3), rightCensored(4),   exactFailure(5)};
  struct Expected {
    SurvivalBounds bounds;
    double lower2, upper2, lower3;
  };
  for (const Expected& e : {Expected{SurvivalBounds::Plain, 0.408202854739, 0.9251304786, 0.005119678372},
                            Expected{SurvivalBounds::Log, 0.4524125356, 0.9823875544, 0.1000028047},
                            Expected{SurvivalBounds::LogLog, 0.34822399363, 0.8556921313, 0.06228816904}}) {
    const SurvivalTable table = survivalTable(rows, SurvivalMethod::KaplanMeier, e.bounds, 0.90);
    ASSERT_EQ(table.rows.size(), 5u);
    const SurvivalRow& two = table.rows[1];
    EXPECT_EQ(two.atRisk, 8);
    EXPECT_EQ(two.failed, 2);
    EXPECT_EQ(two.censored, 1);
    EXPECT_NEAR(two.R, 2.0 / 3, 1e-12);
    EXPECT_NEAR(two.lower, e.lower2, 1e-9);
    EXPECT_NEAR(two.upper, e.upper2, 1e-9);
    EXPECT_NEAR(table.rows[2].lower, e.lower3, 1e-9);
    // The suspension at 4 leaves R and its bounds as they were.
    EXPECT_EQ(table.rows[3].R, table.rows[2].R);
    EXPECT_EQ(table.rows[3].lower, table.rows[2].lower);
    // The last unit fails: R is 0, with no bounds.
    EXPECT_EQ(table.rows[4].R, 0);
    EXPECT_TRUE(std::isnan(table.rows[4].lower) && std::isnan(table.rows[4].upper));
  }
  const SurvivalTable na = survivalTable(rows, SurvivalMethod::NelsonAalen, SurvivalBounds::Log, 0.90);
  EXPECT_NEAR(na.rows[4].H, 1.9611111111, 1e-9);
  EXPECT_NEAR(na.rows[4].lower, 0.02386323629, 1e-9);
  EXPECT_NEAR(na.rows[4].upper, 0.8296046747, 1e-9);
}

TEST(Survival, RefusesIntervalsAndEmptyData) {
  EXPECT_NE(survivalTable({}, SurvivalMethod::KaplanMeier, SurvivalBounds::Log, 0.95).problem, "");
  const std::vector<Observation> interval = {intervalCensored(1, 2)};
  EXPECT_NE(survivalTable(interval, SurvivalMethod::KaplanMeier, SurvivalBounds::Log, 0.95).problem, "");
}

}  // namespace
}  // namespace velmora::stats

namespace velmora::stats {
namespace {

// Past the size where the times are radix sorted: units one by one and the
// same units as weighted rows (which sort by another path) give one table,
// and each row's counts are those of a direct count.
TEST(Survival, LargeSamplesSortByEitherPathAlike) {
  std::vector<Observation> single;
  std::map<std::pair<double, bool>, double> counts;
  for (int i = 0; i < 20000; ++i) {
    const double t = (i * 7919) % 1013 / 4.0 + 0.25;  // many ties
    const bool failed = i % 3 != 0;
    single.push_back(failed ? exactFailure(t) : rightCensored(t));
    counts[{t, failed}] += 1;
  }
  std::vector<Observation> weighted;
  for (const auto& [key, n] : counts)
    weighted.push_back(key.second ? exactFailure(key.first, n) : rightCensored(key.first, n));
  std::reverse(weighted.begin(), weighted.end());
  const SurvivalTable a = survivalTable(single, SurvivalMethod::KaplanMeier, SurvivalBounds::LogLog, 0.95);
  const SurvivalTable b =
      survivalTable(weighted, SurvivalMethod::KaplanMeier, SurvivalBounds::LogLog, 0.95);
  ASSERT_EQ(a.rows.size(), b.rows.size());
  double atRisk = 20000;
  for (size_t i = 0; i < a.rows.size(); ++i) {
    const SurvivalRow& r = a.rows[i];
    if (i > 0) {
      EXPECT_LT(a.rows[i - 1].t, r.t);
    }
    EXPECT_EQ(r.t, b.rows[i].t);
    EXPECT_EQ(r.atRisk, atRisk);
    EXPECT_EQ(r.failed, (counts[{r.t, true}]));
    EXPECT_EQ(r.censored, (counts[{r.t, false}]));
    EXPECT_DOUBLE_EQ(r.R, b.rows[i].R);
    EXPECT_DOUBLE_EQ(r.upper, b.rows[i].upper);
    atRisk -= r.failed + r.censored;
  }
}

}  // namespace
}  // namespace velmora::stats

namespace velmora::stats {
namespace {

// Every failure row of automotive.csv at 95 % against survfit(Surv(value,
// status) ~ 1, conf.type = ...) as printed by tests/stats/survival_reference.R.
TEST(Survival, EveryFailureRowOfAutomotiveMatchesSurvfit) {
  const struct {
    SurvivalBounds bounds;
    double lower[10], upper[10];
  } scales[] = {
      {SurvivalBounds::Plain,
       {0.8955483419, 0.8265127538, 0.7631704015, 0.7053335609, 0.6334171535, 0.5608934820, 0.4862099503,
        0.3969035113, 0.3009492756, 0},
       {1, 1, 1, 0.9851012217, 0.9575802890, 0.9240374643, 0.8844955386, 0.8367314287, 0.7784812969,
        0.6624463124}},
      {SurvivalBounds::Log,
       {0.89794106221, 0.83164319081, 0.77124002575, 0.71629596859, 0.64886252626, 0.58139105033, 0.51253237721,
        0.43183479800, 0.34676566105, 0.06299752403},
       {1, 1, 1, 0.9973425370, 0.9752731740, 0.9481655737, 0.9164462680, 0.8810401409, 0.8400272084, 1}},
      {SurvivalBounds::LogLog,
       {0.77243733761, 0.73390365033, 0.68481470965, 0.63767042467, 0.57267472781, 0.50816106651,
        0.44253106125, 0.36401030982, 0.28262637680, 0.01873843908},
       {0.9948907766, 0.9809254645, 0.9616720705, 0.9390844744, 0.9103743165, 0.8772295202, 0.8393732423,
        0.7937217226, 0.7400876703, 0.6496022282}},
  };
  for (const auto& s : scales) {
    const SurvivalTable table = survivalTable(samples::automotive(), SurvivalMethod::KaplanMeier, s.bounds, 0.95);
    size_t k = 0;
    for (const SurvivalRow& r : table.rows) {
      if (r.failed == 0) continue;
      ASSERT_LT(k, 10u);
      EXPECT_NEAR(r.lower, s.lower[k], 1e-9) << static_cast<int>(s.bounds) << " t " << r.t;
      EXPECT_NEAR(r.upper, s.upper[k], 1e-9) << static_cast<int>(s.bounds) << " t " << r.t;
      ++k;
    }
    EXPECT_EQ(k, 10u);
  }
}

}  // namespace
}  // namespace velmora::stats
