// Exact digit cuts and roundings, checked against the whole decimal
// expansion (tests/support/exact_decimal.h) on hard cases and on random
// sweeps over every binade of the single and a wide band of doubles.
#include "platform/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "support/exact_decimal.h"

namespace velmora {
namespace {

// A random finite single, every bit pattern equally likely.
float randomSingle(std::mt19937& random) {
  for (;;) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isfinite(v)) return v;
  }
}

// A random double of binary exponent e.
double randomDouble(std::mt19937_64& random, int e) {
  const uint64_t fraction = random() & ((uint64_t(1) << 52) - 1);
  const double v = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -52), e);
  return random() % 2 == 0 ? v : -v;
}

void expectCutMatches(double value, int place, const CutDecimal& cut) {
  const reference::Cut expected = reference::cut(reference::expansion(value), place);
  ASSERT_TRUE(cut.done) << std::hexfloat << value << " at 1E" << place;
  EXPECT_EQ(cut.place, place);
  EXPECT_EQ(std::to_string(cut.digits), expected.digits) << std::hexfloat << value << " at 1E" << place;
  EXPECT_EQ(cut.rest, expected.rest) << std::hexfloat << value << " at 1E" << place;
}

// Decimal exponent of the first significant digit, from the expansion.
int firstPlace(double value) { return reference::expansion(value).exponent; }

// Worked out with Python's fractions: the digits and whether anything is
// left below the cut.
TEST(CutDecimalTest, HardCases) {
  struct Case {
    double value;
    int count;
    uint64_t digits;
    int place;
    bool rest;
  };
  const Case cases[] = {
      {0.1, 18, 100000000000000005ull, -18, true},  // 0.1000000000000000055511...
      {0.5, 8, 50000000, -8, false},
      {1e22, 8, 10000000, 15, false},              // exact double
      {1e23, 18, 999999999999999916ull, 5, true},  // 99999999999999991611392
      {static_cast<double>(FLT_MAX), 8, 34028234, 31, true},
      {static_cast<double>(std::numeric_limits<float>::denorm_min()), 8, 14012984, -52, true},
      {static_cast<double>(FLT_MIN), 3, 117, -40, true},
      {1048576.5, 8, 10485765, -1, false},  // a tie at the eighth digit
      {9999999.5, 8, 99999995, -1, false},
      {0x1.fffffffffffffp-1, 18, 999999999999999888ull, -18, true},
      {123.0, 1, 1, 2, true},
  };
  for (const Case& c : cases) {
    const CutDecimal cut = cutToDigits(c.value, c.count);
    ASSERT_TRUE(cut.done) << c.value;
    EXPECT_EQ(cut.digits, c.digits) << c.value;
    EXPECT_EQ(cut.place, c.place) << c.value;
    EXPECT_EQ(cut.rest, c.rest) << c.value;
    expectCutMatches(c.value, c.place, cut);
  }
}

// Far outside the single range the tables end: the cut says so and the
// roundings still come out exact through the expansion.
TEST(CutDecimalTest, BeyondTheTablesIsNotDone) {
  EXPECT_FALSE(cutToDigits(DBL_MAX, 8).done);
  EXPECT_FALSE(cutToDigits(std::numeric_limits<double>::denorm_min(), 8).done);
  EXPECT_FALSE(cutAtPlace(1e20, -2).done);   // 10^22 digits do not fit 64 bits
  EXPECT_TRUE(cutAtPlace(1e-300, -2).done);  // all below the cut
  EXPECT_EQ(cutAtPlace(1e-300, -2).digits, 0u);
  EXPECT_TRUE(cutAtPlace(1e-300, -2).rest);
  EXPECT_FALSE(cutToDigits(0.0, 8).done);
  EXPECT_FALSE(cutToDigits(1.0, 19).done);

  EXPECT_EQ(roundToDigits(DBL_MAX, 3, Ties::kAwayFromZero).digits, "18");
  EXPECT_EQ(roundToDigits(DBL_MAX, 3, Ties::kAwayFromZero).exponent, 308);
  EXPECT_EQ(roundToDigits(5e-324, 2, Ties::kToEven).digits, "49");
  EXPECT_EQ(roundToDigits(5e-324, 2, Ties::kToEven).exponent, -324);
  EXPECT_EQ(roundToPlace(1e20, -2, Ties::kAwayFromZero).digits, "1");
  EXPECT_EQ(roundToPlace(1e20, -2, Ties::kAwayFromZero).exponent, 20);
}

