// The exact fit's report of the published shock-absorber fit (Weibull ML
// at 95 %: F(6700) = 0.0112 [0.00186, 0.0655]) against R's survreg as
// printed by tests/stats/bounds_reference.R, and its text block.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/exact_fit_report.h"
#include "report/text_record.h"
#include "stats/location_scale_fit.h"
#include "stats/stats_samples.h"

namespace velmora {
namespace {

// Fits a Weibull by maximum likelihood to the shock-absorber sample and checks the report made
// from that fit, first as numbers and then as printed lines. The likelihood feeds the fit, both
// feed the bounds, and the report answers the questions in q from those bounds. The text is
// rendered from the same report, so its lines repeat the checked numbers at six significant
// digits.
TEST(MleReport, FieldsOfTheShockAbsorbers) {
  const auto data = stats::samples::shockAbsorbers();
  const stats::LocationScaleLikelihood likelihood(stats::weibullModel(), data);
  const stats::LocationScaleFit fit = stats::fitLocationScale(likelihood);
  // The empty braces leave the bound settings at their defaults, which the checks below pin as
  // Fisher matrix, 95 % two-sided.
  const stats::LikelihoodBounds bounds(likelihood, fit, {});
  MleQuestions q;
  q.lives = {10};
  q.times = {6700, -1};
  const MleReport report = mleReport(bounds, q, 2, likelihood.units(), stats::benardSteps(data));
  // An ASSERT, since the lines below index both parameters.
  ASSERT_EQ(report.parameters.size(), 2u);
  EXPECT_EQ(report.parameters[0].name, "shape");
  // The reference value is on the log-time scale, and the shape is its reciprocal: 1 /
  // 0.3164086039 = 3.16047.
  EXPECT_NEAR(report.parameters[0].value.estimate, 1 / 0.3164086039, 1e-8);
  EXPECT_NEAR(report.parameters[1].value.lower, std::exp(10.01448183), 1e-3);
  EXPECT_EQ(report.covariance.names[1], "ln(shape)");
  EXPECT_EQ(report.settings.method, stats::BoundMethod::Fisher);
  EXPECT_NEAR(report.lives.at(0).lower, 10221.84183, 1e-4);
  ASSERT_EQ(report.reliabilities.size(), 1u);  // the time at -1 has no answer
  const stats::ReliabilityAnswer& r = report.reliabilities[0];
  EXPECT_NEAR(r.unreliability, 0.01118159515, 1e-9);
  // Reliability is 1 - F, so the bounds change places: the upper bound of F, 0.0655, gives the
  // lower bound of R, 0.934482.
  EXPECT_NEAR(r.lower, 1 - 0.06551827586, 1e-9);
  EXPECT_NEAR(r.upper, 1 - 0.00186417779, 1e-9);
  EXPECT_NEAR(report.andersonDarling, 0.3384746865, 1e-8);
  EXPECT_EQ(report.parameterCount, 2);
  const std::vector<std::string> text = exactFitLines(report);
  EXPECT_EQ(text.front(), "Exact maximum-likelihood fit (95 % two-sided, Fisher matrix)");
  EXPECT_EQ(text[1], "  shape = 3.16047  se 0.730818  [2.00873, 4.97257]");
  EXPECT_EQ(text[3], "  B10 life = 13600  [10221.8, 18094.7]");
  EXPECT_EQ(text[4], "  R(6700) = 0.988818  [0.934482, 0.998136]  F = 0.0111816");
  // The time that got no entry in reliabilities still gets a line here, giving the reason.
  EXPECT_EQ(text[5], "  --at=-1: a time at or below the location");
}

}  // namespace
}  // namespace velmora
