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

// R = 0.999 at 95 %: ln 0.05 / (M^B ln 0.999) = 2994.234 / M^B units. A
// count above what an int64_t holds is refused as a bad command line with
// its size; below one unit the plan is one unit, and says how much less the
// formula asked for.
TEST(PlanCommand, CountsTooLargeToHoldAndBelowOneUnit) {
  const struct {
    const char* args;
    int exitStatus;
    const char* out;
    const char* err;
  } cases[] = {
      {"--shape=2 --lifetimes=1e-8", 2, "",
       "velmora plan: too many units to count: about 2.99e+19 would each have to run 1e-08 lifetimes (more "
       "than 9223372036854775807); run each unit longer\n"},
      {"--shape=5 --lifetimes=1e-4", 2, "",
       "velmora plan: too many units to count: about 2.99e+23 would each have to run 1e-04 lifetimes (more "
       "than 9223372036854775807); run each unit longer\n"},
      {"--shape=2000 --lifetimes=0.5", 2, "",
       "velmora plan: too many units to count: about 10^605.5 would each have to run 0.5 lifetimes (more "
       "than 9223372036854775807); run each unit longer\n"},
      {"--shape=2 --lifetimes=1e300", 0,
       "1 unit must run 1e+300 lifetimes without a failure to show R = 0.999 at 95 % confidence (Weibull "
       "shape 2)\n(the count before rounding up is about 10^-596.5, below one unit)\n",
       ""},
      {"--shape=3 --lifetimes=20", 0,
       "1 unit must run 20 lifetimes without a failure to show R = 0.999 at 95 % confidence (Weibull shape "
       "3)\n(the count before rounding up is about 0.374, below one unit)\n",
       ""},
  };
  e2e::Folder folder;
  for (const auto& c : cases) {
    const auto run =
        batch_test::runVelmora(folder, std::string("plan --reliability=0.999 --confidence=95 ") + c.args);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.args;
    EXPECT_EQ(run.out, c.out) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
  }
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
