// Expected values: tests/stats/bounds_reference.R, the information criteria
// from survreg's log-likelihood by their formulas, the adjusted
// Anderson-Darling statistic by R's integrate() piece by piece with the
// ranks computed unit by unit, and the classic A^2 of a complete sample.
#include "stats/goodness_of_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats_samples.h"

namespace velmora::stats {
namespace {

TEST(InformationCriteria, FromTheLogLikelihood) {
  const InformationCriteria c = informationCriteria(-129.0626757, 2, 30);
  EXPECT_NEAR(c.aic, 262.1253513, 2e-7);
  EXPECT_NEAR(c.aicc, 262.5697958, 2e-7);
  EXPECT_NEAR(c.bic, 264.9277461, 2e-7);
  // Too few units for AICc's correction.
  EXPECT_EQ(informationCriteria(-3, 2, 3).aicc, INFINITY);
}

TEST(AndersonDarling, IntegralOfACompleteSampleIsTheClassicStatistic) {
  // With Fn = i / n and the integral up to 1 the pieces sum to
  // A^2 = -n - sum (2i - 1) / n (ln z_i + ln(1 - z_(n+1-i))).
  const std::vector<double> z = {0.014539269526205323, 0.17720078623528568, 0.41342392262122651,
                                 0.41342392262122651,  0.44440402712151461, 0.45981668212759341,
                                 0.57896146093580614,  0.73275564488006006, 0.88124178416850518,
                                 0.95942308884912952};
  std::vector<double> steps;
  for (int i = 1; i <= 10; ++i) steps.push_back(i / 10.0);
  EXPECT_NEAR(andersonDarlingIntegral(z, steps, 1, 10), 0.3360111427, 1e-9);
}

TEST(AndersonDarling, AdjustedForCensoredDataAtBenardsPositions) {
  const struct {
    std::string name;
    LocationScaleModel model;
    std::vector<Observation> data;
    double statistic;
  } cases[] = {{"shock absorbers", weibullModel(), samples::shockAbsorbers(), 0.3384746865},
               {"censored lognormal", lognormalModel(), samples::censored(), 0.3671815254},
               {"thirty complete", weibullModel(), samples::thirty(), 0.4039911651}};
  for (const auto& c : cases) {
    const LocationScaleFit fit = fitLocationScale(LocationScaleLikelihood(c.model, c.data));
    EXPECT_NEAR(andersonDarlingAdjusted(c.model, fit, c.data), c.statistic, 1e-8) << c.name;
  }
}

TEST(AndersonDarling, WeightsCountAsRepeatedRowsAndIntervalsHaveNone) {
  const std::vector<Observation> weighted = {exactFailure(10, 2), rightCensored(12), exactFailure(20, 3),
                                             rightCensored(30, 2)};
  const std::vector<Observation> repeated = {exactFailure(10),  exactFailure(10), rightCensored(12),
                                             exactFailure(20),  exactFailure(20), exactFailure(20),
                                             rightCensored(30), rightCensored(30)};
  const LocationScaleFit fit = fitLocationScale(LocationScaleLikelihood(weibullModel(), repeated));
  EXPECT_NEAR(andersonDarlingAdjusted(weibullModel(), fit, weighted),
              andersonDarlingAdjusted(weibullModel(), fit, repeated), 1e-12);
  EXPECT_TRUE(std::isnan(andersonDarlingAdjusted(weibullModel(), fit, samples::turbineWheels())));
}

}  // namespace
}  // namespace velmora::stats
