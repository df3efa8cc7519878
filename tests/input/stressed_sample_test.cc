// The stress column of an accelerated test's CSV: numbers in both layouts
// (a decimal comma where the fields are separated by semicolons), and the
// row of one that is not.
#include "input/stressed_sample.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(StressedCsv, ReadsTheStressOfEachRowInBothLayouts) {
  StressedSample s = readStressedCsv("value,state,count,stress\n10,F,1,40\n20,S,3,60.5\n", "a.csv");
  ASSERT_TRUE(s.status.ok()) << s.status.message();
  ASSERT_EQ(s.units.size(), 2u);
  EXPECT_EQ(s.units[0].stress, 40);
  EXPECT_EQ(s.units[0].observation.upper, 10);
  EXPECT_EQ(s.units[1].stress, 60.5);
  EXPECT_EQ(s.units[1].observation.weight, 3);
  EXPECT_EQ(s.units[1].observation.upper, stats::kUnbounded);

  s = readStressedCsv("start,end,count,stress\n0,100,2,80\n100,200,1,80\n200,,4,80\n", "b.csv");
  ASSERT_TRUE(s.status.ok()) << s.status.message();
  ASSERT_EQ(s.units.size(), 3u);
  EXPECT_EQ(s.units[1].observation.lower, 100);
  EXPECT_EQ(s.units[1].observation.upper, 200);

  s = readStressedCsv("value;state;stress\n10,5;F;283,15\n", "c.csv");
  ASSERT_TRUE(s.status.ok()) << s.status.message();
  EXPECT_EQ(s.units[0].stress, 283.15);
}

TEST(StressedCsv, RefusesAStressThatIsNotANumber) {
  for (const char* stress : {"hot", "", "1e999", "40 kV"}) {
    SCOPED_TRACE(stress);
    const StressedSample s =
        readStressedCsv(std::string("value,state,stress\n10,F,40\n20,F,\"") + stress + "\"\n", "d.csv");
    EXPECT_EQ(s.status.kind(), StatusKind::kBadData);
    EXPECT_EQ(s.status.message(),
              std::string("d.csv row 3: the stress \"") + stress + "\" is not a number");
    EXPECT_TRUE(s.units.empty());
  }
}

}  // namespace
}  // namespace velmora
