// Exact failures and suspended units handed over as two lists of times: the
// likelihood and the Benard steps of them must be those of the same units
// as observations (the rows the exact fit made before), bit for bit, in
// either order of each list, with ties, and with a unit suspended below the
// location, which the likelihood drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "stats/goodness_of_fit.h"
#include "stats/location_scale_likelihood.h"

namespace velmora::stats {
namespace {

// The observations as the exact fit made them: merged in time order
// (failures first) when both lists ascend, else failures then suspensions.
std::vector<Observation> asObservations(const std::vector<double>& f, const std::vector<double>& s) {
  std::vector<Observation> out;
  const bool merge = std::is_sorted(f.begin(), f.end()) && std::is_sorted(s.begin(), s.end());
  size_t i = 0, j = 0;
  while (i < f.size() || j < s.size()) {
    const bool failure = merge ? j == s.size() || (i < f.size() && f[i] <= s[j]) : i < f.size();
    out.push_back(failure ? exactFailure(f[i++]) : rightCensored(s[j++]));
  }
  return out;
}

TEST(UnitLists, GiveTheLikelihoodAndStepsOfTheSameObservations) {
  const struct {
    std::vector<double> failures, suspensions;
  } cases[] = {
      {{17.88, 28.92, 33.0, 41.52, 42.12, 45.6}, {}},
      {{17.88, 28.92, 33.0, 42.12}, {30.0, 33.0, 50.1}},    // ascending, a tie
      {{17.88, 28.92, 33.0, 42.12}, {50.1, 1.5, 33.0, 30}},  // suspensions in file order
      {{42.12, 17.88, 33.0}, {30.0, 60.0}},                  // failures out of order
      {{5.0, 6.0}, {0.5, 9.0}},                              // one below the location
  };
  const LocationScaleModel models[] = {weibullModel(), lognormalModel(1.0), loglogisticModel(),
                                       weibullModel(2.0)};
  for (const auto& c : cases) {
    const std::vector<Observation> rows = asObservations(c.failures, c.suspensions);
    for (const LocationScaleModel& model : models) {
      const LocationScaleLikelihood general(model, rows);
      const LocationScaleLikelihood lists(model, c.failures, c.suspensions);
      ASSERT_EQ(lists.problem(), general.problem());
      if (!general.problem().empty()) continue;
      EXPECT_EQ(lists.units(), general.units());
      EXPECT_EQ(lists.failures(), general.failures());
      EXPECT_EQ(lists.rowCount(), general.rowCount());
      for (const auto& [mu, s] : {std::pair{3.5, -0.5}, std::pair{4.0, 0.3}}) {
        const LikelihoodPoint a = general.at(mu, s), b = lists.at(mu, s);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.gMu, b.gMu);
        EXPECT_EQ(a.gS, b.gS);
        EXPECT_EQ(a.hMuMu, b.hMuMu);
        EXPECT_EQ(a.hMuS, b.hMuS);
        EXPECT_EQ(a.hSS, b.hSS);
      }
    }
    const BenardSteps a = benardSteps(rows), b = benardSteps(c.failures, c.suspensions);
    EXPECT_EQ(a.times, b.times);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.lastTime, b.lastTime);
    EXPECT_EQ(a.units, b.units);
    EXPECT_EQ(a.usable, b.usable);
  }
}

// Beyond the screens' 8000 units the smallest extreme value's lists take
// the vector path: its sums are the general rows' to rounding.
TEST(UnitLists, TheVectorPathOfALargeSampleIsTheGeneralRowsToRounding) {
  std::vector<double> f, s;
  for (int i = 1; i <= 10001; ++i) {
    const double t = 1000 * std::pow(-std::log(1 - i / 10002.0), 1 / 1.7);
    (i % 3 == 0 ? s : f).push_back(i % 3 == 0 ? 0.8 * t : t);
  }
  const LocationScaleLikelihood general(weibullModel(), asObservations(f, s));
  const LocationScaleLikelihood lists(weibullModel(), f, s);
  for (const auto& [mu, sigma] : {std::pair{7.0, -0.5}, std::pair{6.5, 0.2}}) {
    const LikelihoodPoint a = general.at(mu, sigma), b = lists.at(mu, sigma);
    for (const auto& [x, y] : {std::pair{a.value, b.value}, std::pair{a.gMu, b.gMu}, std::pair{a.gS, b.gS},
                               std::pair{a.hMuMu, b.hMuMu}, std::pair{a.hMuS, b.hMuS},
                               std::pair{a.hSS, b.hSS}})
      EXPECT_NEAR(y, x, 1e-11 * (std::abs(a.value) + std::abs(x)));
    EXPECT_EQ(lists.at(mu, sigma, false).value, b.value);
  }
}

// A failure at the location is the problem the observations give.
TEST(UnitLists, AFailureAtTheLocationIsRefusedAsBefore) {
  const std::vector<double> f = {2.0, 5.0}, s = {1.0};
  const LocationScaleLikelihood lists(weibullModel(2.0), f, s);
  EXPECT_EQ(lists.problem(), "a failure at or below the location");
}

}  // namespace
}  // namespace velmora::stats
