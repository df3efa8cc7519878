#include "ranking/sort_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// The routine the program sorted with before: Shell's method, gaps halved,
// exchanges on strict "less" only. Every order the sort leaves must be its
// order, bit for bit.
void previousShellSort(std::vector<float>& v, int count) {
  const int size = std::min(count, static_cast<int>(v.size()));
  auto at = [&v](int k) -> float& { return v[static_cast<size_t>(k - 1)]; };
  for (int gap = size / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= size - gap; ++i) {
      int j = i;
      while (at(j + gap) < at(j)) {
        std::swap(at(j), at(j + gap));
        if (j <= gap) break;
        j -= gap;
      }
    }
  }
}

std::vector<uint32_t> bitsOf(const std::vector<float>& v) {
  std::vector<uint32_t> bits;
  for (float x : v) bits.push_back(std::bit_cast<uint32_t>(x));
  return bits;
}

// Values from a small pool, so that ties are many: whole and half numbers of
// both signs, and on request zeros of both signs and NaNs.
std::vector<float> tiedSample(std::mt19937& random, int size, int pool, bool zeros, bool nans) {
  std::uniform_int_distribution<int> pick(-pool, pool);
  std::uniform_int_distribution<int> special(0, 39);
  std::vector<float> v(static_cast<size_t>(size));
  for (float& x : v) {
    x = static_cast<float>(pick(random)) / 2.0f;
    const int s = special(random);
    if (zeros && s == 0) x = 0.0f;
    if (zeros && s == 1) x = -0.0f;
    if (nans && s == 2) x = std::numeric_limits<float>::quiet_NaN();
  }
  return v;
}

TEST(SortValues, MixedSignsWithTies) {
  std::vector<float> v = {5, -3, 2, -7, 2, 9, -1, 0.5f, 4, -3, 8};
  sortValues(v, static_cast<int>(v.size()));
  EXPECT_EQ(v, (std::vector<float>{-7, -3, -3, -1, 0.5f, 2, 2, 4, 5, 8, 9}));
}

TEST(SortValues, CountsBelowTwoChangeNothing) {
  std::vector<float> v = {3, 1, 2};
  sortValues(v, 0);
  EXPECT_EQ(v, (std::vector<float>{3, 1, 2}));
  sortValues(v, 1);
  EXPECT_EQ(v, (std::vector<float>{3, 1, 2}));
  std::vector<float> empty;
  sortValues(empty, 0);
  EXPECT_TRUE(empty.empty());
}

TEST(SortValues, SortsOnlyTheFirstCountEntries) {
  std::vector<float> v = {4, 3, 2, 1, 0, -1};
  sortValues(v, 4);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 0, -1}));
}

// Strict comparison: equal values are never exchanged, which shows on the
// zeros (equal, but told apart by the sign bit). By hand: gap 2 moves the 1
// to the end (one exchange with the zero at position 5); gap 1 then finds
// nothing smaller than its left neighbour.
TEST(SortValues, EqualValuesAreNeverExchanged) {
  std::vector<float> v = {0.0f, -0.0f, 1.0f, -0.0f, 0.0f};
  sortValues(v, 5);
  EXPECT_FALSE(std::signbit(v[0]));
  EXPECT_TRUE(std::signbit(v[1]));
  EXPECT_FALSE(std::signbit(v[2]));
  EXPECT_TRUE(std::signbit(v[3]));
  EXPECT_EQ(v[4], 1.0f);
}

TEST(SortValues, MatchesStandardSortOnRandomSamples) {
  std::mt19937 random(20240601);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  for (int size : {2, 3, 7, 64, 100, 1023, 4096, 17999}) {
    std::vector<float> v(size);
    for (float& x : v) x = std::round(value(random));  // many ties
    std::vector<float> expected = v;
    std::sort(expected.begin(), expected.end());
    sortValues(v, size);
    EXPECT_EQ(v, expected) << "size " << size;
  }
}

// The same array as the previous routine, bit for bit, on samples full of
// ties: every size up to 200, then sizes spread up to 8000, each with a pool
// of few and of many values, with and without signed zeros and NaNs.
TEST(SortValues, LeavesThePreviousShellSortOrderBitForBit) {
  std::mt19937 random(20261230);
  std::vector<int> sizes;
  for (int size = 1; size <= 200; ++size) sizes.push_back(size);
  std::uniform_int_distribution<int> larger(201, 7999);
  for (int k = 0; k < 40; ++k) sizes.push_back(larger(random));
  sizes.push_back(8000);
  for (int size : sizes) {
    for (int pool : {3, 400}) {
      for (const auto& [zeros, nans] : {std::pair{false, false}, {true, false}, {true, true}}) {
        std::vector<float> v = tiedSample(random, size, pool, zeros, nans);
        std::vector<float> expected = v;
        previousShellSort(expected, size);
        sortValues(v, size);
        ASSERT_EQ(bitsOf(v), bitsOf(expected))
            << "size " << size << " pool " << pool << " zeros " << zeros << " nans " << nans;
      }
    }
  }
}

// A count short of the array sorts the first entries alone, whichever way
// the sort goes about it.
TEST(SortValues, PartOfTheArrayAsThePreviousRoutine) {
  std::mt19937 random(7);
  for (bool zeros : {false, true}) {
    std::vector<float> v = tiedSample(random, 500, 20, zeros, false);
    std::vector<float> expected = v;
    previousShellSort(expected, 321);
    sortValues(v, 321);
    EXPECT_EQ(bitsOf(v), bitsOf(expected)) << "zeros " << zeros;
  }
}

}  // namespace
}  // namespace velmora
