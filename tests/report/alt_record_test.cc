// The text of alt records at the edges of a double: a bound beyond its
// range is a dash in the text (null in the JSON), never "inf" as if it were
// a number; levels that differ in the last digits print apart.
#include "report/alt_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/alt_analysis.h"

namespace velmora {
namespace {

TEST(AltRecordText, ABoundBeyondTheRangeOfADoubleIsADash) {
  // Three inspected units: Arrhenius's b with a standard error some 10^6
  // times its estimate, so its upper bound (taken on ln b) overflows.
  const std::vector<StressedObservation> units = {{stats::leftCensored(100, 2), 40},
                                                  {stats::intervalCensored(10, 40), 120}};
  AltRequest request;
  request.distributions = {FittedDistribution::Exponential};
  request.relations = {stats::LifeStress::Arrhenius};
  request.celsius = true;
  request.useStress = 300;
  request.lives = {10};
  const AltRecord record = analyzeAlt(units, request, "three.csv");
  ASSERT_TRUE(record.status.ok()) << record.status.message();
  ASSERT_TRUE(record.fits.front().problem.empty()) << record.fits.front().problem;
  const std::string text = altText(record);
  EXPECT_EQ(text.find("inf]"), std::string::npos) << text;
  EXPECT_NE(text.find("bounds [0, -]"), std::string::npos) << text;
  EXPECT_EQ(altJsonLines(record).find("inf"), std::string::npos);
}

TEST(AltRecordText, LevelsPrintWithTheDigitsThatTellThemApart) {
  const std::vector<StressedObservation> units = {
      {stats::exactFailure(5), 10}, {stats::exactFailure(6), 10.0000000001}, {stats::exactFailure(7), 10}};
  const std::string text = altText(analyzeAlt(units, AltRequest{}, "close.csv"));
  EXPECT_NE(text.find("  stress 10: 2 units, 2 failed\n  stress 10.0000000001: 1 units, 1 failed\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace velmora
