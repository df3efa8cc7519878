// End-to-end passes of the three analyses: the result lines on the screen
// log and, under automatic printing, the printed pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support/e2e.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::runProgram;

// The number that follows a label, looking from an earlier label on.
double valueAfter(const std::string& screen, const std::string& label, const std::string& from = "") {
  const size_t start = from.empty() ? 0 : screen.find(from);
  if (start == std::string::npos) return std::nan("");
  const size_t at = screen.find(label, start);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(screen.c_str() + at + label.size(), nullptr);
}

// The screen shown at the continue prompt.
std::string resultScreen(const e2e::Run& run) {
  for (const auto& s : run.screens)
    if (s.find("Press ENTER key to continue...") != std::string::npos) return s;
  return "";
}

std::string pass(const std::string& file, const std::string& options, const std::string& location) {
  return "<Enter> <Enter>\n" + file + " <Enter>\n" + options + " <F2>\n<F2>\n" + location +
         "<Enter>\n0 <Enter> 0 <Enter>\n";
}

TEST(AnalysisE2E, WeibullOnTheCompleteSample) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  const auto run = runProgram(folder, pass("1", "W", "0 "), "--adapter=none");
  EXPECT_EQ(run.exitStatus, 0);
  const std::string s = resultScreen(run);
  EXPECT_NE(s.find(" 5  observed data,  5  failed data,  0  suspended data - Weibull"), std::string::npos);
  EXPECT_NEAR(valueAfter(s, "xo=  0   has cc= "), 0.99488, 2e-5);
  EXPECT_NEAR(valueAfter(s, "by GRAPH  shape= "), 1.6409, 1e-4);
  EXPECT_NEAR(valueAfter(s, "scale(=x.63)= ", "by GRAPH"), 35.136, 1e-3);
  EXPECT_NEAR(valueAfter(s, "by MAXLLHD  shape= "), 2.295, 1e-3);
  EXPECT_NE(s.find("  x.53 =  xmean= "), std::string::npos);
  EXPECT_NE(s.find("Lack data to interpolate x.05[75% CR] x.05[50% CR] = "), std::string::npos);
}

TEST(AnalysisE2E, NormalOnTheCensoredSampleKeepsSigmaPositive) {
  Folder folder;
  folder.copySample("CENSORED.DAT");
  const auto run = runProgram(folder, pass("1", "N", ""), "--adapter=none");
  const std::string s = resultScreen(run);
  EXPECT_NE(s.find(" 4  observed data,  3  failed data,  1  suspended data - Normal"), std::string::npos);
  // The exact censored maximum-likelihood estimate is 21.00 and 7.852.
  EXPECT_NEAR(valueAfter(s, "by MAXLLHD  x.50 = xmean= "), 21.00, 0.01);
  EXPECT_NEAR(valueAfter(s, "  sigx= ", "by MAXLLHD"), 7.852, 0.01);
}

TEST(AnalysisE2E, LognormalAndPreRankedPasses) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  folder.copySample("PRERANK.DAT");
  const auto lognormal = runProgram(folder, pass("1", "L", "0 "), "--adapter=none");
  const std::string s = resultScreen(lognormal);
  EXPECT_NE(s.find("suspended data - Lognormal"), std::string::npos);
  // No suspension: MAXLLHD is the mean and sample deviation of ln x.
  double mean = 0, sq = 0;
  for (double v : {10.0, 20.0, 30.0, 40.0, 50.0}) mean += std::log(v) / 5;
  for (double v : {10.0, 20.0, 30.0, 40.0, 50.0}) sq += (std::log(v) - mean) * (std::log(v) - mean);
  EXPECT_NEAR(valueAfter(s, "by MAXLLHD  (ln x-xo)mean= "), mean, 1e-5);
  EXPECT_NEAR(valueAfter(s, "sig(ln x-xo)= ", "by MAXLLHD"), std::sqrt(sq / 4), 1e-5);

  // Pre-ranked points (AutoPrint X, file number plus 100): GRAPH lines only.
  const auto ranked =
      runProgram(folder, pass("102", "N<Tab><Tab><Tab><Tab><Tab><Tab><Tab>X", ""), "--adapter=none");
  const std::string r = resultScreen(ranked);
  EXPECT_NE(r.find("by GRAPH  xmean= "), std::string::npos);
  EXPECT_EQ(r.find("MAXLLHD"), std::string::npos);
}

TEST(AnalysisE2E, AutomaticPrintingPrintsTheFormsAndTheResult) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  // AutoPrint T: no continue prompt; the menu follows once the screen is printed.
  const auto run = runProgram(
      folder, "<Enter> <Enter>\n1 <Enter>\nN <Tab><Tab><Tab><Tab><Tab><Tab><Tab>T <F2>\n<F2>\n0 <Enter>\n",
      "--adapter=none");
  EXPECT_EQ(run.exitStatus, 0);
  std::string printed;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "printer"))
    printed += folder.read("printer/" + entry.path().filename().string());
  EXPECT_NE(printed.find("AutoPrint option (N,T or G) :\u25BAT\u25C4"), std::string::npos);
  EXPECT_NE(printed.find("Save file? (Y/N) :\u25BAN\u25C4"), std::string::npos);
  EXPECT_NE(printed.find("by MAXLLHD  x.50 = xmean=  30"), std::string::npos);
  EXPECT_FALSE(run.anyScreenHas("Press ENTER key to continue..."));
}

}  // namespace
}  // namespace velmora
