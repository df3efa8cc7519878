// The radix sort of times leaves the array std::sort leaves, for large
// arrays (the radix passes, with digits all times share skipped) and small
// ones, with ties, zeros of both signs and negative values.
#include "stats/sort_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace velmora::stats {
namespace {

TEST(SortTimes, LeavesTheArrayOfAComparisonSort) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<std::vector<double>> cases;
  for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{5000}, size_t{70000}}) {
    std::vector<double> wide(n), narrow(n), whole(n);
    for (size_t i = 0; i < n; ++i) {
      wide[i] = 1e3 * std::pow(-std::log(1 - uniform(random)), 1 / 1.7) * std::pow(10, (i % 9) - 4.0);
      narrow[i] = 1000 + uniform(random);               // high digits all shared
      whole[i] = std::floor(100 * uniform(random));     // many ties and 0
    }
    cases.insert(cases.end(), {wide, narrow, whole});
  }
  std::vector<double> signed_(6000);
  for (size_t i = 0; i < signed_.size(); ++i) signed_[i] = (i % 3 == 0 ? -1.0 : 1.0) * (i % 50);
  signed_[17] = -0.0;
  cases.push_back(signed_);
  std::vector<double> sortedAlready(5000);
  for (size_t i = 0; i < sortedAlready.size(); ++i) sortedAlready[i] = 0.5 * static_cast<double>(i);
  cases.push_back(sortedAlready);
  for (std::vector<double>& times : cases) {
    std::vector<double> expected = times;
    std::sort(expected.begin(), expected.end());
    sortTimes(times);
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < times.size(); ++i) {
      ASSERT_EQ(times[i], expected[i]) << i;
      ASSERT_EQ(std::signbit(times[i]), std::signbit(expected[i])) << i;
    }
  }
}

}  // namespace
}  // namespace velmora::stats
