// What a new user of `velmora analyze` meets: options in getopt's two
// writings, one-line errors, a location the prompt would take as 0, the exact
// fit where the single-precision analysis stops, the table's locations in
// significant digits and the names of the JSON fields.
#include <gtest/gtest.h>

#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

struct LineCase {
  const char* name;
  const char* args;
  int exitStatus;
  const char* outPart;  // in standard output, or "" for none expected
  const char* err;      // the whole standard error
};

const LineCase kLineCases[] = {
    {"SpaceBeforeValues", "analyze FIVE.DAT --dist normal --jobs 2", 0, "- Normal\n", ""},
    {"EqualsAndSpaceMixed", "analyze FIVE.DAT --dist=normal --confidence 90", 0, "x.05[90% CR]", ""},
    {"ValueMissing", "analyze FIVE.DAT --dist", 2, "",
     "velmora analyze: --dist needs a value\nTry 'velmora analyze --help'\n"},
    {"UnknownOption", "analyze FIVE.DAT --bogus", 2, "",
     "velmora analyze: unknown option --bogus\nTry 'velmora analyze --help'\n"},
    {"BadValue", "analyze FIVE.DAT --dist beta", 2, "",
     "velmora analyze: --dist wants weibull, normal, lognormal, exponential, loglogistic, logistic, gumbel, gamma "
     "or all, not \"beta\"\n"
     "Try 'velmora analyze --help'\n"},
    {"ImportUnknownOption", "import parts.csv --bogus", 2, "",
     "velmora import: unknown option --bogus\nTry 'velmora import --help'\n"},
    // 20 is above the smallest value: the prompt would take it as 0 silently.
    {"LocationTakenAsZero", "analyze BEARINGS.DAT --xo=20", 0, "xo=  0 by GRAPH",
     "velmora analyze: BEARINGS.DAT (Weibull): --xo=20 is not below the smallest value, 17.88: the fits use "
     "xo = 0\n"},
    {"LocationInTheTableInSignificantDigits", "analyze BEARINGS.DAT --dist=all --xo=0.00009", 0,
     "  Weibull             9e-05 ", ""},
    {"MaxllhdNamesItsStoppingRule", "analyze FIVE.DAT --format=json", 0,
     ",\"stoppingRuleMet\":true,\"note\":null},\"percentile\"", ""},
};

class AnalyzeCommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(AnalyzeCommandLine, AsAUserReadsIt) {
  const LineCase& c = GetParam();
  e2e::Folder folder;
  folder.copySample("FIVE.DAT");
  folder.copySample("BEARINGS.DAT");
  folder.write("parts.csv", "10,F\n20,S\n");
  const auto run = runVelmora(folder, c.args);
  EXPECT_EQ(run.exitStatus, c.exitStatus);
  EXPECT_EQ(run.err, c.err);
  if (*c.outPart) {
    EXPECT_NE(run.out.find(c.outPart), std::string::npos) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalyzeCommandLine, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.name);
                         });

// Five values 1e7 ... 1.0008e7 defeat the single-precision location search,
// but the exact fit is well defined: the record has it beside the reason the
// rest stopped. Normal: mean 10004000, and the maximum-likelihood sd is the
// population one, 2000 * sqrt(2) = 2828.427.
TEST(AnalyzeCommand, ExactFitWhereTheAnalysisStops) {
  e2e::Folder folder;
  folder.write("TIGHT.DAT", "10000000\n10002000\n10004000\n10006000\n10008000\n");
  const auto run = runVelmora(folder, "analyze TIGHT.DAT --dist=weibull --format=json");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find("\"graph\":null"), std::string::npos);
  EXPECT_EQ(run.out.find("\"mle\":null"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"error\":\"No location gives a positive cc"), std::string::npos);
  const auto normal = runVelmora(folder, "analyze TIGHT.DAT --dist=normal --format=json");
  EXPECT_NE(normal.out.find("\"xmean\":10004000,"), std::string::npos) << normal.out;
  EXPECT_NE(normal.out.find("\"sigx\":2828.42712474"), std::string::npos) << normal.out;
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Twenty values near 1000 with 0.3 % spread: the screen's single sums would
// print a Lognormal cc of .7582 where the exact one is .98967; the analysis
// stops with the program's notice instead, and the exact fit stands.
TEST(AnalyzeCommand, TightDataStopInsteadOfPrintingNoise) {
  e2e::Folder folder;
  folder.write("TIGHT.DAT",
               "995.119\n995.474\n996.003\n997.079\n997.206\n998.686\n998.900\n999.215\n999.223\n999.284\n"
               "999.871\n999.907\n1000.284\n1000.473\n1001.764\n1002.188\n1002.977\n1003.381\n1003.750\n"
               "1005.699\n");
  const auto run = batch_test::runVelmora(folder, "analyze TIGHT.DAT --dist=lognormal");
  EXPECT_EQ(run.exitStatus, 1);
  // The exact fit's mean and standard deviation of ln x (Python: 6.90758,
  // 0.00279032, the latter with divisor n; the mean's se that over sqrt(20),
  // 0.000623935).
  EXPECT_EQ(run.out.substr(0, run.out.find("  lnSigma")),
            " 20  observed data,  20  failed data,  0  suspended data - Lognormal\n"
            "The failures lie too close together for a straight-line fit.\n"
            "\n"
            "Exact maximum-likelihood fit (75 % two-sided, Fisher matrix)\n"
            "  lnMean = 6.90758  se 0.000623935  [6.90686, 6.90829]\n");
  EXPECT_NE(run.out.find("  lnSigma = 0.00279032  se"), std::string::npos) << run.out;
  const auto json = batch_test::runVelmora(folder, "analyze TIGHT.DAT --dist=lognormal --format=json");
  EXPECT_EQ(json.out.find("\"mle\":null"), std::string::npos);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The exact fit takes each value as the file writes it: four values near
// 1.2345679e8 that single precision holds only to 8 (their singles are
// 123456784 to 123456792). The Normal maximum-likelihood mean and spread of
// the written values, by hand: 123456789.84225 and 1.4207433588.
TEST(AnalyzeCommand, ExactFitTakesTheValuesAsWritten) {
  e2e::Folder folder;
  folder.write("BIG.DAT", "123456789.123\n123456790.456\n123456791.789\n123456788.001\n");
  folder.write("big.csv", "123456789.123,F\n123456790.456,F\n123456791.789,F\n123456788.001,F\n");
  for (const char* file : {"BIG.DAT", "big.csv"}) {
    const auto run =
        batch_test::runVelmora(folder, std::string("analyze ") + file + " --dist=normal --format=json");
    const size_t mle = run.out.find("\"mle\":{");
    ASSERT_NE(mle, std::string::npos) << run.out;
    const size_t mean = run.out.find("\"xmean\":", mle) + 8;
    const size_t sd = run.out.find("\"sigx\":", mle) + 7;
    EXPECT_NEAR(std::stod(run.out.substr(mean)), 123456789.84225, 1e-6) << file;
    EXPECT_NEAR(std::stod(run.out.substr(sd)), 1.4207433588, 1e-6) << file;
  }
}

}  // namespace
}  // namespace velmora
