// Expected sums: mpmath at 40 digits over the single-precision points (the
// Normal ordinate taken as the single result of the Odeh and Evans formula),
// each sum rounded to single once; cc from those single sums.
#include "stats/regression_sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include "stats/stat_library.h"

namespace velmora {
namespace {

const std::vector<float> kValues = {10.0f, 20.0f, 30.0f};
const std::vector<float> kRanks = {0.159091f, 0.462121f, 0.765152f};

struct SumsCase {
  const char* name;
  LifeScale scale;
  float xo;
  RegressionSums expected;
  double cc;
};

class RegressionSumsTable : public testing::TestWithParam<SumsCase> {};

TEST_P(RegressionSumsTable, SumsAndCorrelation) {
  const SumsCase& c = GetParam();
  const RegressionSums s = regressionSums(kValues, c.xo, kRanks, 3, c.scale);
  const std::array<std::pair<float, float>, 5> pairs = {{{s.Sx, c.expected.Sx},
                                                         {s.Sxx, c.expected.Sxx},
                                                         {s.Sy, c.expected.Sy},
                                                         {s.Syy, c.expected.Syy},
                                                         {s.Sxy, c.expected.Sxy}}};
  for (const auto& [actual, expected] : pairs) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 2.4e-7);
  }
  const std::optional<float> cc = correlationCoefficient(s, 3);
  ASSERT_TRUE(cc.has_value());
  EXPECT_NEAR(*cc, c.cc, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RegressionSumsTable,
    testing::Values(
        SumsCase{"Weibull",
                 kWeibullScale,
                 0.0f,
                 {8.699514389038086f, 25.844453811645508f, -1.8599860668182373f, 3.438420295715332f,
                  -4.206682205200195f},
                 0.9993984962},
        SumsCase{"WeibullWithLocation",
                 kWeibullScale,
                 4.5f,
                 {7.684266567230225f, 20.907407760620117f, -1.8599860668182373f, 3.438420295715332f,
                  -3.0971932411193848f},
                 0.9964356049},
        SumsCase{"Normal",
                 kNormalScale,
                 0.0f,
                 {60.0f, 1400.0f, -0.3703187108039856f, 1.5281381607055664f, 9.805370330810547f},
                 0.9995933451},
        SumsCase{"NormalIgnoresLocation",
                 kNormalScale,
                 4.5f,
                 {60.0f, 1400.0f, -0.3703187108039856f, 1.5281381607055664f, 9.805370330810547f},
                 0.9995933451},
        SumsCase{"Lognormal",
                 kLognormalScale,
                 4.5f,
                 {7.684266567230225f, 20.907407760620117f, -0.3703187108039856f, 1.5281381607055664f,
                  0.37916749715805054f},
                 0.9853528255}),
    [](const testing::TestParamInfo<SumsCase>& info) { return info.param.name; });

TEST(RegressionSums, WeibullSumsAreTheLogarithms) {
  const RegressionSums s = regressionSums(kValues, 0.0f, kRanks, 3, kWeibullScale);
  EXPECT_NEAR(s.Sx, std::log(10.0) + std::log(20.0) + std::log(30.0), 1e-5);
  EXPECT_NEAR(s.Sy,
              std::log(-std::log(0.840909)) + std::log(-std::log(0.537879)) + std::log(-std::log(0.234848)),
              1e-5);
}

TEST(RegressionSums, NoPointsSumNothing) {
  const RegressionSums none = regressionSums(kValues, 0.0f, kRanks, 0, kWeibullScale);
  EXPECT_EQ(none.Sx, 0.0f);
  EXPECT_EQ(none.Sxy, 0.0f);
}

// The sums as their definition reads, in one pass: every x by logl of the
// extended difference, every sum in the extended format, rounded once.
RegressionSums directSums(const std::vector<float>& values, float xo, const std::vector<float>& ranks,
                          LifeScale scale) {
  long double sx = 0, sxx = 0, sy = 0, syy = 0, sxy = 0;
  for (std::size_t j = 0; j < values.size(); ++j) {
    const long double F = ranks[j];
    const long double y = scale.extremeValue() ? std::log(-std::log(1.0L - F))
                                               : static_cast<long double>(screenNormalQuantile(ranks[j]));
    const long double x = !scale.logValues ? static_cast<long double>(values[j])
                                           : std::log(static_cast<long double>(values[j]) - xo);
    sx += x;
    sxx += x * x;
    sy += y;
    syy += y * y;
    sxy += x * y;
  }
  return RegressionSums{static_cast<float>(sx), static_cast<float>(sxx), static_cast<float>(sy),
                        static_cast<float>(syy), static_cast<float>(sxy)};
}

// Plotting positions (i - 0.3) / (n + 0.4).
std::vector<float> positions(std::size_t n) {
  std::vector<float> ranks;
  for (std::size_t i = 1; i <= n; ++i) {
    ranks.push_back(static_cast<float>((i - 0.3) / (static_cast<double>(n) + 0.4)));
  }
  return ranks;
}

std::vector<float> randomValues(std::size_t n, float low, float high, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(low, high);
  std::vector<float> values(n);
  for (float& v : values) v = value(random);
  std::sort(values.begin(), values.end());
  return values;
}

struct HardSample {
  const char* name;
  std::function<std::vector<float>()> values;
  std::vector<float> locations;
  // The points' fractions: plotting positions unless a sample of
  // pre-ranked points gives its own.
  std::function<std::vector<float>(std::size_t)> ranks = positions;
};

// Fractions below 2^-29, where 1 - F in double is rounded: there ln(-ln(1 -
// F)) in double rounds to another single than logl's ordinate (searched
// over every single in (2^-31, 1); above 2^-29 no single F gives a double
// ordinate that rounds otherwise).
constexpr float kHardFractions[] = {0x1.35c516p-31f, 0x1.49b382p-31f, 0x1.d0422ap-31f};

// Fractions as a file of pre-ranked points may hold them: any single in
// (0, 1), the hard ones and the ends of the range among them.
std::vector<float> anyFractions(std::size_t n) {
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> bits(1, 0x3f7fffffu);
  std::vector<float> ranks = {kHardFractions[0], kHardFractions[1], kHardFractions[2],
                              0x1p-149f,         0x1p-29f,          1.0f - 0x1p-24f};
  while (ranks.size() < n) ranks.push_back(std::bit_cast<float>(bits(random)));
  ranks.resize(n);
  std::sort(ranks.begin(), ranks.end());
  return ranks;
}

void PrintTo(const HardSample& c, std::ostream* os) { *os << c.name; }

class RegressionSumsBitForBit : public testing::TestWithParam<HardSample> {};

// The sums (taken by a faster way where it is sure of the singles) are the
// direct sums bit for bit, on samples that push the logarithms and the sums
// to their edges, by both logarithmic papers and at each location; and the
// ordinates taken once serve every location.
TEST_P(RegressionSumsBitForBit, EqualTheDirectSums) {
  const HardSample& c = GetParam();
  const std::vector<float> values = c.values();
  const std::vector<float> ranks = c.ranks(values.size());
  const auto n = static_cast<int16_t>(values.size());
  for (LifeScale scale : {kLognormalScale, kWeibullScale}) {
    const PaperOrdinates ordinates = paperOrdinates(ranks, n, scale);
    for (float xo : c.locations) {
      const RegressionSums expected = directSums(values, xo, ranks, scale);
      for (const RegressionSums& s :
           {regressionSums(values, xo, ranks, n, scale), regressionSums(values, xo, ordinates)}) {
        EXPECT_EQ(s.Sx, expected.Sx) << scale.extremeValue() << " " << xo;
        EXPECT_EQ(s.Sxx, expected.Sxx) << scale.extremeValue() << " " << xo;
        EXPECT_EQ(s.Sy, expected.Sy) << scale.extremeValue() << " " << xo;
        EXPECT_EQ(s.Syy, expected.Syy) << scale.extremeValue() << " " << xo;
        EXPECT_EQ(s.Sxy, expected.Sxy) << scale.extremeValue() << " " << xo;
      }
    }
  }
}

// ln(v - xo) = 1 + 5.5 2^-23 less about 2^-54: logl rounds it to the single
// below the midpoint, the logarithm in double to the midpoint itself, which
// the tie takes to the single above.
constexpr float kMidpointValue = 0x1.5bf0c8p+1f;
constexpr float kMidpointLocation = 0x1.833f4p-28f;

INSTANTIATE_TEST_SUITE_P(
    Samples, RegressionSumsBitForBit,
    testing::Values(
        HardSample{"Lifetimes8000",
                   [] { return randomValues(8000, 50, 1500, 1); },
                   {0.0f, 5.0f, 25.0f, 49.0f, 49.99f}},
        HardSample{
            "LocationAtTheSmallest", [] { return randomValues(500, 10, 30, 2); }, {0.0f, 9.9f, 9.9999f}},
        HardSample{"DifferencesNearOne",
                   [] {
                     std::vector<float> v;
                     for (int k = -200; k <= 200; ++k) v.push_back(6.0f + k * 0x1p-21f);
                     return v;
                   },
                   {5.0f, 5.0f + 0x1p-20f}},
        HardSample{"SingleRangeEnds",
                   [] {
                     return std::vector<float>{1e-44f, 1e-40f, 1.2e-38f, 1e-10f, 1.0f,
                                               1e10f,  1e30f,  1e38f,    3.4e38f};
                   },
                   {0.0f, 1e-45f}},
        HardSample{"LocationTinyBesideTheValues",
                   [] { return randomValues(300, 1e29f, 1e30f, 3); },
                   {1e-30f, 1e20f, 9.9e28f}},
        HardSample{"TiedValues", [] { return std::vector<float>(1000, 123.456f); }, {0.0f, 100.0f}},
        HardSample{
            "MidpointLogarithm", [] { return std::vector<float>{kMidpointValue}; }, {kMidpointLocation}},
        HardSample{"HardOrdinateAlone",
                   [] { return std::vector<float>{20.0f}; },
                   {0.0f},
                   [](std::size_t) { return std::vector<float>{kHardFractions[0]}; }},
        HardSample{
            "FractionsAnywhere", [] { return randomValues(2000, 5, 500, 4); }, {0.0f, 4.0f}, anyFractions}),
    [](const testing::TestParamInfo<HardSample>& info) { return info.param.name; });

// The single ordinates and log differences (the plot points) are the
// extended ones rounded, bit for bit; the hard fractions are those where
// the unchecked double ordinate would round to the other single.
TEST(PaperOrdinates, SinglesAreTheExtendedOnesRounded) {
  for (float F : kHardFractions) {
    const long double direct = std::log(-std::log(1.0L - static_cast<long double>(F)));
    EXPECT_NE(static_cast<float>(std::log(-std::log(1.0 - static_cast<double>(F)))),
              static_cast<float>(direct));
  }
  std::vector<float> ranks = anyFractions(200000);
  for (std::size_t n : {1, 2, 3, 10, 100, 8000, 32767}) {
    const std::vector<float> p = positions(n);
    ranks.insert(ranks.end(), p.begin(), p.end());
  }
  ranks.push_back(1.0f);  // the last of a pre-ranked file: an infinite ordinate
  // In chunks of at most the 32767 points a count can hold.
  for (LifeScale scale : {kNormalScale, kWeibullScale}) {
    for (std::size_t start = 0; start < ranks.size(); start += 30000) {
      const auto chunk =
          std::span<const float>(ranks).subspan(start, std::min<std::size_t>(30000, ranks.size() - start));
      const PaperOrdinates o = paperOrdinates(chunk, static_cast<int16_t>(chunk.size()), scale);
      ASSERT_EQ(o.y.size(), chunk.size());
      for (std::size_t j = 0; j < chunk.size(); ++j) {
        const float direct = scale.extremeValue() ? static_cast<float>(std::log(-std::log(1.0L - chunk[j])))
                                                  : screenNormalQuantile(chunk[j]);
        ASSERT_EQ(std::bit_cast<uint32_t>(singleOrdinate(o, j)), std::bit_cast<uint32_t>(direct))
            << std::hexfloat << chunk[j];
      }
    }
  }
}

TEST(PaperOrdinates, LogDifferencesAreTheExtendedOnesRounded) {
  struct Case {
    float value, xo;
  };
  std::vector<Case> cases = {{kMidpointValue, kMidpointLocation},
                             {5, 5},
                             {1, 0},
                             {1e-45f, 0},
                             {3.4e38f, 1e-45f},
                             {1e30f, 1e-30f},
                             {6.0f + 0x1p-21f, 6.0f}};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int k = 0; k < 200000; ++k) {
    const float v = std::ldexp(1 + unit(random), static_cast<int>(random() % 60) - 30);
    cases.push_back({v, v * unit(random)});
  }
  for (const Case& c : cases) {
    const float direct = static_cast<float>(std::log(static_cast<long double>(c.value) - c.xo));
    ASSERT_EQ(std::bit_cast<uint32_t>(singleLogDifference(c.value, c.xo)), std::bit_cast<uint32_t>(direct))
        << std::hexfloat << c.value << " " << c.xo;
  }
  EXPECT_NE(static_cast<float>(std::log(static_cast<double>(kMidpointValue) - kMidpointLocation)),
            static_cast<float>(std::log(static_cast<long double>(kMidpointValue) - kMidpointLocation)));
}

