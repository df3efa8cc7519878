// `velmora analyze --model=mixture|competing` as a user runs it: the JSON
// records of each model on the voltage data (published: mixture p1
// 0.25740 and log-likelihood -274.7710, known modes E scale 1170 and D
// shape 5.602), the text, CSV rows, and the command lines and data that
// are refused with their exit status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

// Reads a sample from the source tree byte for byte, so the test runs on exactly the shipped data.
// A file that cannot be opened gives an empty string and no failure here; it shows only in the
// checks that follow.
std::string sample(const char* name) {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The number must follow the key directly, since strtod starts at the key's end and stops at the
// first character that cannot belong to a number. A missing key records a failure and returns NAN,
// which no later comparison accepts, so the test carries on without crashing. With `from` the
// search starts inside a later record, but it does not stop at that record's end.
double numberAfter(const std::string& text, const std::string& key, size_t from = 0) {
  const size_t at = text.find(key, from);
  EXPECT_NE(at, std::string::npos) << key << "\n" << text;
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + key.size(), nullptr);
}

// Counts newline characters, so a last line without one is not counted.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(AnalyzeFailureModes, MixtureJson) {
  e2e::Folder folder;
  folder.write("voltage.csv", sample("voltage.csv"));
  const auto run =
      runVelmora(folder, "analyze voltage.csv --model=mixture --format=json --life=10 --at=100");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(lines(run.out), 1);
  EXPECT_NE(run.out.find("\"model\":\"mixture\""), std::string::npos);
  EXPECT_NEAR(numberAfter(run.out, "\"proportion1\":{\"estimate\":"), 0.25740, 5e-5);
  EXPECT_GE(numberAfter(run.out, "\"mle\":{\"starts\":"), 1);
  // This takes the first logLikelihood in the record, so the mixture's must be printed before that
  // of the single Weibull, which the next check finds by its longer key.
  EXPECT_NEAR(numberAfter(run.out, "\"logLikelihood\":"), -274.7710, 5e-4);
  EXPECT_NEAR(numberAfter(run.out, "\"weibull\":{\"logLikelihood\":"), -292.5281, 5e-4);
  // By AIC the gain of 17.757 in log-likelihood counts 35.5, against 6 for the three extra
  // parameters.
  EXPECT_NE(run.out.find("\"preferred\":\"mixture\""), std::string::npos);
  for (const char* key :
       {"\"scale1\":{\"estimate\":", "\"shape2\":{", "\"life\":[{\"p\":10,", "\"reliability\":[{\"t\":100,",
        "\"aicc\":", "\"bic\":", "\"failures\":[{\"t\":2,"})
    EXPECT_NE(run.out.find(key), std::string::npos) << key;
}

// Three lines are expected: one for E, one for D and one for the system, whose mode is null.
TEST(AnalyzeFailureModes, KnownModesGiveARecordPerModeAndTheSystem) {
  e2e::Folder folder;
  folder.write("voltage.csv", sample("voltage.csv"));
  const auto run = runVelmora(folder, "analyze voltage.csv --model=competing --format=json --life=10");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  ASSERT_EQ(lines(run.out), 3);
  const size_t e = run.out.find("\"mode\":\"E\""), d = run.out.find("\"mode\":\"D\"");
  ASSERT_NE(e, std::string::npos);
  ASSERT_NE(d, std::string::npos);
  // Searching from the mode's own position skips earlier records. It relies on each record naming
  // its mode before its parameters.
  EXPECT_NEAR(numberAfter(run.out, "\"scale\":", e), 1170, 0.5);
  EXPECT_NEAR(numberAfter(run.out, "\"shape\":", d), 5.602, 5e-4);
  const size_t system = run.out.rfind("\"mode\":null");
  ASSERT_NE(system, std::string::npos);
  EXPECT_GT(system, d);
  EXPECT_NE(run.out.find("\"modeNames\":[\"E\",\"D\"]"), std::string::npos);
  EXPECT_GT(numberAfter(run.out, "\"life\":[{\"p\":10,\"estimate\":", system), 0);
}

