// Expected ranks come from tests/ranking/binomial_reference.py, which replays
// the bisection with the binomial cumulative computed in mpmath at 60 digits.
// Every bisection result is a midpoint k / 2^15, exact in single precision,
// and the script shows each decision far from a tie (relative margin 2E-6 or
// more, or an exact tie that the extended sums meet exactly), so the results
// must agree exactly.
#include "stats/binomial_ranks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace velmora {
namespace {

// Direct sum of C(n, i) q^i (1 - q)^(n - i) with exact integer coefficients.
long double directCdf(int k, int n, long double q) {
  long double total = 0;
  uint64_t coefficient = 1;  // C(n, i); exact for n <= 60
  for (int i = 0; i <= k && i <= n; ++i) {
    if (i > 0) coefficient = coefficient * static_cast<uint64_t>(n - i + 1) / static_cast<uint64_t>(i);
    total += static_cast<long double>(coefficient) * std::pow(q, i) * std::pow(1.0L - q, n - i);
  }
  return total;
}

// The plain extended computation, without any rescaling.
long double plainCdf(int k, int n, long double q) {
  long double power = 1;
  for (int i = 0; i < n; ++i) power *= 1.0L - q;
  const long double t = q / (1.0L - q);
  long double term = 1, sum = 1;
  for (int i = 1; i <= k; ++i) {
    term = term * t * (n - i + 1) / i;
    sum += term;
  }
  return sum * power;
}

TEST(BinomialCdf, AgreesWithDirectSumForSmallSamples) {
  struct Case {
    int k, n;
    long double q;
  };
  const Case cases[] = {{0, 1, 0.3L},   {1, 1, 0.3L},   {2, 5, 0.5L},    {3, 10, 0.05L},  {9, 10, 0.99L},
                        {4, 10, 0.45L}, {20, 40, 0.6L}, {59, 60, 0.97L}, {7, 60, 0.002L}, {30, 60, 0.5L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n << " q=" << static_cast<double>(c.q));
    const long double expected = directCdf(c.k, c.n, c.q);
    EXPECT_NEAR(static_cast<double>(binomialCdf(c.k, c.n, c.q)), static_cast<double>(expected),
                static_cast<double>(expected) * 1e-15);
  }
}

TEST(BinomialCdf, EdgesOfTheArguments) {
  EXPECT_EQ(binomialCdf(-1, 10, 0.5L), 0.0L);
  EXPECT_EQ(binomialCdf(0, 0, 0.5L), 1.0L);
  EXPECT_EQ(binomialCdf(3, 10, 0.0L), 1.0L);
  EXPECT_EQ(binomialCdf(9, 10, 1.0L), 0.0L);
  EXPECT_EQ(binomialCdf(10, 10, 1.0L), 1.0L);
  EXPECT_EQ(binomialCdf(2, 5, 0.5L), 0.5L);  // (1 + 5 + 10) / 32, exact
}

// Where the plain extended format holds every intermediate value (n = 8000
// at q = 0.5: 0.5^8000 is about 1E-2408), the scaled sums are bit for bit
// the plain ones, the early end of a negligible tail included.
TEST(BinomialCdf, EqualsThePlainExtendedComputationWhereItIsInRange) {
  for (int k : {0, 1, 100, 3943, 4000, 4100, 4500, 7000, 7999, 8000}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(binomialCdf(k, 8000, 0.5L), plainCdf(k, 8000, 0.5L));
  }
  for (int k : {0, 50, 387, 1000}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(binomialCdf(k, 8000, 0.05L), plainCdf(k, 8000, 0.05L));
  }
}

// Beyond the extended range of the plain sums (0.5^17999 is about 1E-5418,
// 0.01^8000 is 1E-16000) against mpmath.
TEST(BinomialCdf, StaysRightBeyondTheExtendedRange) {
  struct Case {
    int k, n;
    float q;
    double expected;
  };
  const Case cases[] = {
      {880, 17999, 0.05f, 0.2538785001790031719},  {8999, 17999, 0.5f, 0.5},
      {8914, 17999, 0.5f, 0.1025519134697435096},  {17797, 17999, 0.99f, 0.05556677055529326333},
      {150, 17999, 0.01f, 0.01188606252648642973}, {7905, 8000, 0.99f, 0.05459892026499144077},
      {3943, 8000, 0.5f, 0.1032252014151465388},   {0, 17999, 0.0001f, 0.1653005485702653964},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n << " q=" << c.q);
    const long double K = binomialCdf(c.k, c.n, c.q);
    EXPECT_NEAR(static_cast<double>(K), c.expected, c.expected * 1e-13);
  }
  EXPECT_EQ(binomialCdf(0, 17999, 0.5L), 0.0L);  // 1E-5418: below the extended range
}

