// The failure-mode records: known modes each fitted with the other modes'
// failures suspended (R: survreg(Surv(value, state == "F" & mode == m) ~ 1,
// dist = "weibull") on samples/voltage.csv and samples/shock.csv, in
// tests/stats/two_weibull_reference.R; published: E scale 1170, shape
// 0.6354, D 344.3, 5.602; shock absorbers mode 1 3.121e4, 3.3839, mode 2
// 4.087e4, 2.8222), the system and the mixture with their questions, and
// the data each model refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/failure_mode_analysis.h"
#include "batch/failure_mode_file.h"

namespace velmora {
namespace {

FailureModeRecord analyzed(const std::string& sample, FailureModeModel model) {
  FailureModeRequest request;
  request.model = model;
  request.questions.lives = {10};
  request.questions.times = {100};
  return analyzeFailureModeFile(std::string(VELMORA_SOURCE_DIR) + "/samples/" + sample, request);
}

double parameter(const MleReport& r, const std::string& name) {
  for (const stats::NamedEstimate& p : r.parameters)
    if (p.name == name) return p.value.estimate;
  ADD_FAILURE() << name;
  return NAN;
}

struct KnownMode {
  const char* file;
  const char* mode;
  double scale, shape, logLikelihood;  // survreg's
};

TEST(FailureModes, KnownModesAsSurvregAndPublished) {
  const KnownMode cases[] = {{"voltage.csv", "E", 1170.183467, 0.6353691902, -132.3780294},
                             {"voltage.csv", "D", 344.2966389, 5.60200654, -154.6881884},
                             {"shock.csv", "mode_1", 31205.79793, 3.383946233, -81.49797642},
                             {"shock.csv", "mode_2", 40865.86122, 2.822211029, -49.63614498}};
  for (const KnownMode& c : cases) {
    const FailureModeRecord r = analyzed(c.file, FailureModeModel::Competing);
    ASSERT_TRUE(r.status.ok()) << r.status.message();
    ASSERT_TRUE(r.modesKnown);
    bool found = false;
    for (const ModeFitRecord& m : r.modes) {
      if (m.mode != c.mode) continue;
      found = true;
      ASSERT_TRUE(m.report) << m.problem;
      EXPECT_NEAR(parameter(*m.report, "scale"), c.scale, 1e-6 * c.scale) << c.mode;
      EXPECT_NEAR(parameter(*m.report, "shape"), c.shape, 1e-6 * c.shape) << c.mode;
      EXPECT_NEAR(m.report->criteria.logLikelihood, c.logLikelihood, 1e-6) << c.mode;
    }
    EXPECT_TRUE(found) << c.mode;
  }
}

// The system's R is the product of the modes' R, its log-likelihood their
// sum.
TEST(FailureModes, TheSystemMultipliesTheModes) {
  const FailureModeRecord r = analyzed("voltage.csv", FailureModeModel::Competing);
  ASSERT_TRUE(r.report);
  double product = 1, sum = 0;
  for (const ModeFitRecord& m : r.modes) {
    product *= m.report->reliabilities.at(0).reliability;
    sum += m.report->criteria.logLikelihood;
  }
  const stats::ReliabilityAnswer& system = r.report->reliabilities.at(0);
  EXPECT_NEAR(system.reliability, product, 1e-12);
  EXPECT_LT(system.lower, system.reliability);
  EXPECT_GT(system.upper, system.reliability);
  EXPECT_NEAR(r.report->criteria.logLikelihood, sum, 1e-9);
  EXPECT_EQ(r.report->parameterCount, 4);
  // B10 of the system: R = 0.9 there.
  const double b10 = r.report->lives.at(0).estimate;
  double atB10 = 1;
  for (const ModeFitRecord& m : r.modes)
    atB10 *= std::exp(-std::pow(b10 / parameter(*m.report, "scale"), parameter(*m.report, "shape")));
  EXPECT_NEAR(atB10, 0.9, 1e-9);
}

TEST(FailureModes, MixtureRecord) {
  const FailureModeRecord r = analyzed("voltage.csv", FailureModeModel::Mixture);
  ASSERT_TRUE(r.status.ok()) << r.status.message();
  ASSERT_TRUE(r.report && r.fit && r.singleWeibull);
  EXPECT_FALSE(r.modesKnown);
  EXPECT_NEAR(parameter(*r.report, "proportion1"), 0.25740, 5e-5);
  // One Weibull of the same data, as published: -292.5281; two modes are
  // preferred by both criteria.
  EXPECT_NEAR(r.singleWeibull->criteria.logLikelihood, -292.5281, 5e-4);
  EXPECT_LT(r.report->criteria.aicc, r.singleWeibull->criteria.aicc);
  EXPECT_LT(r.report->criteria.bic, r.singleWeibull->criteria.bic);
  EXPECT_EQ(r.report->parameterCount, 5);
  ASSERT_EQ(r.memberships.size(), 45u);
  // The first failure (2 hours) is infant mortality, the 387-hour one wear-out.
  EXPECT_GT(r.memberships.front().modeOne, 0.99);
  for (const FailureMembership& m : r.memberships) {
    EXPECT_GE(m.modeOne, 0);
    EXPECT_LE(m.modeOne, 1);
  }
  // The bounds hold their estimates.
  for (const stats::NamedEstimate& p : r.report->parameters) {
    EXPECT_LT(p.value.lower, p.value.estimate) << p.name;
    EXPECT_GT(p.value.upper, p.value.estimate) << p.name;
  }
  const stats::LifeAnswer& b10 = r.report->lives.at(0);
  EXPECT_LT(b10.lower, b10.estimate);
  EXPECT_GT(b10.upper, b10.estimate);
}

struct Refused {
  const char* name;
  FailureModeModel model;
  std::vector<stats::Observation> observations;
  std::vector<std::string> modes;  // empty: no mode column
  const char* message;
};

TEST(FailureModes, RefusedData) {
  using stats::exactFailure;
  using stats::rightCensored;
  const Refused cases[] = {
      {"FewFailures",
       FailureModeModel::Mixture,
       {exactFailure(1), exactFailure(2), exactFailure(3), exactFailure(4), rightCensored(5)},
       {},
       "needs at least 5 failures, the data have 4"},
      {"SuspensionWithAMode",
       FailureModeModel::Competing,
       {exactFailure(1), exactFailure(2), rightCensored(3)},
       {"a", "b", "b"},
       "a suspension has no mode"},
      {"OneMode",
       FailureModeModel::Competing,
       {exactFailure(1), exactFailure(2), rightCensored(3)},
       {"a", "a", ""},
       "of the mode \"a\""},
      {"FailureWithoutMode",
       FailureModeModel::Competing,
       {exactFailure(1), exactFailure(2), exactFailure(3)},
       {"a", "b", ""},
       "a failure at 3 has no mode"},
  };
  for (const Refused& c : cases) {
    FailureModeData data;
    data.observations = c.observations;
    data.modesKnown = !c.modes.empty();
    data.modes = c.modes;
    FailureModeRequest request;
    request.model = c.model;
    const FailureModeRecord r = analyzeFailureModes("f.csv", data, request);
    EXPECT_EQ(r.status.kind(), StatusKind::kBadData) << c.name;
    EXPECT_NE(r.status.message().find(c.message), std::string::npos)
        << c.name << ": " << r.status.message();
    EXPECT_FALSE(r.report) << c.name;
  }
}

}  // namespace
}  // namespace velmora
