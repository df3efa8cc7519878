// `velmora growth` and `velmora mcf` run as a user runs them, on the
// published data sets in tests/data: the fields of their records, their
// refusals and exit statuses, and the plot pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

class RepairCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"system_growth.DAT", "automotive.csv", "systems.csv"})
      std::filesystem::copy_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/data" / name,
                                 folder.path() / name);
  }
  e2e::Folder folder;
};

TEST_F(RepairCommands, GrowthJsonHoldsThePublishedFit) {
  const auto run = runVelmora(folder, "growth system_growth.DAT --target-mtbf=35 --format=json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* field :
       {"\"model\":\"crow-amsaa\"", "\"confidence\":90", "\"terminated\":\"failure\"",
        "\"beta\":{\"estimate\":0.61421", "\"lower\":0.39287", "\"cumulative\":{\"estimate\":28.18181818",
        "\"instantaneous\":{\"estimate\":45.883", "\"growthRate\":0.38578",
        "\"timeToTarget\":{\"cumulative\":1087.1876", "\"trend\":{\"test\":\"laplace\""})
    EXPECT_NE(run.out.find(field), std::string::npos) << field << " in " << run.out;
  const auto duane =
      runVelmora(folder, "growth system_growth.DAT --model duane --target-mtbf 35 --format=json");
  ASSERT_EQ(duane.exitStatus, 0) << duane.err;
  for (const char* field :
       {"\"alpha\":{\"estimate\":0.42531", "\"A\":{\"estimate\":0.57338", "\"cumulative\":1154.7786"})
    EXPECT_NE(duane.out.find(field), std::string::npos) << field << " in " << duane.out;
}

TEST_F(RepairCommands, GrowthTakesTheFailuresOfALifeDataCsv) {
  const auto run = runVelmora(folder, "growth automotive.csv");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("10 failures, failure-terminated at 131900"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("beta   = 0.679224"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("instantaneous MTBF = 19419.2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("21 rows of suspended units"), std::string::npos) << run.out;
}

TEST_F(RepairCommands, RefusalsAndTheirExitStatuses) {
  folder.write("down.csv", "time\n3\n7\n5\n9\n");
  folder.write("fleet.csv", "system,time,event\nA,3,F\nA,8,E\nA,9,F\n");
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"growth down.csv", 1, "down.csv: line 4: the time 5 is before the one before it (7, line 3)"},
      {"growth system_growth.DAT --end=600", 1, "the end 600 is before the last failure, 620 (line 22)"},
      {"mcf fleet.csv", 1,
       "fleet.csv: line 4: system A: a failure at 9, after the system's end at 8 (line 3)"},
      {"growth system_growth.DAT --model=weibull", 2, "--model wants crow-amsaa or duane"},
      {"mcf systems.csv --confidence=100", 2, "--confidence wants a whole number from 50 to 99"},
      {"growth missing.DAT", 1, "missing.DAT"},
      {"mcf", 2, "no data file given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = runVelmora(folder, c.args);
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST_F(RepairCommands, McfRowsInJsonAndCsv) {
  const auto json = runVelmora(folder, "mcf systems.csv --format=json");
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  for (const char* field :
       {"\"variance\":\"nelson\",\"bounds\":\"log\",\"confidence\":95",
        "{\"t\":5,\"atRisk\":5,\"events\":1,\"mcf\":0.2,\"variance\":0.032,",
        "{\"t\":20,\"atRisk\":3,\"events\":1,\"mcf\":2.333333333333333", "\"lower\":1.61852",
        "\"upper\":3.36383", "\"parametric\":{\"model\":\"power-law\""})
    EXPECT_NE(json.out.find(field), std::string::npos) << field;
  const auto csv = runVelmora(folder, "mcf systems.csv --format=csv");
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "t,atRisk,events,mcf,variance,lower,upper,parametric.mcf,parametric.lower,parametric.upper");
  EXPECT_NE(csv.out.find("\n25,2,2,3.6666666666666665,0.1451851851851852,"), std::string::npos) << csv.out;
}

TEST_F(RepairCommands, PlotsAreWrittenOnceUnlessForced) {
  auto run = runVelmora(folder, "growth system_growth.DAT --target-mtbf=35 --plots=out");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  run = runVelmora(folder, "mcf systems.csv --plots=out");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* name : {"out/system_growth-growth", "out/systems-mcf"})
    for (const char* ending : {".hpgl", ".svg", ".pdf", ".png"})
      EXPECT_TRUE(folder.exists(std::string(name) + ending)) << name << ending;
  EXPECT_NE(folder.read("out/systems-mcf.svg").find("power law"), std::string::npos);
  // The image is the whole sheet, 11 by 8.5 inches at 100 pixels to the inch.
  const std::string png = folder.read("out/systems-mcf.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x04\x4c\0\0\x03\x52", 8));  // 1100 by 850
  run = runVelmora(folder, "mcf systems.csv --plots=out");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("systems-mcf.hpgl exists (--force replaces it)"), std::string::npos) << run.err;
  run = runVelmora(folder, "mcf systems.csv --plots=out --force");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

}  // namespace
}  // namespace velmora