// The side of a target on which K falls, decided as the full sums decide
// it: clear cases by the quick estimate, targets at K itself and one ulp
// either side by the full sums.
TEST(BinomialCdfBelow, DecidesAsTheFullSums) {
  struct Case {
    int k, n;
    long double q;
  };
  const Case cases[] = {{2, 5, 0.5L},        {0, 1, 0.25L},           {3, 10, 0.0625L},
                        {40, 100, 0.375L},   {387, 8000, 0.05L},      {3999, 8000, 0.5L},
                        {880, 17999, 0.05L}, {8999, 17999, 0.5L},     {17797, 17999, 0.99L},
                        {0, 17999, 0.0001L}, {17998, 17999, 0.9999L}, {10, 10, 0.5L}};
  for (const Case& c : cases) {
    const long double K = binomialCdf(c.k, c.n, c.q);
    const long double targets[] = {K,
                                   std::nextafter(K, 0.0L),
                                   std::nextafter(K, 2.0L),
                                   K * (1 - 1e-12L),
                                   K * (1 + 1e-12L),
                                   K * (1 - 1e-6L),
                                   K * (1 + 1e-6L),
                                   K / 2,
                                   (1 + K) / 2,
                                   0.0L,
                                   1.0L};
    for (long double target : targets) {
      SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n << " q=" << static_cast<double>(c.q)
                                      << " target=" << static_cast<double>(target));
      EXPECT_EQ(binomialCdfBelow(c.k, c.n, c.q, target), K < target);
    }
  }
}

struct SearchCase {
  int16_t n;
  float C, P;
  int16_t r;
  float Pa, Pb;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << "n=" << c.n << " C=" << c.C << " P=" << c.P; }

class RankSearchTable : public testing::TestWithParam<SearchCase> {};

