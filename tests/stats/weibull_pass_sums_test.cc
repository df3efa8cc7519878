// The sums of the Weibull maximum-likelihood iteration against the sums as
// their definition reads: every term by powl and logl, each added in the
// extended format and rounded to single.
#include "stats/weibull_pass_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

#include "stats/single_sum.h"

namespace velmora {
namespace {

WeibullPassSums directSums(const std::vector<float>& values, float xo, float b) {
  SingleSum powers, weightedLogs;
  for (float v : values) {
    const float t = static_cast<float>(std::fabs(static_cast<long double>(v)) - xo);
    const long double power = std::pow(static_cast<long double>(t), static_cast<long double>(b));
    powers.add(power);
    weightedLogs.add(power * std::log(static_cast<long double>(t)));
  }
  return WeibullPassSums{powers.value(), weightedLogs.value()};
}

long double directFailureLogSum(const std::vector<float>& values, float xo) {
  SingleSum logs;
  for (float x : values) {
    if (x > 0) logs.add(std::log(static_cast<long double>(x) - xo));
  }
  return logs.value();
}

// Equal, or both NaN (ln 0 times 0^b).
testing::AssertionResult same(long double actual, long double expected) {
  if (actual == expected || (std::isnan(actual) && std::isnan(expected))) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << std::hexfloat << actual << " against " << expected;
}

// Lifetimes with every fifth unit suspended (negative).
std::vector<float> lifetimes(int n, float low, float high, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(low, high);
  std::vector<float> values(n);
  for (int i = 0; i < n; ++i) values[i] = (i % 5 == 4 ? -1 : 1) * value(random);
  return values;
}

struct PassCase {
  const char* name;
  std::function<std::vector<float>()> values;
  float xo;
  std::vector<float> shapes;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class WeibullPassSumsBitForBit : public testing::TestWithParam<PassCase> {};

TEST_P(WeibullPassSumsBitForBit, EqualTheDirectSums) {
  const PassCase& c = GetParam();
  const std::vector<float> values = c.values();
  const WeibullPassTerms terms(values, c.xo);
  for (float b : c.shapes) {
    const WeibullPassSums expected = directSums(values, c.xo, b);
    for (const WeibullPassSums& s : {terms.sums(b), terms.exactSums(b)}) {
      EXPECT_TRUE(same(s.S0, expected.S0)) << "b = " << b;
      EXPECT_TRUE(same(s.S1, expected.S1)) << "b = " << b;
    }
  }
  std::vector<float> failures;
  for (float v : values) {
    if (v > 0) failures.push_back(v);
  }
  EXPECT_TRUE(same(failureLogSum(failures, c.xo), directFailureLogSum(values, c.xo)));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, WeibullPassSumsBitForBit,
    testing::Values(
        PassCase{"Lifetimes8000",
                 [] { return lifetimes(8000, 50, 1500, 1); },
                 0,
                 {0.3f, 1.0f, 2.629232f, 3.0f, 17.5f}},
        PassCase{"LocationNearTheSmallest",
                 [] { return lifetimes(400, 40, 900, 2); },
                 39.9f,
                 {0.5f, 2.6f, 8.0f}},
        // ln t < 0: S1 negative, and near 0 where t is near 1.
        PassCase{"BelowOne", [] { return lifetimes(500, 0.001f, 1.2f, 3); }, 0, {0.5f, 2.6f, 40.0f}},
        // t^b past the single range (the pass is summed again by powl) and
        // b ln t past the double exponent (powl term by term).
        PassCase{"PastTheRanges",
                 [] { return lifetimes(300, 50, 1500, 4); },
                 0,
                 {14.0f, 90.0f, 300.0f, 2000.0f}},
        PassCase{
            "ShapesOffTheIteration", [] { return lifetimes(200, 0.5f, 30, 5); }, 0, {0.0f, -1.5f, 1e-6f}},
        // 4097^2 = 16785409 lies halfway between the singles 16785408 and
        // 16785410 and rounds to the even 16785408; exp(2 ln 4097) in
        // double lands above the midpoint.
        PassCase{"ExactTie", [] { return std::vector<float>{4097.0f}; }, 0, {2.0f}},
        // ln(x - xo) = 1 + 5.5 2^-23 less about 2^-54: logl rounds it to the
        // single below the midpoint, log in double to the midpoint itself,
        // which the tie takes to the single above.
        PassCase{
            "MidpointLogarithm", [] { return std::vector<float>{0x1.5bf0c8p+1f}; }, 0x1.833f4p-28f, {1.0f}},
        // A failure at the location: ln 0.
        PassCase{"FailureAtTheLocation",
                 [] {
                   return std::vector<float>{3.0f, 5.0f, -7.0f};
                 },
                 3.0f,
                 {1.5f}}),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

TEST(WeibullPassSums, TieRoundsToEven) {
  const WeibullPassTerms terms(std::vector<float>{4097.0f}, 0);
  EXPECT_EQ(terms.sums(2.0f).S0, 16785408.0L);
}

}  // namespace
}  // namespace velmora
