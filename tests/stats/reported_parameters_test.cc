// Expected values: the published ones of the samples, and R's survreg as
// printed by tests/stats/bounds_reference.R and
// tests/stats/shape_sides_reference.R.
#include "stats/reported_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "stats/distribution_table.h"
#include "stats/parametric_bounds.h"
#include "stats/parametric_fit.h"
#include "stats_samples.h"

namespace velmora::stats {
namespace {

TEST(ReportedParameters, WeibullShapeAndScaleByTheirNames) {
  // Thirty values, 95 % two-sided Fisher: scale 51.858 [45.336, 59.318],
  // shape 2.80086 [2.09624, 3.74233].
  const LocationScaleLikelihood likelihood(weibullModel(), samples::thirty());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  const LikelihoodBounds bounds(likelihood, fit, {});
  const auto parameters = reportedParameters(bounds);
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters[0].name, "shape");
  EXPECT_NEAR(parameters[0].value.estimate, 2.80086, 1e-5);
  EXPECT_NEAR(parameters[0].value.lower, 2.09624, 1e-5);
  EXPECT_NEAR(parameters[0].value.upper, 3.74233, 1e-5);
  EXPECT_NEAR(parameters[0].value.se, 2.80086 * 0.1478508957, 1e-5);
  EXPECT_EQ(parameters[1].name, "scale");
  EXPECT_NEAR(parameters[1].value.estimate, 51.858, 1e-3);
  EXPECT_NEAR(parameters[1].value.lower, 45.336, 1e-3);
  EXPECT_NEAR(parameters[1].value.upper, 59.318, 1e-3);
}

TEST(ReportedParameters, ScaleStandardErrorAndUpperBoundOfTheTenValues) {
  // 80 % two-sided Fisher: scale 55.8423 (se 9.0988), upper bound 68.8097.
  const LocationScaleLikelihood likelihood(weibullModel(), samples::ten());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  const LikelihoodBounds bounds(likelihood, fit, {BoundMethod::Fisher, BoundSides::Two, 0.80});
  const BoundedValue scale = reportedParameters(bounds)[1].value;
  EXPECT_NEAR(scale.estimate, 55.8423, 1e-4);
  EXPECT_NEAR(scale.se, 9.0988, 1e-4);
  EXPECT_NEAR(scale.upper, 68.8097, 1e-4);
}

TEST(ReportedParameters, NamesOfEachModelAndTheirCovariance) {
  const struct {
    LocationScaleModel model;
    const char* first;
    const char* second;
    const char* covariance;
  } cases[] = {{normalModel(), "xmean", "sigx", "ln(sigx)"},
               {lognormalModel(), "lnMean", "lnSigma", "ln(lnSigma)"},
               {exponentialModel(), "mean", nullptr, "ln(mean)"},
               {weibayesModel(2), "scale", nullptr, "ln(scale)"}};
  for (const auto& c : cases) {
    const LocationScaleLikelihood likelihood(c.model, samples::censored());
    const LocationScaleFit fit = fitLocationScale(likelihood);
    const auto parameters = reportedParameters(LikelihoodBounds(likelihood, fit, {}));
    const NamedCovariance cov = reportedCovariance(c.model, fit);
    EXPECT_EQ(parameters[0].name, c.first);
    EXPECT_EQ(parameters.size(), c.second ? 2u : 1u);
    if (c.second) {
      EXPECT_EQ(parameters[1].name, c.second);
    }
    EXPECT_EQ(cov.names.back(), c.covariance);
    EXPECT_EQ(cov.matrix.size(), parameters.size());
  }
}

TEST(ReportedParameters, ReliabilityAtATimeOfTheShockAbsorbers) {
  // F(6700) = 0.0112 [0.00186, 0.0655]: R's bounds are 1 - those of F; a
  // lower one-sided bound of R is R's own lower side.
  const LocationScaleLikelihood likelihood(weibullModel(), samples::shockAbsorbers());
  const LocationScaleFit fit = fitLocationScale(likelihood);
  const ReliabilityAnswer two = reliabilityAnswer(LikelihoodBounds(likelihood, fit, {}), 6700);
  EXPECT_NEAR(two.unreliability, 0.01118159515, 1e-9);
  EXPECT_NEAR(two.reliability, 1 - 0.01118159515, 1e-9);
  EXPECT_NEAR(two.lower, 1 - 0.06551827586, 1e-9);
  EXPECT_NEAR(two.upper, 1 - 0.00186417779, 1e-9);
  const ReliabilityAnswer lower = reliabilityAnswer(
      LikelihoodBounds(likelihood, fit, {BoundMethod::Fisher, BoundSides::Lower, 0.975}), 6700);
  EXPECT_NEAR(lower.lower, two.lower, 1e-9);
  EXPECT_EQ(lower.upper, 1);
  const LifeAnswer b10 = lifeAnswer(LikelihoodBounds(likelihood, fit, {}), 10);
  EXPECT_NEAR(b10.estimate, 13600.03472, 1e-4);
  EXPECT_NEAR(b10.lower, 10221.84183, 1e-4);
  EXPECT_NEAR(b10.upper, 18094.67876, 1e-4);
}

// shape = 1 / sigma falls as sigma grows: its one-sided lower bound is the
// reciprocal of sigma's upper one, and the side not asked for opens to 0 or
// inf. The analytic fit and the generic fit of the same row agree.
TEST(ReportedParameters, OneSidedShapeBoundsOnTheSideAsked) {
  const auto eight = [] {
    return samples::signedValues({17.88, 28.92, 33.0, -41.52, 42.12, 45.6, 48.4, -51.84});
  };
  const struct {
    const char* name;
    FamilyId family;
    std::vector<Observation> (*data)();
    double confidence;
    double estimate, fisherLower, fisherUpper, lrLower, lrUpper;
  } cases[] = {
      {"eight Weibull", FamilyId::Weibull, eight, 0.90, 3.607571136, 2.287875872, 5.688494583, 2.185047614,
       5.481628732},
      {"eight Loglogistic", FamilyId::Loglogistic, eight, 0.90, 4.384505903, 2.809704156, 6.841963049,
       2.689110174, 6.606741735},
      {"wheels Weibull", FamilyId::Weibull, samples::turbineWheels, 0.95, 1.485367365, 1.262869848,
       1.747065395, 1.25672486, 1.739142553},
  };
  for (const auto& c : cases) {
    const std::vector<Observation> data = c.data();
    const DistributionEntry& row = distributionEntry(c.family);
    const LocationScaleLikelihood likelihood(row.locationScaleModel(0), data);
    const LocationScaleFit fit = fitLocationScale(likelihood);
    ASSERT_EQ(fit.problem, "");
    const ParametricLikelihood generic(row, 0, data);
    const ParametricFit genericFit = fitParametric(generic);
    ASSERT_EQ(genericFit.problem, "");
    for (BoundMethod method : {BoundMethod::Fisher, BoundMethod::LikelihoodRatio}) {
      const bool fisher = method == BoundMethod::Fisher;
      for (BoundSides sides : {BoundSides::Lower, BoundSides::Upper}) {
        SCOPED_TRACE(std::string(c.name) + " " + boundMethodName(method) + " " + boundSidesName(sides));
        const BoundSettings settings{method, sides, c.confidence};
        const auto analytic = reportedParameters(LikelihoodBounds(likelihood, fit, settings));
        const auto parametric = parametricParameters(ParametricBounds(generic, genericFit, settings));
        for (const auto* parameters : {&analytic, &parametric}) {
          const auto shape = std::find_if(parameters->begin(), parameters->end(),
                                          [](const NamedEstimate& e) { return e.name == "shape"; });
          ASSERT_NE(shape, parameters->end());
          const BoundedValue& v = shape->value;
          EXPECT_NEAR(v.estimate, c.estimate, 1e-6 * c.estimate);
          if (sides == BoundSides::Lower) {
            const double expected = fisher ? c.fisherLower : c.lrLower;
            EXPECT_NEAR(v.lower, expected, 1e-6 * expected);
            EXPECT_EQ(v.upper, INFINITY);
          } else {
            const double expected = fisher ? c.fisherUpper : c.lrUpper;
            EXPECT_NEAR(v.upper, expected, 1e-6 * expected);
            EXPECT_EQ(v.lower, 0);
          }
        }
      }
    }
  }
}

TEST(ReportedParameters, QuestionsThatCannotBeAsked) {
  EXPECT_NE(lifeQuestionProblem(0), "");
  EXPECT_NE(lifeQuestionProblem(100), "");
  EXPECT_EQ(lifeQuestionProblem(10), "");
  EXPECT_EQ(timeQuestionProblem(weibullModel(5), 5), "a time at or below the location");
  EXPECT_EQ(timeQuestionProblem(normalModel(), -5), "");
}

}  // namespace
}  // namespace velmora::stats
