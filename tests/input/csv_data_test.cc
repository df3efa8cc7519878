#include "input/csv_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

struct GoodCase {
  const char* name;
  const char* text;
  std::vector<float> values;
  std::vector<std::string> texts;
};

class CsvGoodFiles : public testing::TestWithParam<GoodCase> {};

TEST_P(CsvGoodFiles, GiveTheObservations) {
  const GoodCase& c = GetParam();
  const CsvSample s = readCsvSample(c.text, "parts.csv", 8000);
  EXPECT_EQ(s.error, "");
  EXPECT_EQ(s.values, c.values);
  EXPECT_EQ(s.texts, c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvGoodFiles,
    testing::Values(GoodCase{"StatesInEveryWriting",
                             "10,F\n15,s\n20,failed\n25,SUSPENDED\n30,1\n35,0\n",
                             {10, -15, 20, -25, 30, -35},
                             {"10", "15", "20", "25", "30", "35"}},
                    GoodCase{"HeaderCountsAndBlankRows",
                             "\xEF\xBB\xBFvalue,state,count\r\n\r\n 12.5 , F , 2\r\n7,S,\r\n\"3e1\",\"F\"",
                             {12.5f, 12.5f, -7, 30},
                             {"12.5", "12.5", "7", "3e1"}},
                    GoodCase{"SemicolonsWithDecimalCommas",
                             "x;state\n1,5;F\n2.25;S;3\n+4;F\r5;F",
                             {1.5f, -2.25f, -2.25f, -2.25f, 4, 5},
                             {"1.5", "2.25", "2.25", "2.25", "4", "5"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  const char* text;
  const char* error;
};

class CsvBadRows : public testing::TestWithParam<BadCase> {};

TEST_P(CsvBadRows, NameTheFileTheRowAndTheFault) {
  const BadCase& c = GetParam();
  const CsvSample s = readCsvSample(c.text, "parts.csv", 5);
  EXPECT_EQ(s.error, c.error);
  EXPECT_TRUE(s.values.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvBadRows,
    testing::Values(
        BadCase{"NotANumber", "value,state\n10,F\n1O,F\n", "parts.csv row 3: \"1O\" is not a number"},
        BadCase{"SecondHeader", "10,F\nvalue,state\n", "parts.csv row 2: \"value\" is not a number"},
        BadCase{"MissingState", "10,F\n\n20\n",
                "parts.csv row 3: a value and its state (F or S) are wanted"},
        BadCase{"UnknownState", "10,X\n",
                "parts.csv row 1: the state \"X\" is not F or S (failed/suspended, 1/0)"},
        BadCase{"NegativeValue", "-10,S\n", "parts.csv row 1: the value \"-10\" is not above 0"},
        BadCase{"ZeroValue", "0,F\n", "parts.csv row 1: the value \"0\" is not above 0"},
        BadCase{"Overflow", "1e39,F\n", "parts.csv row 1: \"1e39\" is out of range"},
        BadCase{"ZeroCount", "10,F,0\n", "parts.csv row 1: the count \"0\" is not a whole number from 1"},
        BadCase{"FractionalCount", "10,F,2.5\n",
                "parts.csv row 1: the count \"2.5\" is not a whole number from 1"},
        BadCase{"FourFields", "10,F,1,x\n",
                "parts.csv row 1: more than three fields (value, state, count)"},
        BadCase{"OverTheLimit", "10,F,3\n20,S,3\n", "parts.csv row 2: more than 5 observations"},
        BadCase{"OnlyAHeader", "value,state\n\n", "parts.csv: no observation"},
        BadCase{"Empty", "", "parts.csv: no observation"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFileName, EndsInCsvInAnyCase) {
  EXPECT_TRUE(isCsvFileName("data/parts.CSV"));
  EXPECT_TRUE(isCsvFileName("a.csv"));
  EXPECT_FALSE(isCsvFileName(".csv"));
  EXPECT_FALSE(isCsvFileName("PARTS.DAT"));
}

TEST(CsvData, AnIntervalHeaderIsNotValuesAndStates) {
  const CsvSample s = readCsvSample("START,end,count\n500,1000,3\n", "inspect.csv", 8000);
  EXPECT_TRUE(s.intervals);
  EXPECT_TRUE(s.values.empty());
  EXPECT_EQ(s.error,
            "inspect.csv holds inspection intervals (start,end,count), not values and their states");
}

}  // namespace
}  // namespace velmora
