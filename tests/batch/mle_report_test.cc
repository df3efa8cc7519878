// Expected values: the published shock-absorber fit (Weibull ML at 95 %:
// F(6700) = 0.0112 [0.00186, 0.0655]) and R's survreg as printed by
// tests/stats/bounds_reference.R.
#include "batch/mle_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "stats/location_scale_fit.h"
#include "stats/stats_samples.h"

namespace velmora {
namespace {

TEST(MleQuestions, TakesTheirOptionsAndRefusesBadValues) {
  const struct {
    const char* name;
    const char* value;
    const char* message;  // nullptr: not one of these options
  } cases[] = {
      {"bounds", "lr", ""},
      {"bounds", "wald", "--bounds is fisher or lr, not 'wald'"},
      {"sides", "upper", ""},
      {"sides", "both", "--sides is two, lower or upper, not 'both'"},
      {"life", "10,50", ""},
      {"life", "0", "--life: a life must be a percentage above 0 and below 100"},
      {"life", "10,100", "--life: a life must be a percentage above 0 and below 100"},
      {"life", "10,,5", "--life needs numbers separated by commas, not ''"},
      {"at", "6700,9000", ""},
      {"shape", "1.5", ""},
      {"shape", "0", "--shape: a fixed shape must be above 0"},
      {"shape", "-2", "--shape: a fixed shape must be above 0"},
      {"dist", "weibull", nullptr},
  };
  for (const auto& c : cases) {
    MleQuestions q;
    const auto taken = takeMleQuestion(c.name, c.value, q);
    if (!c.message) {
      EXPECT_FALSE(taken.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(taken.has_value()) << c.name;
    EXPECT_EQ(*taken, c.message) << c.name << "=" << c.value;
  }
  MleQuestions q;
  takeMleQuestion("life", "10,50", q);
  takeMleQuestion("life", "1", q);
  EXPECT_EQ(q.lives, (std::vector<double>{10, 50, 1}));
}

TEST(MleQuestions, ShapeOnlyForWeibullAndQuestionsOnlyWithTheExactFit) {
  MleQuestions shape;
  shape.fixedShape = 2;
  EXPECT_NE(mleQuestionsProblem(shape, false, true), "");
  EXPECT_EQ(mleQuestionsProblem(shape, true, true), "");
  MleQuestions bounds;
  takeMleQuestion("bounds", "fisher", bounds);
  EXPECT_NE(mleQuestionsProblem(bounds, true, false), "");
  EXPECT_EQ(mleQuestionsProblem(MleQuestions{}, false, false), "");
}

TEST(MleReport, FieldsOfTheShockAbsorbers) {
  const auto data = stats::samples::shockAbsorbers();
  const stats::LocationScaleLikelihood likelihood(stats::weibullModel(), data);
  const stats::LocationScaleFit fit = stats::fitLocationScale(likelihood);
  const stats::LikelihoodBounds bounds(likelihood, fit, {});
  MleQuestions q;
  takeMleQuestion("life", "10", q);
  takeMleQuestion("at", "6700,-1", q);
  const MleReport report = mleReport(bounds, q, 2, likelihood.units(), stats::benardSteps(data));
  JsonValue mle = JsonValue::object();
  addMleReport(mle, report);
  EXPECT_NEAR(*mle["parameters"]["shape"]["estimate"].asNumber(), 1 / 0.3164086039, 1e-8);
  EXPECT_NEAR(*mle["parameters"]["scale"]["lower"].asNumber(), std::exp(10.01448183), 1e-3);
  EXPECT_EQ(mle["covariance"]["names"].element(1).plainText(), "ln(shape)");
  EXPECT_EQ(mle["bounds"]["method"].plainText(), "fisher");
  EXPECT_NEAR(*mle["life"].element(0)["lower"].asNumber(), 10221.84183, 1e-4);
  const JsonValue& r = mle["reliability"].element(0);
  EXPECT_NEAR(*r["F"].asNumber(), 0.01118159515, 1e-9);
  EXPECT_NEAR(*r["lower"].asNumber(), 1 - 0.06551827586, 1e-9);
  EXPECT_NEAR(*r["upper"].asNumber(), 1 - 0.00186417779, 1e-9);
  EXPECT_EQ(mle["reliability"].size(), 1u);  // the time at -1 has no answer
  EXPECT_NEAR(*mle["fit"]["andersonDarling"].asNumber(), 0.3384746865, 1e-8);
  const std::vector<std::string> text = mleTextBlock(report);
  EXPECT_EQ(text.front(), "Exact maximum-likelihood fit (95 % two-sided, Fisher matrix)");
  EXPECT_EQ(text[1], "  shape = 3.16047  se 0.730818  [2.00873, 4.97257]");
  EXPECT_EQ(text[3], "  B10 life = 13600  [10221.8, 18094.7]");
  EXPECT_EQ(text[4], "  R(6700) = 0.988818  [0.934482, 0.998136]  F = 0.0111816");
  EXPECT_EQ(text[5], "  --at=-1: a time at or below the location");
}

}  // namespace
}  // namespace velmora
