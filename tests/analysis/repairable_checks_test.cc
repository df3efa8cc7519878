// The data the growth and MCF analyses refuse, each told with its line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/growth_analysis.h"
#include "analysis/mcf_analysis.h"

namespace velmora {
namespace {

struct GrowthCase {
  const char* name;
  std::vector<double> times;
  std::optional<double> end;
  const char* message;
};

TEST(GrowthChecks, RefusesWithTheLine) {
  const GrowthCase cases[] = {
      {"decreasing",
       {1, 5, 4, 9},
       std::nullopt,
       "F: line 3: the time 4 is before the one before it (5, line 2); cumulative times increase"},
      {"two failures", {1, 5}, std::nullopt, "F: a growth fit needs at least 3 failures, not 2"},
      {"end before the last", {1, 5, 9}, 8, "F: the end 8 is before the last failure, 9 (line 3)"},
      {"zero time", {0, 5, 9}, std::nullopt, "F: line 1: the time 0 is not above 0"},
      {"all at the end",
       {9, 9, 9},
       std::nullopt,
       "F: every failure is at the end of the test; there is no growth to fit"},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    GrowthRequest r;
    r.times = c.times;
    r.end = c.end;
    const GrowthRecord record = analyzeGrowth("F", r);
    EXPECT_EQ(record.status, Status::badData(c.message));
  }
}

// Times near the ends of a double's range take lambda = n / T^beta past
// it (0 or inf, with nan bounds), and a far target its time: refused, not
// printed as numbers.
TEST(GrowthChecks, RefusesNumbersBeyondTheRangeOfADouble) {
  const std::string huge = "F: the times (up to 3e+300) take the fit's numbers beyond the range of a double; "
                           "give them in a larger or a smaller unit";
  const std::string tiny = "F: the times (up to 3e-300) take the fit's numbers beyond the range of a double; "
                           "give them in a larger or a smaller unit";
  const struct {
    std::vector<double> times;
    GrowthModel model;
    std::optional<double> target;
    std::string message;
  } cases[] = {
      {{1e300, 2e300, 3e300}, GrowthModel::CrowAmsaa, std::nullopt, huge},
      {{1e-300, 2e-300, 3e-300}, GrowthModel::CrowAmsaa, std::nullopt, tiny},
      // beta 0.0869: the cumulative MTBF t^0.913 / 0.661 reaches 1e300 past 1e328.
      {{1, 100, 1e5, 1e9}, GrowthModel::CrowAmsaa, 1e300,
       "F: the target MTBF 1e+300 is reached beyond the range of a double"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    GrowthRequest r;
    r.times = c.times;
    r.model = c.model;
    r.targetMtbf = c.target;
    EXPECT_EQ(analyzeGrowth("F", r).status, Status::badData(c.message));
  }
}

TEST(GrowthChecks, LinesAreTheFilesWhenGiven) {
  GrowthRequest r;
  r.times = {3, 2, 5};
  r.lines = {2, 3, 4};
  EXPECT_EQ(analyzeGrowth("F.csv", r).status.message(),
            "F.csv: line 3: the time 2 is before the one before it (3, line 2); cumulative times increase");
}

struct McfCase {
  const char* name;
  std::vector<SystemEvent> events;
  const char* message;
};

TEST(McfChecks, RefusesWithTheLine) {
  const McfCase cases[] = {
      {"decreasing",
       {{"A", 5, false, 2}, {"A", 3, false, 3}, {"A", 9, true, 4}},
       "F: line 3: system A: the time 3 is before the one before it (5, line 2); a system's times increase"},
      {"after the end",
       {{"A", 5, false, 2}, {"A", 9, true, 3}, {"A", 12, false, 4}},
       "F: line 4: system A: a failure at 12, after the system's end at 9 (line 3)"},
      {"second end",
       {{"A", 5, false, 2}, {"A", 9, true, 3}, {"A", 9, true, 4}},
       "F: line 4: system A: a second end (the first is on line 3)"},
      {"no end",
       {{"A", 5, false, 2}, {"B", 9, true, 3}},
       "F: system A has no end of observation (a row with event E)"},
      {"no failure", {{"A", 5, true, 2}}, "F: no failure (event F) to count"},
      {"zero failure time",
       {{"A", 0, false, 2}, {"A", 5, true, 3}},
       "F: line 2: system A: the time 0 of a failure is not above 0"},
  };
  for (const McfCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(analyzeMcf("F", McfRequest{c.events, 0.95}).status, Status::badData(c.message));
  }
}

TEST(McfChecks, SystemsMayInterleaveAndFailAtTheirEnd) {
  const McfRecord r = analyzeMcf("F", McfRequest{{{"A", 2, false, 2},
                                                  {"B", 3, false, 3},
                                                  {"A", 4, true, 4},
                                                  {"A", 4, false, 5},
                                                  {"B", 6, true, 6}},
                                                 0.95});
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  EXPECT_EQ(r.systems, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[2].atRisk, 2u);  // A, ending at 4, is still observed at 4
}

}  // namespace
}  // namespace velmora
