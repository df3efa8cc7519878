// `velmora alt`: the options, the JSON record's fields against the
// published alt_load2 values (Weibull power: n -1.4173, shape 3.0173,
// log-likelihood -76.8541, B10 at 60 571.06 [306.54, 1063.83]; mean life
// 1075.33 from survreg), device_a's published 10 % life at 10 degrees
// Celsius through --stress-unit=celsius, inspection data, the messages of
// bad input and the plot files.
#include "batch/alt_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/batch_run.h"
#include "model/exit_status.h"
#include "report/json_value.h"

namespace velmora {
namespace {

std::string dataPath(const std::string& name) {
  return std::string(VELMORA_SOURCE_DIR) + "/tests/data/" + name;
}

struct AltRun {
  int status;
  std::string out, err;
};

AltRun alt(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = runAltCommand(args, out, err);
  return {status, out.str(), err.str()};
}

// The text of the first value under `key` ("key":value) in a JSON line.
std::string field(const std::string& line, const std::string& key) {
  const std::string needle = "\"" + key + "\":";
  const size_t at = line.find(needle);
  if (at == std::string::npos) return "";
  const size_t start = at + needle.size();
  const size_t end = line.find_first_of(",}]", start);
  return line.substr(start, end - start);
}

double numberAfter(const std::string& line, const std::string& object, const std::string& key) {
  const size_t at = line.find("\"" + object + "\":");
  EXPECT_NE(at, std::string::npos) << object;
  return std::stod(field(line.substr(at), key));
}

TEST(AltCommand, JsonRecordOfTheLoadTest) {
  const AltRun r =
      alt({dataPath("alt_load2.csv"), "--dist=weibull", "--model=power", "--use=60", "--format=json"});
  ASSERT_EQ(r.status, kExitDone) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  EXPECT_EQ(field(r.out, "distribution"), "\"Weibull\"");
  EXPECT_EQ(field(r.out, "lifeStress"), "\"power\"");
  EXPECT_NEAR(numberAfter(r.out, "n", "estimate"), -1.4173, 5e-5);
  EXPECT_NEAR(numberAfter(r.out, "shape", "estimate"), 3.0173, 5e-5);
  EXPECT_NEAR(numberAfter(r.out, "mle", "logLikelihood"), -76.8541, 5e-5);
  EXPECT_NEAR(numberAfter(r.out, "use", "meanLife"), 1075.33, 5e-3);
  // --use alone asks the 10 % life.
  EXPECT_NEAR(numberAfter(r.out, "life", "p"), 10, 0);
  EXPECT_NEAR(numberAfter(r.out, "life", "estimate"), 571.06, 5e-3);
  EXPECT_NEAR(numberAfter(r.out, "life", "lower"), 306.54, 5e-3);
  EXPECT_NEAR(numberAfter(r.out, "life", "upper"), 1063.83, 5e-3);
  // (100 / 60)^1.4173 at the first test stress.
  EXPECT_NEAR(numberAfter(r.out, "accelerationFactors", "factor"), std::pow(100 / 60.0, 1.4173056), 1e-5);
  EXPECT_EQ(field(r.out, "df"), "2");
  // The first level's own shape: 1 / scale of survreg(Surv(value, d) ~ 1)
  // on the units at 100 (life_stress_reference.R).
  EXPECT_NEAR(numberAfter(r.out, "commonShapeTest", "shape"), 2.679199, 1e-6);
  EXPECT_NE(r.out.find("\"fit\":{\"aicc\":"), std::string::npos);
  EXPECT_EQ(field(r.out, "note"), "null");
}

TEST(AltCommand, CelsiusStressesTakeKelvinInTheArrheniusTerm) {
  e2e::Folder folder;
  // device_a.csv with its stresses written in degrees Celsius.
  std::ifstream in(dataPath("device_a.csv"));
  std::string line, text;
  std::getline(in, line);
  text = line + "\n";
  while (std::getline(in, line)) {
    const size_t comma = line.rfind(',');
    char celsius[32];
    std::snprintf(celsius, sizeof celsius, "%g", std::stod(line.substr(comma + 1)) - 273.15);
    text += line.substr(0, comma + 1) + celsius + "\n";
  }
  folder.write("device_c.csv", text);
  const std::string path = (folder.path() / "device_c.csv").string();
  AltRun r = alt({path, "--dist=lognormal", "--model=arrhenius", "--use=10", "--stress-unit=celsius",
                  "--format=json"});
  ASSERT_EQ(r.status, kExitDone) << r.err;
  EXPECT_NEAR(numberAfter(r.out, "a", "estimate"), 7286.23, 5e-3);
  EXPECT_NEAR(numberAfter(r.out, "lnSigma", "estimate"), 0.97782, 5e-6);
  EXPECT_NEAR(numberAfter(r.out, "life", "estimate"), 60536, 0.5);
  EXPECT_NEAR(numberAfter(r.out, "life", "lower"), 25583, 0.5);
  EXPECT_NEAR(numberAfter(r.out, "life", "upper"), 143242, 0.5);
  EXPECT_EQ(field(r.out, "stressUnit"), "\"celsius\"");
  // Without the unit the degrees are taken as kelvin: another fit.
  r = alt({path, "--dist=lognormal", "--model=arrhenius", "--use=10", "--format=json"});
  ASSERT_EQ(r.status, kExitDone) << r.err;
  EXPECT_GT(std::abs(numberAfter(r.out, "a", "estimate") - 7286.23), 100);
}

TEST(AltCommand, TextTableRanksEveryPairByAicc) {
  const AltRun r = alt({dataPath("alt_temperature.csv")});
  ASSERT_EQ(r.status, kExitDone) << r.err;
  EXPECT_NE(r.out.find("137 units, 35 failed, at 3 stress levels"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  1  Lognormal     power             -339.1830     684.546"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  9  Exponential   arrhenius         -343.9908"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("one shape at every stress: likelihood ratio 1.8819 on 2 df, p = 0.3903"),
            std::string::npos);
}

// Inspection data in the interval layout: the same units as exact failures
// in narrow intervals fit as the exact ones do to a few digits.
TEST(AltCommand, IntervalLayout) {
  e2e::Folder folder;
  std::ifstream in(dataPath("alt_load2.csv"));
  std::string line, text = "start,end,count,stress\n";
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string value, state, stress;
    std::getline(row, value, ',');
    std::getline(row, state, ',');
    std::getline(row, stress);
    const double t = std::stod(value);
    text += state == "F"
                ? std::to_string(t * 0.999) + "," + std::to_string(t * 1.001) + ",1," + stress + "\n"
                : value + ",,1," + stress + "\n";
  }
  folder.write("load.csv", text);
  const AltRun r =
      alt({(folder.path() / "load.csv").string(), "--dist=weibull", "--model=power", "--format=json"});
  ASSERT_EQ(r.status, kExitDone) << r.err;
  EXPECT_NEAR(numberAfter(r.out, "n", "estimate"), -1.4173056, 1e-3);
  EXPECT_NEAR(numberAfter(r.out, "shape", "estimate"), 3.0173, 1e-2);
}

TEST(AltCommand, BadInputIsToldClearly) {
  e2e::Folder folder;
  folder.write("one.csv", "value,state,stress\n10,F,50\n20,F,50\n30,S,80\n");
  folder.write("zero.csv", "value,state,stress\n10,F,0\n20,F,50\n");
  folder.write("word.csv", "value,state,stress\n10,F,hot\n20,F,50\n");
  folder.write("cold.csv", "value,state,stress\n10,F,-300\n20,F,50\n");
  folder.write("plain.csv", "value,state\n10,F\n");
  auto in = [&](const char* name) { return (folder.path() / name).string(); };
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{in("one.csv")}, kExitFailure, "fewer than two stress levels with a failure"},
      {{in("zero.csv")}, kExitFailure, "a stress that is not above 0"},
      {{in("word.csv")}, kExitFailure, "row 2: the stress \"hot\" is not a number"},
      {{in("cold.csv"), "--stress-unit=celsius"}, kExitFailure, "below -273.15 degrees Celsius"},
      {{in("plain.csv")}, kExitFailure, "stress"},
      {{in("one.csv"), "--life=10"},
       kExitUsage,
       "--life and --at are answers at the use stress: give it with --use"},
      {{in("one.csv"), "--use=-300", "--stress-unit=celsius"}, kExitUsage, "below -273.15"},
      {{in("one.csv"), "--use=0"}, kExitUsage, "--use: a stress at or below 0"},
      {{in("one.csv"), "--model=linear"}, kExitUsage, "--model wants power, arrhenius, eyring or all"},
      {{in("one.csv"), "--dist=normal"}, kExitUsage, "--dist wants weibull, lognormal, exponential or all"},
      {{in("one.csv"), "--bounds=lr"}, kExitUsage, "Fisher bounds"},
      {{in("one.csv"), "--confidence=40"}, kExitUsage, "--confidence wants a whole number from 50 to 99"},
      {{}, kExitUsage, "no data file given"},
      {{in("missing.csv")}, kExitFailure, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const AltRun r = alt(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("velmora alt: ", 0), 0u) << r.err;
  }
}

// Through the program: the command's name dispatches, and --plots writes
// each fit's two pages.
TEST(AltCommand, PlotsThroughTheProgram) {
  e2e::Folder folder;
  std::filesystem::copy_file(dataPath("alt_load2.csv"), folder.path() / "alt_load2.csv");
  auto run = batch_test::runVelmora(folder, "alt alt_load2.csv --dist=weibull --use=60 --plots=plots");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const char* model : {"power", "arrhenius", "eyring"})
    for (const char* page : {"life-stress", "probability"})
      for (const char* ending : {".hpgl", ".svg", ".pdf"}) {
        const std::string name =
            std::string("plots/alt_load2-weibull-") + model + "-" + page + "-page" + ending;
        EXPECT_TRUE(std::filesystem::exists(folder.path() / name)) << name;
      }
  const std::string hpgl = folder.read("plots/alt_load2-weibull-power-life-stress-page.hpgl");
  EXPECT_NE(hpgl.find("LBuse 60\x03"), std::string::npos);
  // A second run keeps the set unless forced.
  run = batch_test::runVelmora(folder, "alt alt_load2.csv --dist=weibull --plots=plots");
  EXPECT_EQ(run.exitStatus, 1);
  run = batch_test::runVelmora(folder, "alt alt_load2.csv --dist=weibull --plots=plots --force");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  run = batch_test::runVelmora(folder, "alt --help");
  EXPECT_EQ(run.out.rfind("Usage: velmora alt FILE...", 0), 0u);
}

}  // namespace
}  // namespace velmora
