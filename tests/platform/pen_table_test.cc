/*
 * Checks the plotter's pen colours and the option text that changes them. Each option case starts
 * from a fresh default table, lets parsePenTable alter it in place, and then reads pens 1, 2 and 6
 * back as colour text. The same reading is done for refused texts.
 */
#include "platform/pen_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora {
namespace {

TEST(PenTable, DefaultPenOneIsBlack) {
  const PenTable pens = defaultPenTable();
  EXPECT_EQ(penColourText(pens[1]), "#000000");
  EXPECT_EQ(penColourText(pens[2]), "#cc0000");
  // Pens are numbered from 1, so the loops include kPlotterPenCount and leave out index 0.
  // Starting b at a + 1 compares each pair once.
  for (size_t a = 1; a <= kPlotterPenCount; ++a)
    for (size_t b = a + 1; b <= kPlotterPenCount; ++b) EXPECT_NE(pens[a], pens[b]) << a << " " << b;
}

struct PensCase {
  const char* name;
  const char* text;
  const char* pen1;
  const char* pen2;
  const char* pen6;
  bool ok;
};

void PrintTo(const PensCase& c, std::ostream* os) { *os << c.text; }

class PenOption : public ::testing::TestWithParam<PensCase> {};

TEST_P(PenOption, SetsPensInOrder) {
  PenTable pens = defaultPenTable();
  const auto problem = parsePenTable(GetParam().text, pens);
  // A returned value is the message of a refusal; no value means success.
  EXPECT_EQ(!problem.has_value(), GetParam().ok) << (problem ? *problem : "");
  // Also checked after a refusal: "red,#zzzzzz" must leave pen 1 black although its first entry is
  // good.
  EXPECT_EQ(penColourText(pens[1]), GetParam().pen1);
  EXPECT_EQ(penColourText(pens[2]), GetParam().pen2);
  EXPECT_EQ(penColourText(pens[6]), GetParam().pen6);
}

const PensCase kPensCases[] = {
    {"FirstPenInHex", "#102030", "#102030", "#cc0000", "#884400", true},
    {"SecondPenByName", ",blue", "#000000", "#0000cc", "#884400", true},
    {"EmptyEntriesKeepTheirPens", "#ABCDEF,,,,,gray", "#abcdef", "#cc0000", "#777777", true},
    {"EmptyKeepsEveryPen", "", "#000000", "#cc0000", "#884400", true},
    // Refused whole: the table stays as it was.
    {"ShortHexRefused", "#12345", "#000000", "#cc0000", "#884400", false},
    {"BadHexRefused", "red,#zzzzzz", "#000000", "#cc0000", "#884400", false},
    {"UnknownNameRefused", "chartreuse", "#000000", "#cc0000", "#884400", false},
    {"SevenPensRefused", "red,red,red,red,red,red,red", "#000000", "#cc0000", "#884400", false},
};

INSTANTIATE_TEST_SUITE_P(Pens, PenOption, ::testing::ValuesIn(kPensCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