TEST(CorrelationCoefficient, UndefinedLines) {
  // One point: 0 / 0.
  EXPECT_FALSE(
      correlationCoefficient(regressionSums(kValues, 0.0f, kRanks, 1, kWeibullScale), 1).has_value());
  // All x equal: the x spread is rounding noise of the single sums.
  const std::vector<float> same = {20.0f, 20.0f, 20.0f};
  EXPECT_FALSE(correlationCoefficient(regressionSums(same, 0.0f, kRanks, 3, kWeibullScale), 3).has_value());
  EXPECT_FALSE(correlationCoefficient(regressionSums(same, 0.0f, kRanks, 3, kNormalScale), 3).has_value());
  // Negative radicand from inconsistent sums.
  const RegressionSums inconsistent{1.0f, 0.1f, 1.0f, 1.0f, 0.5f};
  EXPECT_FALSE(correlationCoefficient(inconsistent, 3).has_value());
  EXPECT_FALSE(correlationCoefficient(RegressionSums{}, 3).has_value());
}

TEST(CorrelationCoefficient, NeverPastOne) {
  // Two points lie on a line: the single sums' rounding must not show as
  // a cc above 1 (x = ln 5, ln 7 on Weibull paper at F = 0.8 and 0.9).
  const std::vector<float> x = {5.0f, 7.0f};
  const std::vector<float> f = {0.8f, 0.9f};
  for (LifeScale scale : {kNormalScale, kLognormalScale, kWeibullScale}) {
    const std::optional<float> cc = correlationCoefficient(regressionSums(x, 0.0f, f, 2, scale), 2);
    ASSERT_TRUE(cc.has_value()) << scale.logValues << scale.extremeValue();
    EXPECT_LE(*cc, 1.0f);
    EXPECT_NEAR(*cc, 1.0f, 1e-5f);
  }
}

TEST(CorrelationCoefficient, StraightLineGivesOne) {
  // x = 3 + 2 y exactly in small binary fractions: every sum is exact.
  const std::vector<float> y = {-1.0f, 0.5f, 2.0f};
  RegressionSums line;
  for (float v : y) {
    const float x = 3.0f + 2.0f * v;
    line.Sx += x;
    line.Sxx += x * x;
    line.Sy += v;
    line.Syy += v * v;
    line.Sxy += x * v;
  }
  const std::optional<float> cc = correlationCoefficient(line, 3);
  ASSERT_TRUE(cc.has_value());
  EXPECT_EQ(*cc, 1.0f);
}

}  // namespace
}  // namespace velmora
