#include "input/labelled_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(LabelledCsv, ValueRowsCarryTheirLabel) {
  // The first rows of the voltage data: a suspension leaves its mode blank.
  const LabelledSample s =
      readLabelledCsv("value,state,Mode\n2,F,E\n67,S,\n\n 0.1 ,f,D\n300,S,,\n", "volt.csv", "mode");
  // A row of more fields than the header is refused; the last row has one.
  EXPECT_EQ(s.status.message(), "volt.csv row 6: more fields than the header's 3");
  const LabelledSample t = readLabelledCsv("value,state,Mode\n2,F,E\n67,S,\n\n 0.1 ,f,D\n", "volt.csv", "mode");
  ASSERT_TRUE(t.status.ok()) << t.status.message();
  EXPECT_FALSE(t.intervalLayout);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].value, 2.0f);
  EXPECT_EQ(t.rows[0].label, "E");
  EXPECT_EQ(t.rows[1].value, -67.0f);
  EXPECT_EQ(t.rows[1].observation.upper, stats::kUnbounded);
  EXPECT_EQ(t.rows[1].label, "");
  // The value is the single a data file would hold, the observation that single.
  EXPECT_EQ(t.rows[2].value, 0.1f);
  EXPECT_EQ(t.rows[2].observation.lower, static_cast<double>(0.1f));
  EXPECT_EQ(t.rows[2].row, 5);
  EXPECT_EQ(labelsInOrder(t.rows), (std::vector<std::string>{"E", "D"}));
}

TEST(LabelledCsv, IntervalRowsAndCountsInAnyColumnOrder) {
  const LabelledSample s =
      readLabelledCsv("group;count;end;start\nA;3;40;\nB;;12,5;12,5\nA;2;;100\n", "lots.csv", "group");
  ASSERT_TRUE(s.status.ok()) << s.status.message();
  EXPECT_TRUE(s.intervalLayout);
  ASSERT_EQ(s.rows.size(), 3u);
  EXPECT_EQ(s.rows[0].observation.lower, -stats::kUnbounded);
  EXPECT_EQ(s.rows[0].observation.weight, 3);
  EXPECT_EQ(s.rows[1].observation.lower, 12.5);
  EXPECT_EQ(s.rows[1].observation.upper, 12.5);
  EXPECT_EQ(s.rows[2].observation.upper, stats::kUnbounded);
  EXPECT_EQ(s.rows[2].label, "A");
}

TEST(LabelledCsv, RefusedFilesSayWhy) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"12,F,40\n", "t.csv row 1: a header row naming the columns value,state[,count],stress or "
                    "start,end[,count],stress comes first"},
      {"value,state\n12,F\n", "t.csv row 1: the header names the columns value,state[,count],stress or "
                              "start,end[,count],stress"},
      {"value,state,stress,load\n", "t.csv row 1: the column \"load\" is not one of value,state[,count],stress "
                                    "or start,end[,count],stress"},
      {"value,end,state,stress\n", "t.csv row 1: the header names the columns value,state[,count],stress or "
                                   "start,end[,count],stress"},
      {"value,state,stress\n-3,F,40\n", "t.csv row 2: the value \"-3\" is not above 0"},
      {"value,state,stress\n3,X,40\n", "t.csv row 2: the state \"X\" is not F or S (failed/suspended, 1/0)"},
      {"value,state,count,stress\n3,F,0,40\n",
       "t.csv row 2: the count \"0\" is not a whole number from 1 to 1000000"},
      {"start,end,stress\n5,2,40\n", "t.csv row 2: end \"2\" is before start \"5\""},
      {"value,state,stress\n", "t.csv: no observation"},
      {"", "t.csv: no header row naming the columns value,state[,count],stress or start,end[,count],stress"},
  };
  for (const auto& c : cases) {
    const LabelledSample s = readLabelledCsv(c.text, "t.csv", "stress");
    EXPECT_EQ(s.status.kind(), StatusKind::kBadData) << c.text;
    EXPECT_EQ(s.status.message(), c.message) << c.text;
    EXPECT_TRUE(s.rows.empty());
  }
}

TEST(LabelledCsv, HeaderNamesTheColumn) {
  EXPECT_TRUE(csvHeaderNames("\xEF\xBB\xBF\n value , State ,GROUP\n1,F,a\n", "group"));
  EXPECT_FALSE(csvHeaderNames("value,state\n1,F\n", "group"));
  EXPECT_FALSE(csvHeaderNames("1,F,group\n", "group"));
  EXPECT_FALSE(csvHeaderNames("", "group"));
}

}  // namespace
}  // namespace velmora
