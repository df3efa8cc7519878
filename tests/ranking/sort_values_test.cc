#include "ranking/sort_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace velmora {
namespace {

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

}  // namespace
}  // namespace velmora
