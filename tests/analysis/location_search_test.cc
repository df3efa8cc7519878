// Expected values: the single-precision model of
// tests/analysis/analysis_reference.py (single_model.py), and hand calculation.
#include "analysis/location_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/sample_checks.h"

namespace velmora {
namespace {

TEST(ParabolaVertex, HandValues) {
  // Through (1, 0.9), (2, 1.0), (3, 0.95): u2 + h (w1 - w3) / (2 (w1 - 2 w2 + w3))
  // = 2 + (-0.05) / (-0.3) = 2.1667.
  EXPECT_NEAR(parabolaVertex(10, 3, 0.9f, 1.0f, 0.95f), 2.1666667, 2e-6);
  // Symmetric neighbours: the vertex is the middle step.
  EXPECT_NEAR(parabolaVertex(10, 5, 0.8f, 0.9f, 0.8f), 4, 1e-6);
}

TEST(ParabolaVertex, DegenerateParabolaFallsBackToTheGridStep) {
  // Collinear points have no vertex; equal ones neither.
  EXPECT_EQ(parabolaVertex(10, 4, 0.5f, 0.6f, 0.7f), 3.0f);
  EXPECT_EQ(parabolaVertex(10, 4, 0.6f, 0.6f, 0.6f), 3.0f);
}

struct GridCase {
  const char* name;
  std::vector<float> values;
  Distribution distribution;
  std::vector<double> cc;  // steps 1..10
  int bestK;
  double suggestion;
};

class LocationGridTable : public testing::TestWithParam<GridCase> {};

TEST_P(LocationGridTable, CcAndSuggestion) {
  const GridCase& c = GetParam();
  AnalysisBench bench;
  bench.load(c.values, c.distribution);
  const LocationGrid grid = searchLocation(bench.state.sample, c.distribution);
  for (int k = 1; k <= kLocationSteps; ++k) {
    ASSERT_TRUE(grid.cc[k - 1].has_value()) << k;
    EXPECT_NEAR(*grid.cc[k - 1], c.cc[k - 1], 2e-7) << "step " << k;
  }
  EXPECT_EQ(grid.bestK, c.bestK);
  EXPECT_NEAR(grid.suggestion, c.suggestion, 1e-6 * (1 + c.suggestion));
}

INSTANTIATE_TEST_SUITE_P(Samples, LocationGridTable,
                         testing::Values(
                             // cc falls steadily from xo 0 to xo 9: the suggestion is xo 0.
                             GridCase{"CompleteWeibull",
                                      {10, 20, 30, 40, 50},
                                      Distribution::Weibull,
                                      {0.994874895, 0.993828177, 0.99250114, 0.990792513, 0.988561034,
                                       0.985584557, 0.9814924, 0.975611627, 0.966525435, 0.950236797},
                                      1,
                                      0.0},
                             // The suspension at 15 counts in x1 only through dataValues(1) = 10.
                             GridCase{"CensoredWeibull",
                                      {10, -15, 20, 30},
                                      Distribution::Weibull,
                                      {0.999398768, 0.999065161, 0.99859345, 0.997938216, 0.997023165,
                                       0.995735824, 0.993886113, 0.991138399, 0.986802995, 0.979017317},
                                      1,
                                      0.0},
                             // The bearings peak at step 6: the parabola vertex lies between
                             // (8.1096 with the cc of double-precision sums).
                             GridCase{"BallBearings",
                                      {17.88f, 28.92f, 33.00f,  41.52f,  42.12f,  45.60f,  48.48f, 51.84f,
                                       51.96f, 54.12f, 55.56f,  67.80f,  68.64f,  68.64f,  68.88f, 84.12f,
                                       93.12f, 98.64f, 105.12f, 105.84f, 127.92f, 128.04f, 173.40f},
                                      Distribution::Weibull,
                                      {0.985062957, 0.986284554, 0.987396717, 0.988309145, 0.988899589,
                                       0.988932908, 0.987992883, 0.985210121, 0.978482068, 0.960762441},
                                      6,
                                      8.10720539},
                             // A large common offset: the best step is the last, 0.9 x1. The sums
                             // of ln x near 4.7 lose the fourth digit of cc to rounding.
                             GridCase{"OffsetLognormal",
                                      {105, 108, 112, 118, 126, 140},
                                      Distribution::Lognormal,
                                      {0.973095834, 0.97388047, 0.97479707, 0.976025105, 0.977451861,
                                       0.979273975, 0.981649697, 0.98491174, 0.989522874, 0.996078551},
                                      10,
                                      94.5}),
                         [](const testing::TestParamInfo<GridCase>& info) { return info.param.name; });

TEST(LocationGrid, SuspensionBelowEveryFailureSetsTheGrid) {
  AnalysisBench bench;
  bench.load({10, 20, -5, 30}, Distribution::Weibull);
  const LocationGrid grid = searchLocation(bench.state.sample, Distribution::Weibull);
  EXPECT_EQ(grid.x1, 5.0f);
  EXPECT_FLOAT_EQ(gridLocation(grid.x1, 10), 4.5f);
}

TEST(LocationGrid, FailuresTooCloseForAnyLine) {
  // ln(1000000) and ln(1000000.0625) differ by 6E-8, below the rounding of
  // the single-precision sums at every step of the grid.
  AnalysisBench bench;
  bench.load({1000000.0f, 1000000.0625f}, Distribution::Weibull);
  const LocationGrid grid = searchLocation(bench.state.sample, Distribution::Weibull);
  for (const auto& cc : grid.cc) EXPECT_FALSE(cc.has_value());
  EXPECT_EQ(grid.bestK, 0);
}

}  // namespace
}  // namespace velmora
