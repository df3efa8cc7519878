// The text of an alt record where a bound lies beyond the range of a double:
// a dash in the text, null in the JSON, never "inf" as if it were a number.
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

}  // namespace
}  // namespace velmora
