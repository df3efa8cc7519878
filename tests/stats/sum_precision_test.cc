// The single sums' digits on tight data: the example of 20 values near
// 1000 with 0.3 % spread, where the single-precision Lognormal cc is .7582
// against the exact .98967 (both computed in Python, the exact one about the
// means in double precision), and samples whose sums serve.
#include "stats/sum_precision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/regression_sums.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {

std::vector<float> positions(size_t n) {
  std::vector<float> F;
  for (size_t i = 1; i <= n; ++i) F.push_back(static_cast<float>((i - 0.3) / (n + 0.4)));
  return F;
}

struct PrecisionCase {
  const char* name;
  std::vector<float> values;
  LifeScale scale;
  bool keepsDigits;
};

// Ascending, as ranking leaves the failures.
const std::vector<float> kTight = {995.119f,  995.474f,  996.003f,  997.079f,  997.206f,
                                   998.686f,  998.900f,  999.215f,  999.223f,  999.284f,
                                   999.871f,  999.907f,  1000.284f, 1000.473f, 1001.764f,
                                   1002.188f, 1002.977f, 1003.381f, 1003.750f, 1005.699f};
const std::vector<float> kBearings = {17.88f, 28.92f, 33.00f,  41.52f,  42.12f,  45.60f,  48.48f, 51.84f,
                                      51.96f, 54.12f, 55.56f,  67.80f,  68.64f,  68.64f,  68.88f, 84.12f,
                                      93.12f, 98.64f, 105.12f, 105.84f, 127.92f, 128.04f, 173.40f};

class SumPrecision : public testing::TestWithParam<PrecisionCase> {};

TEST_P(SumPrecision, TellsNoiseFromDigits) {
  const PrecisionCase& c = GetParam();
  const auto n = static_cast<int16_t>(c.values.size());
  const std::vector<float> F = positions(c.values.size());
  const PaperOrdinates ordinates = paperOrdinates(F, n, c.scale);
  const RegressionSums sums = regressionSums(c.values, 0.0f, ordinates);
  const bool keeps =
      roundingIsHarmless(sums, n) || centredSumsAgree(sums, c.values, 0.0f, ordinates.y, c.scale);
  EXPECT_EQ(keeps, c.keepsDigits);
  // What the bound clears, the second look confirms.
  if (roundingIsHarmless(sums, n)) {
    EXPECT_TRUE(centredSumsAgree(sums, c.values, 0.0f, ordinates.y, c.scale));
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SumPrecision,
                         testing::Values(PrecisionCase{"TightLognormal", kTight, kLognormalScale, false},
                                         PrecisionCase{"TightWeibull", kTight, kWeibullScale, false},
                                         PrecisionCase{"BearingsLognormal", kBearings, kLognormalScale,
                                                       true},
                                         PrecisionCase{"BearingsWeibull", kBearings, kWeibullScale, true},
                                         PrecisionCase{"BearingsNormal", kBearings, kNormalScale, true}),
                         [](const testing::TestParamInfo<PrecisionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
