#include "input/interval_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

using stats::Observation;

void expectRows(const IntervalSample& s, const std::vector<Observation>& expected) {
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(s.rows[i].observation.lower, expected[i].lower) << i;
    EXPECT_EQ(s.rows[i].observation.upper, expected[i].upper) << i;
    EXPECT_EQ(s.rows[i].observation.weight, expected[i].weight) << i;
  }
}

TEST(IntervalCsv, EveryKindOfRow) {
  const IntervalSample s = readIntervalCsv(
      "\xEF\xBB\xBFStart,END,Count\r\n"
      "100,100,2\r\n"  // exact
      "250,,7\r\n"     // still running
      ",40,3\r\n"      // failed before 40
      "0,60\r\n"       // failed before 60, count 1
      "\r\n"
      "500,1000,1000000\r\n",
      "inspect.csv");
  EXPECT_TRUE(s.intervalLayout);
  expectRows(s, {stats::exactFailure(100, 2), stats::rightCensored(250, 7), stats::leftCensored(40, 3),
                 stats::leftCensored(60, 1), stats::intervalCensored(500, 1000, 1e6)});
  EXPECT_EQ(s.rows.back().row, 7);
}

TEST(IntervalCsv, ColumnsInAnyOrderAndSemicolonsWithDecimalCommas) {
  expectRows(readIntervalCsv("count;end;start\n4;19,92;6,12\n;2,5;\n", "x.csv"),
             {stats::intervalCensored(6.12, 19.92, 4), stats::leftCensored(2.5, 1)});
  expectRows(readIntervalCsv("end,start\n8,3\n", "x.csv"), {stats::intervalCensored(3, 8, 1)});
}

TEST(IntervalCsv, OtherLayoutsAreLeftToTheirReader) {
  for (const char* text : {"value,state,count\n1,F\n", "10,F\n", "start,stop\n1,2\n", "", "\xFF\xFEs"}) {
    const IntervalSample s = readIntervalCsv(text, "x.csv");
    EXPECT_FALSE(s.intervalLayout) << text;
    EXPECT_EQ(s.error, "") << text;
  }
}

struct BadCase {
  const char* text;
  const char* message;
};

TEST(IntervalCsv, BadRowsNameTheirRow) {
  const BadCase cases[] = {
      {"start,end\n5,10\n20,10\n", "x.csv row 3: end \"10\" is before start \"20\""},
      {"start,end\n100,1\n",
       "x.csv row 2: end \"1\" is before start \"100\" (this layout holds times: a 0/1 "
       "state flag has no column here)"},
      {"start,end\n-5,10\n", "x.csv row 2: start \"-5\" is negative: times are from 0"},
      {"start,end\n5,-10\n", "x.csv row 2: end \"-10\" is negative: times are from 0"},
      {"start,end,count\n5,10,0\n", "x.csv row 2: the count \"0\" is not a whole number from 1 to 1000000"},
      {"start,end,count\n5,10,2.5\n",
       "x.csv row 2: the count \"2.5\" is not a whole number from 1 to 1000000"},
      {"start,end,count\n5,10,1000001\n",
       "x.csv row 2: the count \"1000001\" is not a whole number from 1 to 1000000"},
      {"start,end\n5,ten\n", "x.csv row 2: end \"ten\" is not a number"},
      {"start,end\nnan,10\n", "x.csv row 2: start \"nan\" is not a number"},
      {"start,end\n,\n", "x.csv row 2: neither start nor end: no time for the unit"},
      {"start,end\n0,\n", "x.csv row 2: start 0 and no end: a unit running at 0 tells nothing"},
      {"start,end\n1,2,3\n", "x.csv row 2: more fields than the header's 2"},
      {"start,end,status\n1,2,1\n",
       "x.csv row 1: the column \"status\" is not one of start,end,count: in this layout the times themselves "
       "say what happened (start = end a failure, end empty still running, start empty or 0 failed before end)"},
      {"start,end,start\n1,2,1\n", "x.csv row 1: the column \"start\" is named twice"},
      {"start,end\n", "x.csv: no observation"},
      {"start,end,count\n10,,5\n20,,3\n",
       "x.csv: no failure information: every unit is still running (end empty)"},
  };
  for (const BadCase& c : cases) {
    const IntervalSample s = readIntervalCsv(c.text, "x.csv");
    EXPECT_TRUE(s.intervalLayout) << c.text;
    EXPECT_EQ(s.error, c.message) << c.text;
    EXPECT_TRUE(s.rows.empty()) << c.text;
  }
}

}  // namespace
}  // namespace velmora
