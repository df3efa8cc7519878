// `velmora analyze` with the exact fit's bounds and questions. Expected
// values: R's survreg on the values of BEARINGS.DAT, Fisher bounds from its
// vcov and predict (tests/stats/bounds_reference.R), 95 % two-sided.
#include <gtest/gtest.h>

#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

TEST(AnalyzeBounds, TextBlockAfterTheResultScreen) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const auto run = runVelmora(folder, "analyze BEARINGS.DAT --confidence=95 --life=10 --at=50");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // R: shape 2.1020589 [1.5472031, 2.8558963], scale 81.878334 [66.643739,
  // 100.59552], B10 28.069414 [18.060103, 43.626108], R(50) 0.70145261
  // [0.51885205, 0.82560336].
  const std::string block =
      "\nExact maximum-likelihood fit (95 % two-sided, Fisher matrix)\n"
      "  shape = 2.10206  se 0.328687  [1.5472, 2.8559]\n"
      "  scale = 81.8783  se 8.60045  [66.6437, 100.596]\n"
      "  B10 life = 28.0694  [18.0601, 43.6261]\n"
      "  R(50) = 0.701453  [0.518852, 0.825603]  F = 0.298547\n";
  EXPECT_NE(run.out.find(block), std::string::npos) << run.out;
}

TEST(AnalyzeBounds, JsonFieldsUnderMle) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const auto run =
      runVelmora(folder, "analyze BEARINGS.DAT --confidence=95 --format=json --sides=lower --life=10");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* field : {"\"parameters\":{\"shape\":{\"estimate\":2.102058",
                            "\"covariance\":{\"names\":[\"ln(scale)\",\"ln(shape)\"]",
                            "\"bounds\":{\"method\":\"fisher\",\"confidence\":0.95,\"sides\":\"lower\"}",
                            "\"life\":[{\"p\":10,\"estimate\":28.06941", "\"upper\":null"})
    EXPECT_NE(run.out.find(field), std::string::npos) << field << "\n" << run.out;
}

// Without questions the record has the bounds all the same, at the command
// line's confidence (75 by default), two-sided Fisher, and no answers.
TEST(AnalyzeBounds, WithoutQuestionsTheBoundsAreThereByDefault) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const auto run = runVelmora(folder, "analyze BEARINGS.DAT --format=json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* field : {"\"parameters\":{\"shape\":{\"estimate\":2.102058",
                            "\"bounds\":{\"method\":\"fisher\",\"confidence\":0.75,\"sides\":\"two\"}",
                            "\"life\":[],\"reliability\":[]"})
    EXPECT_NE(run.out.find(field), std::string::npos) << field << "\n" << run.out;
}

TEST(AnalyzeBounds, RefusesBadQuestions) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--life=0", "--life: a life must be a percentage above 0 and below 100"},
      {"--life=10,100", "--life: a life must be a percentage above 0 and below 100"},
      {"--at=0", "--at=0: a time at or below the location"},
      {"--xo=10 --at=5", "--at=5: a time at or below the location"},
      {"--shape=0", "--shape: a fixed shape must be above 0"},
      {"--dist=normal --shape=2", "--shape fixes the Weibull shape: it needs --dist=weibull"},
      {"--pre-ranked --bounds=lr", "--bounds, --life, --at and --shape need the exact fit"},
      {"--bounds=wald", "--bounds is fisher or lr, not 'wald'"},
      {"--dist=exponential --shape=2", "--shape fixes the Weibull shape: it needs --dist=weibull"},
      {"--dist=all --shape=2", "--shape fixes the Weibull shape: it needs --dist=weibull"},
      {"--dist=e --xo=10 --at=10", "--at=10: a time at or below the location"},
      {"--dist=e --life=100", "--life: a life must be a percentage above 0 and below 100"},
      {"--dist=e --pre-ranked",
       "--dist=exponential needs the exact fit, which pre-ranked points do not have"},
  };
  for (const auto& c : cases) {
    const auto run = runVelmora(folder, std::string("analyze BEARINGS.DAT ") + c.args);
    EXPECT_EQ(run.exitStatus, 2) << c.args;
    EXPECT_EQ(run.err.rfind(std::string("velmora analyze: ") + c.message, 0), 0u)
        << c.args << ": " << run.err;
  }
}

}  // namespace
}  // namespace velmora
