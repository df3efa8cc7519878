// Number texts: expected values are worked out by hand from the exact binary
// values (exact expansions checked with Python's decimal module).
#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/program_error.h"
#include "support/program_errors.h"

namespace velmora {
namespace {

// ------------------------------------------------------------ numericValue

struct ValueCase {
  const char* text;
  // Compared with EXPECT_EQ, so the single must match exactly, with no tolerance. Only the sign of
  // a zero escapes that comparison, and ZeroHasNoSign checks it separately.
  float expected;
};

// Leading blanks are skipped and reading stops at the first character that cannot extend the
// number: "1.5.5" gives 1.5 and "3-4" gives 3. A text whose start holds no number, such as "abc"
// or "E5", gives 0 and raises nothing.
TEST(NumericValueTest, ReadsLongestLeadingNumber) {
  const ValueCase cases[] = {
      {"", 0.0f},
      {"   ", 0.0f},
      {"abc", 0.0f},
      {".", 0.0f},
      {"-", 0.0f},
      {"+", 0.0f},
      {"E5", 0.0f},
      {"12", 12.0f},
      {"   12", 12.0f},
      {"\t4", 4.0f},
      {"01", 1.0f},  // two-character colour numbers of the command line
      {" 7", 7.0f},
      {"9,", 9.0f},
      {"-3.5", -3.5f},
      {"+2", 2.0f},
      {".5", 0.5f},
      {"-.25", -0.25f},
      {"5.", 5.0f},
      {"1E3", 1000.0f},
      {"1e3", 1000.0f},
      {"2.5E-2", 0.025f},
      {"1E+2", 100.0f},
      {"12x", 12.0f},
      {"1,2", 1.0f},
      {"1 2", 1.0f},
      {"3-4", 3.0f},
      {"1E", 1.0f},  // an exponent letter without digits is not part of it
      {"1E+", 1.0f},
      {"2e-x", 2.0f},
      {"1.5.5", 1.5f},
      {"0.1", 0.1f},
      {"123.45   ", 123.45f},
      {"0.000000000001E12", 1.0f},
      {"1E-99", 0.0f},  // below the single range: 0
      {"3.4028235E38", FLT_MAX},
      // Correct rounding to a single: 16777217 lies halfway between two
      // singles and goes to the even one; 16777219 goes up.
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      {"0.1000000000000000055511151231257827", 0.1f},
  };
  for (const ValueCase& c : cases) {
    // Adds the text to a failure message, which would otherwise show just two numbers and not say
    // which row failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numericValue(c.text), c.expected);
  }
}

// -0.0f == 0.0f holds, so an EXPECT_EQ on the value could not see a minus sign; the sign bit has
// to be looked at. "-1E-60" reaches zero by underflow rather than by its digits, and must lose its
// sign as well.
TEST(NumericValueTest, ZeroHasNoSign) {
  EXPECT_FALSE(std::signbit(numericValue("-0")));
  EXPECT_FALSE(std::signbit(numericValue("-1E-60")));
}

// The limit lies halfway between FLT_MAX, about 3.40282347E38, and the next step, 2^128.
// 3.4028235E38 is below that halfway point and reads as FLT_MAX in the table above, while
// 3.4028236E38 is beyond it and overflows.
TEST(NumericValueTest, BeyondSingleRangeIsOverflow) {
  // The last exponent has twenty digits and does not fit a 64-bit integer, so a reader that let it
  // wrap round could take the number for a small one.
  for (const char* text : {"1E39", "-1E39", "3.4028236E38", "1E99999999999999999999"}) {
    SCOPED_TRACE(text);
    const std::optional<ProgramError> e = programErrorOf([&] { numericValue(text); });
    // ASSERT rather than EXPECT, because the lines below go through e, and using an empty optional
    // that way is undefined.
    ASSERT_TRUE(e.has_value()) << "no error raised";
    EXPECT_EQ(e->code(), err::kOverflow);
    // Any three-digit location passes, so the error may be raised from another place without
    // changing this test.
    EXPECT_GE(e->location(), 100);
    EXPECT_LE(e->location(), 999);
    // The raising and the non-raising function must agree on the same texts.
    EXPECT_TRUE(numericValueOverflows(text));
  }
}

// The test that tells, without raising, whether numericValue would overflow:
// only the leading number counts, and an underflow is not an overflow.
TEST(NumericValueTest, OverflowIsToldWithoutRaising) {
  struct Case {
    const char* text;
    bool overflows;
  };
  // In "1 9E99" the blank ends the number at 1, so the large part is never reached. "9E" reads as
  // 9 because its exponent letter has no digits, and "E99" holds no leading number at all.
  const Case cases[] = {{"  9E99", true}, {"9E99X", true},   {"-9E99 1", true}, {"3.4028234E38", false},
                        {"1E-99", false}, {"1 9E99", false}, {"", false},       {"E99", false},
                        {"9E", false}};
  for (const Case& c : cases) EXPECT_EQ(numericValueOverflows(c.text), c.overflows) << c.text;
}

// A number that is not 0 but nearer 0 than the smallest normal single: only
// the leading number counts; 0 in any spelling and the normal singles are
// not below.
TEST(NumericValueTest, BelowTheSinglesIsToldWithoutRaising) {
  struct Case {
    const char* text;
    bool below;
  };
  // The limit is 2^-126, about 1.17549435E-38, and the rows 1.1754942E-38 and 1.1754944E-38 stand
  // on either side of it. Digits and exponent count together: "0.000001E-32" is 1E-38 and below,
  // "100000E-42" is 1E-37 and not. 1E-39 is below although a single can still hold it as a
  // subnormal.
  const Case cases[] = {
      {"1E-50", true},        {" -1e-50", true},  {"+1E-39", true}, {"1.1754942E-38", true},
      {"0.000001E-32", true}, {"1E-99999", true}, {"1E-50X", true}, {"1.1754944E-38", false},
      {"-1.2E-38", false},    {"1E-37", false},   {"0", false},     {"0.000E-50", false},
      {"-0", false},          {"", false},        {"E-50", false},  {"1 1E-50", false},
      {"100000E-42", false},  {"9E99", false},
  };
  for (const Case& c : cases) EXPECT_EQ(numericValueBelowSingles(c.text), c.below) << c.text;
}

// ---------------------------------------------------------- isNumericReply

struct ReplyCase {
  const char* text;
  bool accepted;
};

// Unlike numericValue, this looks at the whole text: after the number only blanks may follow, so
// "12x" and "1 2" fail. "0x10", "inf" and "nan" must be refused although strtof takes them. Too
// small is accepted, since 1E-60 reads as 0, but too big is not.
TEST(IsNumericReplyTest, AcceptsOneNumberOrNothing) {
  const ReplyCase cases[] = {
      {"", true},     {"   ", true},   {"5", true},    {"  5  ", true}, {"0", true},     {"-2.5", true},
      {"+3", true},   {".5", true},    {"5.", true},   {"1E3", true},   {"1e-3", true},  {"99", true},
      {"102", true},  {"1E-60", true}, {"abc", false}, {"12x", false},  {"1,2", false},  {"1 2", false},
      {".", false},   {"-", false},    {"+", false},   {"1E", false},   {"1E+", false},  {"E3", false},
      {"--1", false}, {"0x10", false}, {"inf", false}, {"nan", false},  {"1E39", false},  // too big for a
                                                                                          // single
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isNumericReply(c.text), c.accepted);
  }
}

// Blanks on both sides leave the value alone, and the empty reply, which isNumericReply accepts,
// stands for 0.
TEST(IsNumericReplyTest, AcceptedReplyReadsAsItsValue) {
  EXPECT_EQ(numericValue("  -2.5  "), -2.5f);
  EXPECT_EQ(numericValue(""), 0.0f);
}

// ---------------------------------------------------------- readItemNumber

// What a data file's item read as before the one-scan reading: three calls,
// each scanning the text again.
ItemNumber threeCallItemNumber(std::string_view text) {
  // This question has to come first. isNumericReply also refuses "9E99", so asking it earlier
  // would turn an overflow into NotNumber, and numericValue would raise an error on such a text.
  if (numericValueOverflows(text)) return {ItemNumberKind::Overflow, 0.0f};
  // The empty text needs its own test because isNumericReply accepts it. A text of blanks alone
  // passes both tests and becomes Number with the value 0.
  if (text.empty() || !isNumericReply(text)) return {ItemNumberKind::NotNumber, 0.0f};
  return {ItemNumberKind::Number, numericValue(text)};
}

void expectSameReading(std::string_view text, const ItemNumber& expected) {
  const ItemNumber got = readItemNumber(text);
  EXPECT_EQ(got.kind, expected.kind) << '"' << text << '"';
  // Comparing the bits tells -0 from 0, which a float comparison would not.
  EXPECT_EQ(std::bit_cast<uint32_t>(got.value), std::bit_cast<uint32_t>(expected.value))
      << '"' << text << '"';
}

TEST(ReadItemNumberTest, OverflowValidityAndValueInOneReading) {
  using enum ItemNumberKind;
  struct Case {
    const char* text;
    ItemNumber expected;
  };
  // Every row that is not a Number expects the value 0, so the value is checked for refused texts
  // too. "1 9E99" is NotNumber rather than Overflow: its leading number is 1, and what follows the
  // blank spoils it.
  const Case cases[] = {
      {"", {NotNumber, 0}},        {"   ", {Number, 0}},  // an empty reply
      {"5", {Number, 5}},          {"  -2.5 \t", {Number, -2.5f}},
      {"+3", {Number, 3}},         {".5", {Number, 0.5f}},
      {"5.", {Number, 5}},         {"-0", {Number, 0}},  // no negative zero
      {"1E-60", {Number, 0}},      {"3.4028234E38", {Number, FLT_MAX}},
      {"9E99", {Overflow, 0}},     {"9E99X", {Overflow, 0}},  // the overflow is told before the rest
      {" -9E99 1", {Overflow, 0}}, {"1 9E99", {NotNumber, 0}},
      {"1E39", {Overflow, 0}},     {"abc", {NotNumber, 0}},
      {"12x", {NotNumber, 0}},     {"1 2", {NotNumber, 0}},
      {"1E", {NotNumber, 0}},      {"1E+ ", {NotNumber, 0}},
      {"E3", {NotNumber, 0}},      {".", {NotNumber, 0}},
      {"-", {NotNumber, 0}},       {"inf", {NotNumber, 0}},
      {"0x10", {NotNumber, 0}},
  };
  for (const Case& c : cases) {
    expectSameReading(c.text, c.expected);
    // Holds the three-call reading to the same rows, so the reference used by the random test
    // below is itself checked against values written by hand.
    expectSameReading(c.text, threeCallItemNumber(c.text));
  }
}

TEST(ReadItemNumberTest, RandomTextsReadAsTheThreeCallsReadThem) {
  // A fixed seed gives the same texts on each run, as the standard fixes the output of mt19937, so
  // a failing text comes up again.
  std::mt19937 random(26);
  // Number-like bytes mostly, so that most texts come close to a number.
  constexpr std::string_view kBytes = "0123456789012345.eE+-  \tx";
  for (int trial = 0; trial < 200000; ++trial) {
    // Lengths run from 0 to 13, so the empty text is among those tried.
    std::string text(random() % 14, ' ');
    // Repeated bytes in kBytes weight the draw: 16 of its 25 are digits, and the blank is there
    // twice.
    for (char& c : text) c = kBytes[random() % kBytes.size()];
    // Every fourth text gets an exponent from -45 to 44, which reaches past both ends of the
    // single range. The cast must come before the subtraction: random() is unsigned, and 3 - 45
    // would wrap to a huge number.
    if (trial % 4 == 0) text += "E" + std::to_string(static_cast<int>(random() % 90) - 45);
    SCOPED_TRACE(text);
    expectSameReading(text, threeCallItemNumber(text));
    // Stops at the first text that differs instead of reporting up to 200000 of them.
    if (HasFailure()) return;
  }
}

// ----------------------------------------------------------- roundHalfEven

struct RoundCase {
  double value;
  long expected;
};

TEST(RoundHalfEvenTest, HalvesGoToEvenNeighbour) {
  // For the largest double below one half, adding 0.5 and cutting off would give 1, because the
  // sum itself rounds up to 1.0. 4503599627370495.5 is a true tie just under 2^52, where doubles
  // still have halves, and goes to the even neighbour ending in 6.
  const RoundCase cases[] = {
      {0.0, 0},
      {7.0, 7},
      {-7.0, -7},
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999, 2},
      {2.5001, 3},
      {3.7, 4},
      {-3.7, -4},
      {0.49999999999999994, 0},  // the largest double below one half
      {1e15 + 0.5, 1000000000000000},
      {4503599627370495.5, 4503599627370496},
      {9007199254740993.0, 9007199254740992},  // not a double: reads as 2^53
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundHalfEven(c.value), c.expected);
  }
}

