#include "input/options_form.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "support/test_machine.h"

namespace velmora {
namespace {

// --- deriving the options ---------------------------------------------------

using FieldTexts = std::array<const char*, 8>;

constexpr FieldTexts kDefaults = {"W", "75", "05", "0   ", "0        ", "0        ", "00", "N"};

struct DeriveCase {
  const char* name;
  int field;  // 1..8, the field changed from the defaults (0: none)
  const char* text;
  AnalysisOptions expected;
  const char* field3After;
};

// All defaults: Weibull, 75 %, the 5th percentile, nothing outside the file,
// no right-censor, no printing, raw data.
AnalysisOptions defaults() { return AnalysisOptions{}; }

AnalysisOptions with(auto change) {
  AnalysisOptions o = defaults();
  change(o);
  return o;
}

const DeriveCase kDeriveCases[] = {
    {"AllDefaults", 0, "", defaults(), "05"},
    {"Normal", 1, "N", with([](auto& o) { o.distribution = Distribution::Normal; }), "05"},
    {"Lognormal", 1, "L", with([](auto& o) { o.distribution = Distribution::Lognormal; }), "05"},
    {"BlankDistributionIsWeibull", 1, " ", defaults(), "05"},
    {"Confidence05Means95", 2, "05", with([](auto& o) { o.confidencePct = 95; }), "05"},
    {"Confidence50", 2, "50", with([](auto& o) { o.confidencePct = 50; }), "05"},
    {"Confidence00Means50", 2, "00", with([](auto& o) { o.confidencePct = 50; }), "05"},
    {"ConfidenceBlankMeans50", 2, "  ", with([](auto& o) { o.confidencePct = 50; }), "05"},
    {"Confidence99", 2, "99", with([](auto& o) { o.confidencePct = 99; }), "05"},
    {"Confidence49Means51", 2, "49", with([](auto& o) { o.confidencePct = 51; }), "05"},
    {"ConfidenceBlankAndDigit", 2, " 7", with([](auto& o) { o.confidencePct = 93; }), "05"},
    {"Percentile10", 3, "10", with([](auto& o) {
       o.percentile = 10;
       o.percentileLabel = " x.10";
       o.percentilePlotLabel = " x@1@0";
     }),
     "10"},
    {"PercentileDigitThenBlank", 3, "5 ", defaults(), "5 "},
    {"PercentileBlankThenDigit", 3, " 9", with([](auto& o) {
       o.percentile = 9;
       o.percentileLabel = " x.09";
       o.percentilePlotLabel = " x@0@9";
     }),
     " 9"},
    {"Percentile00Means50", 3, "00", with([](auto& o) {
       o.percentile = 50;
       o.percentileLabel = " x.50";
       o.percentilePlotLabel = " x@5@0";
     }),
     "50"},
    {"PercentileBlankMeans50", 3, "  ", with([](auto& o) {
       o.percentile = 50;
       o.percentileLabel = " x.50";
       o.percentilePlotLabel = " x@5@0";
     }),
     "50"},
    {"Percentile99", 3, "99", with([](auto& o) {
       o.percentile = 99;
       o.percentileLabel = " x.99";
       o.percentilePlotLabel = " x@9@9";
     }),
     "99"},
    {"ExtraCount", 4, "12  ", with([](auto& o) { o.extraCount = 12; }), "05"},
    {"NegativeCensorValue", 5, "-40      ", with([](auto& o) { o.censorValue = 40; }), "05"},
    {"CensorValueExponent", 5, "+3.5E1   ", with([](auto& o) { o.censorValue = 35; }), "05"},
    {"NegativeRightCensor", 6, "-12.5    ", with([](auto& o) { o.rightCensor = 12.5f; }), "05"},
    {"RightCensorFrac05Means10", 7, "05", with([](auto& o) { o.rightCensorFrac = 0.1f; }), "05"},
    {"RightCensorFrac10", 7, "10", with([](auto& o) { o.rightCensorFrac = 0.1f; }), "05"},
    {"RightCensorFrac50", 7, "50", with([](auto& o) { o.rightCensorFrac = 0.5f; }), "05"},
    {"RightCensorFrac99", 7, "99", with([](auto& o) { o.rightCensorFrac = 0.99f; }), "05"},
    {"RightCensorFrac00MeansNone", 7, "00", defaults(), "05"},
    {"RightCensorFracBlankMeansNone", 7, "  ", defaults(), "05"},
    {"AutoPrintText", 8, "T", with([](auto& o) { o.autoPrint = AutoPrint::Screens; }), "05"},
    {"AutoPrintGraphs", 8, "G", with([](auto& o) { o.autoPrint = AutoPrint::ScreensAndGraphs; }), "05"},
    {"PreRankedWithoutLine", 8, "X", with([](auto& o) {
       o.analysisMode = AnalysisMode::PreRanked;
       o.fitLineFlag = 0;
     }),
     "05"},
};

void PrintTo(const DeriveCase& c, std::ostream* os) { *os << c.name; }

ProgramState stateWith(const FieldTexts& texts) {
  ProgramState state;
  for (int k = 1; k <= 8; ++k) state.formValues[k] = texts[k - 1];
  // Options left from an earlier pass must not leak into this one.
  state.options.distribution = Distribution::Lognormal;
  state.options.autoPrint = AutoPrint::ScreensAndGraphs;
  state.options.analysisMode = AnalysisMode::PreRanked;
  state.options.fitLineFlag = 7;
  state.options.rightCensorFrac = 0.3f;
  return state;
}

void expectOptions(const AnalysisOptions& got, const AnalysisOptions& want) {
  EXPECT_EQ(got.distribution, want.distribution);
  EXPECT_EQ(got.confidencePct, want.confidencePct);
  EXPECT_EQ(got.percentile, want.percentile);
  EXPECT_EQ(got.percentileLabel, want.percentileLabel);
  EXPECT_EQ(got.percentilePlotLabel, want.percentilePlotLabel);
  EXPECT_FLOAT_EQ(got.extraCount, want.extraCount);
  EXPECT_FLOAT_EQ(got.censorValue, want.censorValue);
  EXPECT_FLOAT_EQ(got.rightCensor, want.rightCensor);
  EXPECT_FLOAT_EQ(got.rightCensorFrac, want.rightCensorFrac);
  EXPECT_EQ(got.autoPrint, want.autoPrint);
  EXPECT_EQ(got.analysisMode, want.analysisMode);
  EXPECT_FLOAT_EQ(got.fitLineFlag, want.fitLineFlag);
}

class DeriveOptions : public ::testing::TestWithParam<DeriveCase> {};

TEST_P(DeriveOptions, FromFieldTexts) {
  const DeriveCase& c = GetParam();
  FieldTexts texts = kDefaults;
  if (c.field > 0) texts[c.field - 1] = c.text;
  ProgramState state = stateWith(texts);
  deriveAnalysisOptions(state);
  expectOptions(state.options, c.expected);
  EXPECT_EQ(state.formValues[3], c.field3After);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeriveOptions, ::testing::ValuesIn(kDeriveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeriveOptionsCombined, PreRankedTakesLineFlagFromFieldFourAndSkipsPrinting) {
  ProgramState state = stateWith({"N", "90", "10", "1   ", "0        ", "8        ", "00", "X"});
  deriveAnalysisOptions(state);
  EXPECT_EQ(state.options.analysisMode, AnalysisMode::PreRanked);
  EXPECT_FLOAT_EQ(state.options.fitLineFlag, 1);
  EXPECT_EQ(state.options.autoPrint, AutoPrint::None);
  EXPECT_FLOAT_EQ(state.options.rightCensor, 8);
  EXPECT_EQ(state.options.distribution, Distribution::Normal);
  EXPECT_EQ(state.options.confidencePct, 90);
}

// --- the form on the screen -------------------------------------------------

struct ShownField {
  int row, col;
  const char* prompt;
  int length;
  const char* value;
};

constexpr ShownField kShown[] = {
    {2, 15, "Normal, Lognormal or Weibull (N,L or W) :", 1, "W"},
    {4, 29, "Confidence bounds (50-99) :", 2, "75"},
    {6, 24, "Percentile to estimate (01-99) :", 2, "05"},
    {9, 12, "Number of data values NOT included in file :", 4, "0   "},
    {10, 22, "Censor value of data NOT in file :", 9, "0        "},
    {12, 23, "Right-censor value (0 for none) :", 9, "0        "},
    {13, 15, "or Percentile @ right-censor (10-99,00) :", 2, "00"},
    {16, 27, "AutoPrint option (N,T or G) :", 1, "N"},
};

class OptionsFormTest : public ::testing::Test {
 protected:
  FormExit run(std::string_view keys) {
    tm.frontend.script(keys);
    return runOptionsForm(state, tm.machine);
  }
  std::string at(int row, int col, size_t length) const {
    return tm.machine.text.rowText(row).substr(static_cast<size_t>(col - 1), length);
  }

  TestMachine tm;
  ProgramState state;
};

TEST_F(OptionsFormTest, ShowsDefaultsBetweenTrianglesAndFooter) {
  // Texts of an earlier pass are not shown again.
  for (int k = 1; k <= 8; ++k) state.formValues[k] = "??";
  int firstFieldCol = 0;
  tm.frontend.onWait = [&](Machine& m, WaitKind) {
    if (firstFieldCol == 0) firstFieldCol = m.text.cursorCol();
  };
  EXPECT_EQ(run("<F2>"), FormExit::Continue);
  EXPECT_EQ(firstFieldCol, 57);
  for (const auto& f : kShown) {
    SCOPED_TRACE(f.prompt);
    EXPECT_EQ(at(f.row, f.col, std::string(f.prompt).size()), f.prompt);
    EXPECT_EQ(tm.machine.text.charAt(f.row, 56), 0x10);
    EXPECT_EQ(at(f.row, 57, static_cast<size_t>(f.length)), f.value);
    EXPECT_EQ(tm.machine.text.charAt(f.row, 57 + f.length), 0x11);
  }
  // "CONTINUE" ends in column 46; the editor's help key starts in column 59.
  EXPECT_EQ(at(24, 10, 60), "[F1] - END            [F2] - CONTINUE" + std::string(12, ' ') + "[F4] - HELP");
  EXPECT_EQ(tm.machine.text.cell(24, 39).attr, 0x0F);
  EXPECT_EQ(tm.machine.text.cell(24, 46).attr, 0x0F);
  EXPECT_EQ(tm.machine.text.cell(24, 38).attr, 0x07);
  EXPECT_EQ(tm.machine.text.cell(24, 47).attr, 0x07);
  EXPECT_EQ(tm.machine.text.attribute(), 0x07);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(state.formValues[k], kShown[k - 1].value) << k;
  expectOptions(state.options, defaults());
  EXPECT_EQ(tm.printer.screenCopies, 0);
}

TEST_F(OptionsFormTest, TypedOptions) {
  EXPECT_EQ(run("n<Tab>90<Tab>10<Tab><Tab><Tab><Tab>50<F2>"), FormExit::Continue);
  EXPECT_EQ(state.options.distribution, Distribution::Normal);
  EXPECT_EQ(state.options.confidencePct, 90);
  EXPECT_EQ(state.options.percentile, 10);
  EXPECT_EQ(state.options.percentileLabel, " x.10");
  EXPECT_FLOAT_EQ(state.options.rightCensorFrac, 0.5f);
  EXPECT_EQ(state.formValues[1], "N");
  EXPECT_EQ(state.formValues[7], "50");
}

TEST_F(OptionsFormTest, F1ClearsTheScreenAndEnds) {
  EXPECT_EQ(run("N<F1>"), FormExit::End);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(tm.machine.text.rowText(r), std::string(80, ' ')) << r;
  EXPECT_EQ(tm.printer.screenCopies, 0);
}

struct PrintCase {
  const char* name;
  const char* keys;
  int copies;
};

const PrintCase kPrintCases[] = {
    {"None", "<F2>", 0},
    {"Text", "<S-Tab>t<F2>", 1},
    {"Graphs", "<S-Tab>g<F2>", 1},
    {"PreRanked", "<S-Tab>x<F2>", 0},
};

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class OptionsFormPrint : public OptionsFormTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(OptionsFormPrint, CopiesTheFilledInForm) {
  EXPECT_EQ(run(GetParam().keys), FormExit::Continue);
  EXPECT_EQ(tm.printer.screenCopies, GetParam().copies);
  if (GetParam().copies > 0) {
    // The copy shows the form as filled in.
    EXPECT_NE(tm.printer.current.find("AutoPrint option (N,T or G) :"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsFormPrint, ::testing::ValuesIn(kPrintCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
