// Expected values from tests/ranking/binomial_reference.py: the bisection on
// [0, 1] replayed with mpmath's exact incomplete beta function stops at the
// same midpoint a (each stop is clear of the tolerance edge), and the result
// is (a - 0.3) / (n + 0.4).
#include "stats/binomial.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "stats/binomial_ranks.h"
#include "support/case_names.h"

namespace velmora {
namespace {

struct Case {
  int16_t n;
  float P, C;
  double a;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "n=" << c.n << " P=" << c.P << " C=" << c.C; }

class FractionalRank : public testing::TestWithParam<Case> {};

TEST_P(FractionalRank, PlottingPositionOfTheRank) {
  const Case& c = GetParam();
  float result = 99.0f;
  ASSERT_TRUE(BINOMIAL(0, c.n, c.P, c.C, RANK_TOLERANCE, result));
  EXPECT_NEAR(result, (c.a - 0.3) / (c.n + 0.4), 3e-8);  // one single ulp at 0.3
}

INSTANTIATE_TEST_SUITE_P(Cases, FractionalRank,
                         testing::Values(
                             // Worked example: a about 0.4148, Q about 0.01104.
                             Case{10, 0.05f, 0.75f, 0.414794921875},
                             // Worked example: a about 0.2593, Q about -0.0075 (no bound).
                             Case{5, 0.05f, 0.75f, 0.25927734375}, Case{20, 0.01f, 0.9f, 0.0841064453125},
                             Case{35, 0.02f, 0.6f, 0.815673828125}, Case{30, 0.01f, 0.5f, 0.5865478515625},
                             // Stops 1 % inside the tolerance: the continued fraction must be good
                             // to 1E-6.
                             Case{1, 0.3f, 0.5f, 0.709228515625}),
                         [](const testing::TestParamInfo<Case>& info) {
                           using testnames::nameOf;
                           return "N" + std::to_string(info.param.n) + "_P" + nameOf(info.param.P) + "_C" +
                                  nameOf(info.param.C);
                         });

// With r = 0, n = 10, P = 0.5, C = 0.75 the root lies above a = 1
// (I_P(1, n) = 1 - 0.5^10 > C): the bisection creeps to the end of the
// bracket and stops at its cap.
TEST(FractionalRank, NoRootInTheBracketHitsTheCap) {
  float result = 99.0f;
  EXPECT_FALSE(BINOMIAL(0, 10, 0.5f, 0.75f, RANK_TOLERANCE, result));
  EXPECT_LT(result, 0.0f);
}

}  // namespace
}  // namespace velmora
