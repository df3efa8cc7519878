// The curves the report and the plots draw from a record's exact fit: the
// Fisher bands of F taken by the delta method on the record's covariance
// agree with the fit's own bounds of R for every family; the hazard's band
// agrees with survreg's covariance (tests/analysis/life_curves_reference.R)
// and, for Exponential, with the bounds of its mean; the window holds the
// data and the lives.
#include "analysis/life_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/sample_records.h"

namespace velmora {
namespace {

using test_records::kBearings;
using test_records::recordOf;

std::vector<double> suspendedBearings() {
  std::vector<double> v = kBearings;
  v[4] = -v[4];
  v[12] = -v[12];
  v[20] = -v[20];
  return v;
}

class EveryFamily : public ::testing::TestWithParam<FittedDistribution> {};

TEST_P(EveryFamily, BandOfFIsTheFitsFisherBoundOfR) {
  AnalysisRequest request;
  request.distributions = {GetParam()};
  const SampleRecord first = recordOf(suspendedBearings(), request);
  std::string why;
  const std::optional<LifeCurves> curves = lifeCurves(first, first.analyses[0], &why);
  ASSERT_TRUE(curves) << why;
  // The fit asked again at the grid's times gives its own Fisher bounds.
  for (const LifeCurvePoint& p : curves->curve) request.questions.times.push_back(p.t);
  const SampleRecord asked = recordOf(suspendedBearings(), request);
  const MleReport& r = *asked.analyses[0].mleReport;
  ASSERT_EQ(r.reliabilities.size(), curves->curve.size());
  for (size_t i = 0; i < curves->curve.size(); ++i) {
    const LifeCurvePoint& p = curves->curve[i];
    const stats::ReliabilityAnswer& a = r.reliabilities[i];
    SCOPED_TRACE("t = " + std::to_string(p.t));
    // Central differences of a smooth function: about 1e-9 relative; the
    // far tails, where F is below 1e-12, are left out.
    if (!(a.unreliability > 1e-12 && a.reliability > 1e-12)) continue;
    EXPECT_NEAR(p.cdf, a.unreliability, 1e-9 * a.unreliability + 1e-14);
    EXPECT_NEAR(p.cdfLower, 1 - a.upper, 1e-6 * (1 - a.upper) + 1e-12);
    EXPECT_NEAR(p.cdfUpper, 1 - a.lower, 1e-6 * (1 - a.lower) + 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(LifeCurves, EveryFamily, ::testing::ValuesIn(allFittedDistributions()),
                         [](const auto& info) { return std::string(fittedName(info.param)); });

TEST(LifeCurves, WeibullHazardBandAsSurvregsCovarianceGivesIt) {
  AnalysisRequest request;
  const SampleRecord file = recordOf(kBearings, request);
  const std::optional<LifeCurvePoint> p = fisherCurvePoint(file.analyses[0], 50);
  ASSERT_TRUE(p);
  // tests/analysis/life_curves_reference.R: survreg's fit and covariance,
  // the delta method on ln h(50), 75 % two-sided.
  EXPECT_NEAR(p->hazard, 0.01490788303, 1e-6 * 0.0149);
  EXPECT_NEAR(p->hazardLower, 0.01153797169, 1e-5 * 0.0115);
  EXPECT_NEAR(p->hazardUpper, 0.01926204902, 1e-5 * 0.0193);
}

TEST(LifeCurves, ExponentialHazardIsOneOverTheMeanWithItsBounds) {
  AnalysisRequest request;
  request.distributions = {FittedDistribution::Exponential};
  const SampleRecord file = recordOf(suspendedBearings(), request);
  const stats::BoundedValue& mean = file.analyses[0].mleReport->parameters.at(0).value;
  for (double t : {5.0, 60.0, 400.0}) {
    const std::optional<LifeCurvePoint> p = fisherCurvePoint(file.analyses[0], t);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->hazard, 1 / mean.estimate, 1e-12);
    EXPECT_NEAR(p->hazardLower, 1 / mean.upper, 1e-8 / mean.upper);
    EXPECT_NEAR(p->hazardUpper, 1 / mean.lower, 1e-8 / mean.lower);
  }
}

TEST(LifeCurves, WindowHoldsThePointsAndTheLivesMarked) {
  struct Case {
    std::vector<double> lives;
    std::vector<double> marked;
  };
  for (const Case& c : {Case{{}, {10}}, Case{{1, 50, 99}, {1, 50, 99}}}) {
    AnalysisRequest request;
    request.questions.lives = c.lives;
    const SampleRecord file = recordOf(suspendedBearings(), request);
    const std::optional<LifeCurves> curves = lifeCurves(file, file.analyses[0]);
    ASSERT_TRUE(curves);
    ASSERT_EQ(curves->lives.size(), c.marked.size());
    for (size_t i = 0; i < c.marked.size(); ++i) {
      EXPECT_EQ(curves->lives[i].percent, c.marked[i]);
      EXPECT_GE(curves->lives[i].estimate, curves->tMin);
      EXPECT_LE(curves->lives[i].estimate, curves->tMax);
    }
    // Twenty failures: three of the 23 suspended.
    EXPECT_EQ(curves->points.size(), 20u);
    for (const PlottingPosition& p : curves->points) {
      EXPECT_GE(p.t, curves->tMin);
      EXPECT_LE(p.t, curves->tMax);
    }
    EXPECT_EQ(curves->pointsName, "Johnson's adjusted ranks at Benard's positions");
    EXPECT_TRUE(curves->logTime);
    EXPECT_EQ(curves->curve.size(), static_cast<size_t>(kLifeCurvePoints));
  }
}

TEST(LifeCurves, OneSidedBoundLeavesTheOtherSideOpen) {
  for (stats::BoundSides sides : {stats::BoundSides::Lower, stats::BoundSides::Upper}) {
    AnalysisRequest request;
    request.questions.sides = sides;
    const SampleRecord file = recordOf(kBearings, request);
    const std::optional<LifeCurves> curves = lifeCurves(file, file.analyses[0]);
    ASSERT_TRUE(curves);
    for (const LifeCurvePoint& p : curves->curve) {
      // A lower bound of R is an upper bound of F and of h.
      const bool lower = sides == stats::BoundSides::Lower;
      EXPECT_EQ(std::isnan(p.cdfLower), lower);
      EXPECT_EQ(std::isnan(p.hazardLower), lower);
      EXPECT_EQ(std::isnan(p.cdfUpper), !lower);
    }
  }
}

TEST(LifeCurves, LikelihoodRatioBandIsTheFitsOwn) {
  AnalysisRequest request;
  request.questions.method = stats::BoundMethod::LikelihoodRatio;
  const SampleRecord file = recordOf(suspendedBearings(), request);
  const std::optional<LifeCurves> curves = lifeCurves(file, file.analyses[0]);
  ASSERT_TRUE(curves);
  EXPECT_EQ(curves->cdfBandMethod, "lr");
  const LifeCurvePoint& mid = curves->curve[kLifeCurvePoints / 2];
  request.questions.times = {mid.t};
  const SampleRecord asked = recordOf(suspendedBearings(), request);
  const stats::ReliabilityAnswer& a = asked.analyses[0].mleReport->reliabilities.at(0);
  EXPECT_DOUBLE_EQ(mid.cdfLower, 1 - a.upper);
  EXPECT_DOUBLE_EQ(mid.cdfUpper, 1 - a.lower);
}

TEST(LifeCurves, NoneWithoutAnExactFit) {
  AnalysisRequest request;
  SampleRecord file = recordOf(kBearings, request);
  file.analyses[0].mleReport.reset();
  file.analyses[0].mleProblem = "no fit here";
  std::string why;
  EXPECT_FALSE(lifeCurves(file, file.analyses[0], &why));
  EXPECT_EQ(why, "no fit here");
}

}  // namespace
}  // namespace velmora