// Every count of digits for random singles of every binade (subnormals
// included): up to the eight digits of the number texts the cut is always
// made.
TEST(CutDecimalTest, RandomSinglesMatchExpansion) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const float v = randomSingle(random);
    if (v == 0.0f) continue;
    const int count = 1 + static_cast<int>(random() % 18);
    const CutDecimal cut = cutToDigits(v, count);
    if (count <= 8) {
      ASSERT_TRUE(cut.done) << std::hexfloat << v;
    }
    if (cut.done) expectCutMatches(v, firstPlace(v) - count + 1, cut);
    // A cut at a fixed place, as the picture fields make it.
    const int place = -static_cast<int>(random() % 12);
    const CutDecimal fixed = cutAtPlace(v, place);
    if (fixed.done) expectCutMatches(v, place, fixed);
  }
}

// Doubles up to 2^+-120 always fit the tables; beyond, a cut that is made
// must still be exact.
TEST(CutDecimalTest, RandomDoublesMatchExpansion) {
  std::mt19937_64 random(8000);
  std::uniform_int_distribution<int> exponent(-400, 400);
  for (int i = 0; i < 20000; ++i) {
    const int e = exponent(random);
    const double v = randomDouble(random, e);
    const int count = 1 + static_cast<int>(random() % 18);
    const CutDecimal cut = cutToDigits(v, count);
    if (std::abs(e) <= 120) {
      ASSERT_TRUE(cut.done) << std::hexfloat << v;
    }
    if (cut.done) expectCutMatches(v, firstPlace(v) - count + 1, cut);
  }
}

// Short binary fractions have short decimal expansions, so their roundings
// meet exact ties often: both tie rules, every length, against the
// expansion, and values beyond the tables through the fallback.
TEST(RoundDecimalTest, RoundingsMatchExpansion) {
  std::mt19937_64 random(75);
  auto check = [](double v, int keep, int place) {
    const reference::Expansion exact = reference::expansion(v);
    for (bool even : {true, false}) {
      const Ties ties = even ? Ties::kToEven : Ties::kAwayFromZero;
      const reference::Expansion digits = reference::round(exact, keep, even);
      const Decimal d = roundToDigits(v, keep, ties);
      ASSERT_EQ(d.digits, digits.digits) << std::hexfloat << v << " keep " << keep;
      ASSERT_EQ(d.exponent, digits.exponent) << std::hexfloat << v << " keep " << keep;
      const reference::Expansion placed = reference::roundAtPlace(exact, place, even);
      const Decimal p = roundToPlace(v, place, ties);
      ASSERT_EQ(p.digits, placed.digits) << std::hexfloat << v << " at 1E" << place;
      ASSERT_EQ(p.exponent, placed.exponent) << std::hexfloat << v << " at 1E" << place;
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const auto m = static_cast<double>(random() % (uint64_t(1) << 24));
    const double v = std::ldexp(m, static_cast<int>(random() % 60) - 30);
    check(v, 1 + static_cast<int>(random() % 9), static_cast<int>(random() % 16) - 8);
  }
  const double extremes[] = {DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, 1e300, 1e-300, 1e20, 0.0};
  for (double v : extremes) {
    for (int keep : {1, 3, 7, 17, 18, 25}) check(v, keep, -2);
  }
}

}  // namespace
}  // namespace velmora
