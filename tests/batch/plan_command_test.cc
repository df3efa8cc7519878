// Expected values: the published zero-failure plans (R = 0.999, C = 95 %,
// shape 1: 2,995 units for one lifetime, 999 for three).
#include "batch/plan_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

TEST(PlanCommand, PrintsTheUnitsToRunWithoutFailure) {
  e2e::Folder folder;
  auto run = batch_test::runVelmora(folder, "plan --reliability=0.999 --confidence=95 --shape=1");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "2995 units must each run 1 lifetime without a failure to show R = 0.999 at 95 % confidence (Weibull "
      "shape 1)\n");
  run = batch_test::runVelmora(folder, "plan --reliability=0.999 --confidence=95 --shape=1 --lifetimes=3");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.rfind("999 units must each run 3 lifetimes", 0), 0u) << run.out;
}

TEST(PlanCommand, RefusesABadCommandLine) {
  const struct {
    const char* args[4];
    const char* message;
  } cases[] = {
      {{"--reliability=0.999", "--confidence=95", "--shape=0", ""},
       "--shape: a fixed shape must be above 0"},
      {{"--reliability=0.999", "--confidence=95", "--shape=-1", ""},
       "--shape: a fixed shape must be above 0"},
      {{"--reliability=1", "--confidence=95", "--shape=1", ""}, "--reliability must lie between 0 and 1"},
      {{"--reliability=0.9", "--confidence=100", "--shape=1", ""}, "--confidence must be a percentage"},
      {{"--reliability=0.9", "--confidence=90", "--shape=1", "--lifetimes=0"},
       "--lifetimes must be above 0"},
      {{"--reliability=0.9", "--confidence=90", "", ""},
       "--reliability, --confidence and --shape are needed"},
      {{"--reliability=x", "--confidence=90", "--shape=1", ""}, "--reliability needs a number, not 'x'"},
      {{"--units=3", "", "", ""}, "unknown option '--units=3'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    for (const char* a : c.args)
      if (*a) args.push_back(a);
    std::ostringstream out, err;
    EXPECT_EQ(runPlanCommand(args, out, err), 2) << c.message;
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind(std::string("velmora plan: ") + c.message, 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace velmora