TEST_P(RankSearchTable, RankAndFractions) {
  const SearchCase& c = GetParam();
  int16_t r = -1;
  float Pa = c.P, Pb = c.P;
  rankSearch(r, c.n, c.C, Pa, Pb, RANK_TOLERANCE);
  EXPECT_EQ(r, c.r);
  EXPECT_EQ(Pa, c.Pa);
  EXPECT_EQ(Pb, c.Pb);
  if (r > 0) {
    EXPECT_LE(Pa, c.P + RANK_TOLERANCE);
    EXPECT_GT(Pb, c.P);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RankSearchTable,
    testing::Values(
        // Worked example: r = 4, Pa about 0.45767, Pb about 0.55551.
        SearchCase{10, 0.75f, 0.5f, 4, 0.457672119140625f, 0.555511474609375f},
        // K(2; 5, 0.5) = 1/2 exactly: not above 1 - C, so r = 3 and Pa = 0.5 + 2^-15.
        SearchCase{5, 0.5f, 0.5f, 3, 0.500030517578125f, 0.686187744140625f},
        // ln(0.25) / ln(0.95) is about 27 > 10: no rank, Pa and Pb keep P.
        SearchCase{10, 0.75f, 0.05f, 0, 0.05f, 0.05f}, SearchCase{40, 0.95f, 0.05f, 0, 0.05f, 0.05f},
        SearchCase{36, 0.99f, 0.01f, 0, 0.01f, 0.01f},
        // r = n: Pb is the bisection's value next to 1.
        SearchCase{10, 0.75f, 0.99f, 10, 0.971649169921875f, 0.999969482421875f},
        SearchCase{8000, 0.75f, 0.05f, 387, 0.049957275390625f, 0.050079345703125f},
        SearchCase{8000, 0.9f, 0.5f, 3943, 0.499969482421875f, 0.500091552734375f},
        SearchCase{8000, 0.95f, 0.99f, 7905, 0.989959716796875f, 0.990020751953125f},
        SearchCase{17999, 0.75f, 0.05f, 880, 0.049957275390625f, 0.050018310546875f},
        SearchCase{17999, 0.9f, 0.5f, 8914, 0.499969482421875f, 0.500030517578125f},
        SearchCase{17999, 0.95f, 0.99f, 17797, 0.989959716796875f, 0.990020751953125f}),
    [](const testing::TestParamInfo<SearchCase>& info) {
      using testnames::nameOf;
      return "N" + std::to_string(info.param.n) + "_C" + nameOf(info.param.C) + "_P" + nameOf(info.param.P);
    });

struct TableCase {
  int16_t step, n;
  float c;
  std::vector<float> expected;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << "step=" << c.step << " n=" << c.n << " c=" << c.c;
}

class RankTableTable : public testing::TestWithParam<TableCase> {};

TEST_P(RankTableTable, Values) {
  const TableCase& c = GetParam();
  std::vector<float> table = {42.0f};  // cleared first
  rankTable(c.step, c.n, c.c, table, RANK_TOLERANCE);
  EXPECT_EQ(table, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RankTableTable,
    testing::Values(
        // Worked example: 0.0057, 0.0410, 0.0977, 0.1687, 0.2514, 0.3449, 0.4503,
        // 0.5709, 0.7169 (the 5 % ranks of ranks 1 ... 9, the middle rank once).
        TableCase{1,
                  9,
                  0.05f,
                  {0.005706787109375f, 0.041046142578125f, 0.097747802734375f, 0.168731689453125f,
                   0.251373291015625f, 0.344940185546875f, 0.450347900390625f, 0.570892333984375f,
                   0.716888427734375f}},
        // Ranks 1, 4, 7, 10 and 11, 14, 17, 20; worked example: first 0.0053, last 0.8913.
        TableCase{3,
                  20,
                  0.1f,
                  {0.005279541015625f, 0.090240478515625f, 0.206634521484375f, 0.338165283203125f,
                   0.384735107421875f, 0.532745361328125f, 0.695831298828125f, 0.891265869140625f}},
        // Ranks 1, 3, 5 and 7, 9, 11: the last rank 5 is below mid = 6.
        TableCase{2,
                  11,
                  0.25f,
                  {0.025787353515625f, 0.159332275390625f, 0.317352294921875f, 0.488922119140625f,
                   0.673919677734375f, 0.881561279296875f}},
        TableCase{401, 8000, 0.05f, {3.0517578125e-5f,   0.046295166015625f, 0.094879150390625f,
                                     0.143951416015625f, 0.193267822265625f, 0.242767333984375f,
                                     0.292449951171875f, 0.342193603515625f, 0.392059326171875f,
                                     0.442047119140625f, 0.539642333984375f, 0.589874267578125f,
                                     0.640228271484375f, 0.690704345703125f, 0.741302490234375f,
                                     0.792022705078125f, 0.842864990234375f, 0.894073486328125f,
                                     0.945648193359375f, 0.999603271484375f}},
        TableCase{900, 17999, 0.05f, {3.0517578125e-5f,   0.047393798828125f, 0.096405029296875f,
                                      0.145721435546875f, 0.195159912109375f, 0.244781494140625f,
                                      0.294464111328125f, 0.344207763671875f, 0.394073486328125f,
                                      0.443939208984375f, 0.543853759765625f, 0.593902587890625f,
                                      0.644073486328125f, 0.694305419921875f, 0.744598388671875f,
                                      0.795013427734375f, 0.845550537109375f, 0.896270751953125f,
                                      0.947235107421875f, 0.999847412109375f}},
        TableCase{900, 17999, 0.25f, {3.0517578125e-5f,   0.048980712890625f, 0.098541259765625f,
                                      0.148223876953125f, 0.198028564453125f, 0.247894287109375f,
                                      0.297760009765625f, 0.347625732421875f, 0.397613525390625f,
                                      0.447540283203125f, 0.547454833984375f, 0.597503662109375f,
                                      0.647552490234375f, 0.697662353515625f, 0.747772216796875f,
                                      0.797943115234375f, 0.848175048828125f, 0.898468017578125f,
                                      0.948883056640625f, 0.999908447265625f}},
        TableCase{0, 10, 0.05f, {}},  // no step: nothing to do
        TableCase{1, 0, 0.05f, {}}),
    [](const testing::TestParamInfo<TableCase>& info) {
      using testnames::nameOf;
      return "Step" + std::to_string(info.param.step) + "_N" + std::to_string(info.param.n) + "_C" +
             nameOf(info.param.c);
    });

// By the symmetry of the binomial the c-rank of rank j is 1 minus the
// (1 - c)-rank of rank n + 1 - j; the two bisections each land within one
// final half-bracket (2^-15) of their roots.
TEST(RankTable, MirrorsTheComplementaryLevel) {
  for (int16_t n : {int16_t{9}, int16_t{10}, int16_t{25}}) {
    for (float c : {0.05f, 0.25f}) {
      std::vector<float> lower, upper;
      rankTable(1, n, c, lower, RANK_TOLERANCE);
      rankTable(1, n, 1.0f - c, upper, RANK_TOLERANCE);
      ASSERT_EQ(lower.size(), static_cast<std::size_t>(n));
      ASSERT_EQ(upper.size(), static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(testing::Message() << "n=" << n << " c=" << c << " k=" << k);
        EXPECT_NEAR(lower[k], 1.0f - upper[n - 1 - k], 2.0 / 32768);
        if (k > 0) {
          EXPECT_GT(lower[k], lower[k - 1]);
        }
      }
    }
  }
}

TEST(RankTable, LengthFollowsTheStep) {
  // 2J entries, one less when n is odd and the last rank of the first half is
  // the middle one; J = (mid - 1) / step + 1.
  struct Case {
    int16_t step, n;
    std::size_t length;
  };
  const Case cases[] = {{1, 1, 1}, {1, 2, 2}, {2, 5, 3}, {2, 7, 4}, {3, 7, 3}, {5, 100, 20}, {6, 120, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step=" << c.step << " n=" << c.n);
    std::vector<float> table;
    rankTable(c.step, c.n, 0.1f, table, RANK_TOLERANCE);
    EXPECT_EQ(table.size(), c.length);
  }
}

TEST(ConfidenceRank, ResultIsWithinTheToleranceOfTheRoot) {
  // The 5 % rank of rank 1 of 9 is 1 - 0.95^(1/9) = 0.0056830.
  EXPECT_NEAR(confidenceRank(1, 9, 0.05f, RANK_TOLERANCE), 0.0056830, 1e-4);
  // Rank n + 1: K(n) = 1 for every q, so the bisection runs up to 1 - 2^-15.
  EXPECT_EQ(confidenceRank(11, 10, 0.75f, RANK_TOLERANCE), 0.999969482421875f);
}

}  // namespace
}  // namespace velmora