// Cutting every row at its last comma removes the mode column, header included, so the program has
// to fit two modes without knowing which unit failed by which.
TEST(AnalyzeFailureModes, UnknownModesTextAndCsv) {
  e2e::Folder folder;
  std::string plain;
  std::istringstream rows(sample("voltage.csv"));
  // The same units without their modes.
  for (std::string row; std::getline(rows, row);) plain += row.substr(0, row.rfind(',')) + "\n";
  folder.write("voltage.csv", plain);
  const auto text = runVelmora(folder, "analyze voltage.csv --model=competing");
  ASSERT_EQ(text.exitStatus, 0) << text.err;
  EXPECT_NE(
      text.out.find("Competing risks of two Weibull modes, unknown (58 units, 45 failed, 13 suspended)"),
      std::string::npos)
      << text.out;
  EXPECT_NEAR(numberAfter(text.out, "logLik "), -274.572, 5e-4);
  const auto csv = runVelmora(folder, "analyze voltage.csv --model=competing --format=csv");
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "file,model,mode,quantity,estimate,se,lower,upper");
  // The empty field between the commas is the mode: scale1 belongs to the whole fit. strtod stops
  // at the comma before the se column.
  EXPECT_NEAR(numberAfter(csv.out, "voltage.csv,competing,,scale1,"), 343.8, 0.05);
}

// One refused run: `data` becomes data.csv, `args` follow its name on the command line, and
// `message` need only be a part of what goes to stderr.
struct RefusedRun {
  const char* name;
  const char* data;
  const char* args;
  int exitStatus;
  const char* message;
};

// Exit status 2 goes with options that are refused, 1 with data the model cannot use.
TEST(AnalyzeFailureModes, RefusedRuns) {
  const RefusedRun cases[] = {
      {"UnknownModel", "1\n2\n", "--model=weibull", 2, "--model wants mixture or competing"},
      {"LikelihoodRatio", "1\n2\n", "--model=mixture --bounds=lr", 2, "Fisher matrix only"},
      {"OtherDistribution", "1\n2\n", "--model=mixture --dist=lognormal", 2, "--dist cannot be given"},
      {"FewFailures", "value,state\n1,F\n2,F\n3,F\n4,F\n5,S\n", "--model=mixture", 1,
       "needs at least 5 failures, the data have 4"},
      {"ModeForASuspension", "value,state,mode\n1,F,a\n2,F,b\n3,S,b\n", "--model=competing", 1,
       "a suspension has no mode"},
      {"AllInOneMode", "value,state,mode\n1,F,a\n2,F,a\n3,S,\n", "--model=competing", 1,
       "competing modes need failures of two or more"},
      {"ModeWithoutState", "value,mode\n1,a\n2,b\n", "--model=competing", 1,
       "the header names the columns"},
  };
  // Checks are EXPECT and each case has its own folder, so one failing case neither stops nor
  // affects the rest.
  for (const RefusedRun& c : cases) {
    e2e::Folder folder;
    folder.write("data.csv", c.data);
    const auto run = runVelmora(folder, std::string("analyze data.csv ") + c.args);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// --plots: the probability page of the fit, its HP-GL with the modes' pens
// (4 and 2) beside the fit's (1), rendered as SVG and PDF; a second run
// keeps the set without --force.
TEST(AnalyzeFailureModes, PlotsTheProbabilityPage) {
  e2e::Folder folder;
  folder.write("voltage.csv", sample("voltage.csv"));
  const auto run = runVelmora(folder, "analyze voltage.csv --model=mixture --plots=out");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string hpgl = folder.read("out/voltage-mixture-probability-page.hpgl");
  // In HP-GL the character \x03 ends a label, so matching it also proves that nothing follows the
  // shape's last digit.
  for (const char* part : {"SP1;", "SP4;", "SP2;", "LBmode 1: scale 69.66, shape 0.8234\x03"})
    EXPECT_NE(hpgl.find(part), std::string::npos) << part;
  EXPECT_NE(folder.read("out/voltage-mixture-probability-page.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(folder.read("out/voltage-mixture-probability-page.pdf").substr(0, 5), "%PDF-");
  // Needs the same folder as the first run, whose files cause the refusal; the forced run after it
  // must succeed over them.
  const auto again = runVelmora(folder, "analyze voltage.csv --model=mixture --plots=out");
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_NE(again.err.find("exists"), std::string::npos) << again.err;
  EXPECT_EQ(runVelmora(folder, "analyze voltage.csv --model=mixture --plots=out --force").exitStatus, 0);
}

}  // namespace
}  // namespace velmora
