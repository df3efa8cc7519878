// The vector e^x against the library's: within 2 units in the last place
// over the whole range, the ends (0 below, infinity above, subnormals
// between), and NaN.
#include "stats/vector_exp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace velmora::stats {
namespace {

TEST(VectorExp, IsTheLibrarysToTwoUnitsInTheLastPlace) {
  std::vector<double> x;
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> wide(-745, 709.7), near(-3, 3);
  for (int i = 0; i < 200000; ++i) x.push_back(i % 2 ? wide(random) : near(random));
  for (double v : {0.0, -0.0, 1.0, -1.0, 1e-300, -1e-300, 0.5 * std::log(2.0), 709.78, -708.5, -744.4, -745.1})
    x.push_back(v);
  std::vector<double> e(x.size());
  expOfEach(x.data(), e.data(), x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double want = std::exp(x[i]);
    if (want < std::numeric_limits<double>::min()) {
      // Subnormal results keep fewer digits: within two of their steps.
      EXPECT_NEAR(e[i], want, 2 * std::numeric_limits<double>::denorm_min()) << x[i];
      continue;
    }
    const double ulp = std::nextafter(want, INFINITY) - want;
    EXPECT_LE(std::abs(e[i] - want), 2 * ulp) << x[i];
  }
  const double ends[] = {-800, 710, INFINITY, -INFINITY, NAN};
  double out[5];
  expOfEach(ends, out, 5);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], INFINITY);
  EXPECT_EQ(out[2], INFINITY);
  EXPECT_EQ(out[3], 0);
  EXPECT_TRUE(std::isnan(out[4]));
}

}  // namespace
}  // namespace velmora::stats