// Converting a double that does not fit, or a NaN, to long is undefined in C++, so these values
// have to be caught before the conversion.
TEST(RoundHalfEvenTest, OutOfRangeSaturatesAndNanIsZero) {
  EXPECT_EQ(roundHalfEven(1e300), LONG_MAX);
  EXPECT_EQ(roundHalfEven(-1e300), LONG_MIN);
  EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity()), LONG_MAX);
  EXPECT_EQ(roundHalfEven(std::nan("")), 0);
}

// ----------------------------------------------------------- generalNumber

struct GeneralCase {
  float value;
  // Holds the whole text with its blanks: the first place is a minus or a blank, and one blank
  // follows the number.
  const char* expected;
};

TEST(GeneralNumberTest, PlainAndExponentForms) {
  // At most seven significant digits are shown, with no zero before the point. The plain form
  // lasts while seven places are enough: 1234567 fits, 1E+07 would need eight. Below one, the
  // zeros after the point count as places, so .0000123 stays plain with four zeros and three
  // digits, while 1.5E-07 would take eight.
  const GeneralCase cases[] = {
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {-1.25f, "-1.25 "},
      {31.43284f, " 31.43284 "},
      {12345678.0f, " 1.234568E+07 "},
      {0.0f, " 0 "},
      {1.0f, " 1 "},
      {-1.0f, "-1 "},
      {62.0f, " 62 "},  // error report: code 62 at location 1640
      {1640.0f, " 1640 "},
      {100.0f, " 100 "},
      {1234567.0f, " 1234567 "},
      {-1234567.0f, "-1234567 "},
      {1e7f, " 1E+07 "},
      {1.5e7f, " 1.5E+07 "},
      {0.1f, " .1 "},
      {0.01f, " .01 "},
      {0.9f, " .9 "},
      {1.2f, " 1.2 "},
      {2.0f / 3.0f, " .6666667 "},
      {0.0001f, " .0001 "},        // 9.99999997e-5 rounds up to 1e-4
      {0.0000123f, " .0000123 "},  // four zeros and three digits: seven places
      {1e-7f, " .0000001 "},
      {1e-8f, " 1E-08 "},  // 9.99999994e-9 rounds up into the next decade
      {0.00001234567f, " 1.234567E-05 "},
      {0.001234567f, " 1.234567E-03 "},  // two zeros and seven digits: nine places
      {-0.001234567f, "-1.234567E-03 "},
      {1.5e-5f, " .000015 "},   // six places: plain
      {1.5e-6f, " .0000015 "},  // seven places: plain
      {1.5e-7f, " 1.5E-07 "},   // eight places
      {99999.9921875f, " 99999.99 "},
      {999999.9375f, " 999999.9 "},
      {1e11f, " 1E+11 "},  // the single is 99999997952
      {FLT_MAX, " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
  };
  for (const GeneralCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(generalNumber(c.value), c.expected);
  }
}

// 1234567.5 lies between 1234567 and 1234568 and goes up to the even digit; 1234568.5 goes down to
// the same 1234568. pictureNumber differs here: it takes an exact half away from zero.
TEST(GeneralNumberTest, ExactTiesAtSeventhDigitGoToEven) {
  // These singles are exact and end in a 5 at the eighth digit.
  EXPECT_EQ(generalNumber(1234567.5f), " 1234568 ");
  EXPECT_EQ(generalNumber(1234568.5f), " 1234568 ");
  EXPECT_EQ(generalNumber(12345675.0f), " 1.234568E+07 ");
  EXPECT_EQ(generalNumber(12345685.0f), " 1.234568E+07 ");
}

// printf would write "-0" for this value; here the sign place must stay blank.
TEST(GeneralNumberTest, NegativeZeroPrintsAsZero) { EXPECT_EQ(generalNumber(-0.0f), " 0 "); }

// The sign place and the closing blank are kept as for finite numbers, and NaN gets a blank in the
// sign place.
TEST(GeneralNumberTest, NonFiniteValuesStayPrintable) {
  EXPECT_EQ(generalNumber(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(generalNumber(-std::numeric_limits<float>::infinity()), "-INF ");
  EXPECT_EQ(generalNumber(std::numeric_limits<float>::quiet_NaN()), " NAN ");
}

// ----------------------------------------------------------- pictureNumber

struct PictureCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores,
  // hence spellings such as Minus1_25. It must be unique within its suite.
  const char* name;
  // Holds one field of # places, with an optional point and carets for an exponent; the text
  // around it is copied. The % in "[##% CR]" is such text, whereas a % in front of the number
  // marks a value too wide for its field.
  const char* picture;
  // Rounding works on the exact binary value of the double, not on the decimal written in the row:
  // 2.675 is stored slightly low and gives 2.67, while 2.125 is stored exactly and gives 2.13.
  double value;
  const char* expected;
};

class PictureNumberTest : public ::testing::TestWithParam<PictureCase> {};

std::string pictureCaseName(const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; }

TEST_P(PictureNumberTest, FillsField) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(pictureNumber(c.picture, c.value), c.expected)
      << "picture \"" << c.picture << "\" value " << c.value;
}

// Two-decimal fields of the legend and the plotter axes.
INSTANTIATE_TEST_SUITE_P(
    TwoDecimals, PictureNumberTest,
    ::testing::Values(PictureCase{"Field_2_5", "##.##", 2.5, " 2.50"},
                      PictureCase{"Field_Minus1_25", "##.##", -1.25, "-1.25"},
                      PictureCase{"Field_123_456", "##.##", 123.456, "%123.46"},
                      PictureCase{"Field_0_5", "##.##", 0.5, " 0.50"},
                      PictureCase{"Field_Minus0_5", "##.##", -0.5, "-0.50"},
                      PictureCase{"Field_0", "##.##", 0.0, " 0.00"},
                      PictureCase{"Field_Minus0_001", "##.##", -0.001, " 0.00"},  // rounds to zero: no sign
                      PictureCase{"Field_10", "##.##", 10.0, "10.00"},
                      PictureCase{"Field_99_994", "##.##", 99.994, "99.99"},
                      // the double of 99.995 lies just above it
                      PictureCase{"Field_99_995", "##.##", 99.995, "%100.00"},
                      PictureCase{"Field_Minus9_996", "##.##", -9.996, "%-10.00"},
                      PictureCase{"Field_Minus10", "##.##", -10.0, "%-10.00"},
                      PictureCase{"Field_2_125", "##.##", 2.125, " 2.13"},  // exact half: away from zero
                      PictureCase{"Field_Minus2_125", "##.##", -2.125, "-2.13"},
                      PictureCase{"Field_2_675", "##.##", 2.675, " 2.67"},  // the double lies below 2.675
                      PictureCase{"Field_1e10", "##.##", 1e10, "%10000000000.00"},
                      PictureCase{"Field_Single0_1", "##.##", static_cast<double>(0.1f), " 0.10"},
                      PictureCase{"ShapeLegend_2_5", "shape =##.## ", 2.5, "shape = 2.50 "},
                      PictureCase{"ShapeLegend_150", "shape =##.## ", 150.0, "shape =%150.00 "},
                      PictureCase{"LocationLegend_1_5", " x@o =##.## ", 1.5, " x@o = 1.50 "},
                      PictureCase{"ScaleLegend_1234_5678", " scale(=x@6@3) =##.## ", 1234.5678,
                                  " scale(=x@6@3) =%1234.57 "}),
    pictureCaseName);

// Integer fields: menu entries and confidence levels.
INSTANTIATE_TEST_SUITE_P(
    Integers, PictureNumberTest,
    ::testing::Values(PictureCase{"MenuEntry_5", "##) ", 5.0, " 5) "},
                      PictureCase{"MenuEntry_75", "##) ", 75.0, "75) "},
                      PictureCase{"MenuEntry_100", "##) ", 100.0, "%100) "},
                      PictureCase{"MenuEntry_4_5", "##) ", 4.5, " 5) "},
                      PictureCase{"ConfidenceWithEquals_75", "[##% CR] = ", 75.0, "[75% CR] = "},
                      PictureCase{"ConfidenceWithEquals_90", "[##% CR] = ", 90.0, "[90% CR] = "},
                      PictureCase{"ConfidenceWithEquals_50", "[##% CR] = ", 50.0, "[50% CR] = "},
                      PictureCase{"ConfidenceWithEquals_5", "[##% CR] = ", 5.0, "[ 5% CR] = "},
                      PictureCase{"Confidence_95", "[##% CR]", 95.0, "[95% CR]"},
                      PictureCase{"ConfidenceWithoutPercent_90", "[## CR]=", 90.0, "[90 CR]="},
                      PictureCase{"ConfidenceWithoutPercent_0", "[## CR]=", 0.0, "[ 0 CR]="}),
    pictureCaseName);

// The cumulative fraction at the mean: no integer place.
INSTANTIATE_TEST_SUITE_P(
    FractionOnly, PictureNumberTest,
    ::testing::Values(PictureCase{"FractionField_0_5311", "  x.## =", 0.5311, "  x.53 ="},
                      PictureCase{"FractionField_0_598706", "  x.## =", 0.598706, "  x.60 ="},
                      PictureCase{"FractionField_0_996", "  x.## =", 0.996, "  x%1.00 ="},
                      PictureCase{"FractionField_1", "  x.## =", 1.0, "  x%1.00 ="},
                      PictureCase{"FractionField_0_995", "  x.## =", 0.995,
                                  "  x.99 ="},  // double just below .995
                      PictureCase{"FractionField_0_125", "  x.## =", 0.125, "  x.13 ="},
                      PictureCase{"FractionField_0_001", "  x.## =", 0.001, "  x.00 ="},
                      PictureCase{"FractionField_0", "  x.## =", 0.0, "  x.00 ="},
                      PictureCase{"FractionField_Minus0_5", "  x.## =", -0.5, "  x%-.50 ="}),
    pictureCaseName);

// The scale factor of the screen plotter.
INSTANTIATE_TEST_SUITE_P(
    Exponent, PictureNumberTest,
    ::testing::Values(PictureCase{"ScaleFactor_1000", "(##.##^^^^ )", 1000.0, "( 1.00E+03 )"},
                      PictureCase{"ScaleFactor_100", "(##.##^^^^ )", 100.0, "( 1.00E+02 )"},
                      PictureCase{"ScaleFactor_10", "(##.##^^^^ )", 10.0, "( 1.00E+01 )"},
                      PictureCase{"ScaleFactor_0_001", "(##.##^^^^ )", 0.001, "( 1.00E-03 )"},
                      PictureCase{"ScaleFactor_0_1", "(##.##^^^^ )", 0.1, "( 1.00E-01 )"},
                      PictureCase{"ScaleFactor_Minus1000", "(##.##^^^^ )", -1000.0, "(-1.00E+03 )"},
                      PictureCase{"ScaleFactor_12345", "(##.##^^^^ )", 12345.0, "( 1.23E+04 )"},
                      PictureCase{"ScaleFactor_12355", "(##.##^^^^ )", 12355.0, "( 1.24E+04 )"},
                      PictureCase{"ScaleFactor_9999", "(##.##^^^^ )", 9999.0, "( 1.00E+04 )"},
                      PictureCase{"ScaleFactor_1_005", "(##.##^^^^ )", 1.005, "( 1.00E+00 )"},
                      PictureCase{"ScaleFactor_0", "(##.##^^^^ )", 0.0, "( 0.00E+00 )"},
                      PictureCase{"ScaleFactor_1eMinus10", "(##.##^^^^ )", 1e-10, "( 1.00E-10 )"},
                      PictureCase{"ScaleFactor_1e100", "(##.##^^^^ )", 1e100, "(%1.00E+100 )"},
                      PictureCase{"ExponentOneDecimal_1234", "###.#^^^^", 1234.0, " 12.3E+02"},
                      PictureCase{"ExponentNoIntegerPlace_1234", ".##^^^^", 1234.0, ".12E+04"}),
    pictureCaseName);

// Pictures without a field, and values no field can show.
INSTANTIATE_TEST_SUITE_P(Unusual, PictureNumberTest,
                         ::testing::Values(PictureCase{"NoField_3", "no field", 3.0, "no field"},
                                           PictureCase{"Field_Infinity", "##.##",
                                                       std::numeric_limits<double>::infinity(), "  INF"},
                                           PictureCase{"Confidence_MinusInfinity", "[##% CR]",
                                                       -std::numeric_limits<double>::infinity(),
                                                       "[%-INF% CR]"},
                                           PictureCase{"Field_NaN", "##.##", std::nan(""), "  NAN"}),
                         pictureCaseName);

// ----------------------------------------------------------- plotterNumber

struct PlotterCase {
  float value;
  // Starts with a minus or a blank as in generalNumber, but has no closing blank.
  const char* expected;
};

TEST(PlotterNumberTest, ShortestTextOfSingle) {
  // Digits are dropped as long as the text still reads back as the same single, with seven as the
  // upper limit. The smallest subnormal needs just " 1E-45" where generalNumber writes "
  // 1.401298E-45"; 16777216 would need eight digits and is cut to 1.677722E+07.
  const PlotterCase cases[] = {
      {0.9f, " .9"},
      {4.0f, " 4"},
      {-0.5f, "-.5"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.2f, " 1.2"},
      {0.1f, " .1"},
      {0.3f, " .3"},
      {-7.25f, "-7.25"},
      {1000.5f, " 1000.5"},
      {10000.0f, " 10000"},
      {1234567.0f, " 1234567"},
      {2.0f / 3.0f, " .6666667"},
      // .3333333 does not read back as this single (.33333334 would); the
      // text keeps seven digits.
      {1.0f / 3.0f, " .3333333"},
      {0.0001f, " .0001"},
      {1e7f, " 1E+07"},
      {1e-8f, " 1E-08"},
      {16777216.0f, " 1.677722E+07"},
      {std::numeric_limits<float>::denorm_min(), " 1E-45"},
  };
  for (const PlotterCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(plotterNumber(c.value), c.expected);
  }
}

// The blank in the sign place stays inside the instruction, and the comma and semicolon follow the
// digits directly.
TEST(PlotterNumberTest, PointInstructionText) {
  // The point instruction of the lower-left corner of the whole-page area.
  EXPECT_EQ("PA" + plotterNumber(0.9f) + "," + plotterNumber(1.2f) + ";", "PA .9, 1.2;");
}

TEST(PlotterNumberTest, NonFiniteValuesStayPrintable) {
  EXPECT_EQ(plotterNumber(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(plotterNumber(-std::numeric_limits<float>::infinity()), "-INF");
}

}  // namespace
}  // namespace velmora
