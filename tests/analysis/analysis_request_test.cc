// What a request may ask together: Weibayes only with Weibull alone, the
// exact fit's questions not of pre-ranked points (which drop Exponential),
// no time at or below a location known before the fit.
#include "analysis/analysis_request.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(AnalysisRequest, ShapeOnlyForWeibullAndQuestionsOnlyWithTheExactFit) {
  using enum FittedDistribution;
  struct Case {
    const char* name;
    std::vector<FittedDistribution> distributions;
    bool preRanked;
    MleQuestions questions;
    LocationChoice location;
    const char* locationAnswer;
    const char* problem;  // "" when it fits together
  };
  MleQuestions shape;
  shape.fixedShape = 2;
  MleQuestions bounds;
  bounds.boundsAsked = true;
  MleQuestions early;
  early.times = {5};
  const Case cases[] = {
      {"weibayes with weibull", {Weibull}, false, shape, LocationChoice::Empty, "", ""},
      {"weibayes with all",
       {Weibull, Normal},
       false,
       shape,
       LocationChoice::Empty,
       "",
       "--shape fixes the Weibull shape: it needs --dist=weibull"},
      {"bounds of pre-ranked points",
       {Weibull},
       true,
       bounds,
       LocationChoice::Empty,
       "",
       "--bounds, --life, --at and --shape need the exact fit, which pre-ranked points do not have"},
      {"nothing asked of pre-ranked points", {Normal}, true, {}, LocationChoice::Empty, "", ""},
      {"exponential of pre-ranked points",
       {Exponential},
       true,
       {},
       LocationChoice::Empty,
       "",
       "--dist=exponential needs the exact fit, which pre-ranked points do not have"},
      {"a time below the location",
       {Weibull},
       false,
       early,
       LocationChoice::Value,
       "10",
       "--at=5: a time at or below the location"},
      {"a time above the location", {Weibull}, false, early, LocationChoice::Value, "4", ""},
      {"a normal time is any time", {Normal}, false, early, LocationChoice::Value, "10", ""},
  };
  for (const Case& c : cases) {
    AnalysisRequest r;
    r.distributions = c.distributions;
    r.choices.mode = c.preRanked ? AnalysisMode::PreRanked : AnalysisMode::RawData;
    r.questions = c.questions;
    r.location = c.location;
    r.locationAnswer = c.locationAnswer;
    EXPECT_EQ(requestProblem(r), c.problem) << c.name;
  }
  AnalysisRequest all;
  all.distributions = {Weibull, Exponential};
  all.choices.mode = AnalysisMode::PreRanked;
  EXPECT_EQ(requestProblem(all), "");
  EXPECT_EQ(all.distributions, std::vector{Weibull});
}

}  // namespace
}  // namespace velmora
