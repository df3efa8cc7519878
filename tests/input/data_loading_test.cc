/*
 * Checks the ways numbers reach the program's sample: a file read into form fields and then
 * converted, a file read directly, and a file of ready-made points with their fractions F. The
 * tests share a fixture holding a simulated machine and a program state. A typical test puts file
 * text into the machine, lists it in the state, picks it through fileChoice, calls a load
 * function, and then compares the sample, the form fields, the screen rows and the status lines.
 * Refused input is checked twice over, for the exact message and for state that the failed load
 * must leave as it was.
 */
#include "input/data_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_error.h"
#include "support/program_errors.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

// Form fields are fixed at nine characters, so an empty one holds nine blanks and not an empty
// string; comparisons against "" would fail.
const std::string kBlankField(9, ' ');

// For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so erase(0) empties
// the text. That is why tests can expect "" for an unused row. Leading blanks stay, as in "
// Reading data ...".
std::string trimmedRow(const TextScreen& screen, int row) {
  std::string text = screen.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// "1\r\n2\r\n...count\r\n": the values 1 .. count, one a line.
std::string numberLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\r\n";
  return text;
}

// Pads on the right to nine characters: "10" gets seven blanks. The text must not be longer than
// nine, since 9 - size() is unsigned and would wrap to a huge count.
std::string field(const std::string& text) { return text + std::string(9 - text.size(), ' '); }

// GoogleTest builds a new fixture object for each test, so files, screen and state never carry
// over between tests. Loops over cases inside one test do share them, which is why several loops
// reset state by hand.
class DataLoadingTest : public ::testing::Test {
 protected:
  // Lists a file as menu entry fileCount + 1.
  void listFile(const std::string& base, const std::string& realName, const std::string& content) {
    // The menu is held in parallel: padded name, real name and count must grow together, because
    // fileChoice indexes them. The content is stored under the real name, the one used for
    // opening. The base may have at most 8 characters, or the padding count wraps.
    tm.files.files[realName] = content;
    state.fileNames.push_back(base + std::string(8 - base.size(), ' '));
    state.fileRealNames.push_back(realName);
    ++state.fileCount;
  }
  void listRun1(const std::string& content) { listFile("RUN1", "RUN1.DAT", content); }

  // Data fields are 3 to 142, 140 in all. Blanking them first keeps a previous case's values from
  // following the new ones into the sample. The caller may pass at most 140 texts, or fields
  // outside the data range are overwritten.
  void setFormFields(const std::vector<std::string>& texts) {
    for (int k = 3; k <= 142; ++k) state.formValues[k] = kBlankField;
    for (size_t i = 0; i < texts.size(); ++i) state.formValues[3 + i] = field(texts[i]);
  }

  // The message of the BadData that `load` throws; empty when none.
  template <typename Load>
  std::string badDataMessage(Load load) {
    // Just BadData is caught. Another exception, such as a program error from a missing file,
    // leaves this helper and fails the test instead of passing as a message.
    try {
      load();
    } catch (const BadData& e) {
      return e.message();
    }
    // A load that does not throw ends here, so a comparison with a non-empty expected message
    // fails.
    return "";
  }

  // Bundles the simulated parts the tests inspect: files with a count of bytes read, the front end
  // with its statuses, bells and typed keys, and the machine that the load functions take.
  TestMachine tm;
  ProgramState state;
};

// --------------------------------------------------------- form path: reading

struct FormReadCase {
  const char* name;
  std::string content;
  std::vector<std::string> fields;  // fields 3, 4, ...; the rest blank
};

class FormReadTest : public DataLoadingTest, public ::testing::WithParamInterface<FormReadCase> {};

// Walks through all 140 data fields, not just the filled ones, so a reader that leaves the tail of
// the form alone is caught as well.
TEST_P(FormReadTest, ItemsBecomeNineCharacterFields) {
  const FormReadCase& c = GetParam();
  listRun1(c.content);
  // The old content must be gone afterwards: a field still reading "old" means the reader skipped
  // it, where it should have written blanks.
  for (int k = 3; k <= 142; ++k) state.formValues[k] = "old";
  readFileIntoForm(state, tm.machine, "RUN1.DAT");
  for (int k = 3; k <= 142; ++k) {
    // Field 3 holds item 0, so for two items fields 3 and 4 are compared with them and fields 5 to
    // 142 with blanks.
    const size_t i = static_cast<size_t>(k - 3);
    EXPECT_EQ(state.formValues[k], i < c.fields.size() ? field(c.fields[i]) : kBlankField) << "field " << k;
  }
}

// Two rules are easy to confuse here. A comma followed by another comma encloses an empty item, so
// "10,,20" puts blanks in field 4 and 20 in field 5. A comma at the end of a line adds nothing, so
// "10,\r\n20,\r\n" gives two items. The Ctrl-Z literal is split in two because a hex escape would
// otherwise swallow the digits of "30" that follow.
INSTANTIATE_TEST_SUITE_P(
    Separators, FormReadTest,
    ::testing::Values(FormReadCase{"CrLf", "10\r\n20\r\n-15\r\n30\r\n", {"10", "20", "-15", "30"}},
                      FormReadCase{"Lf", "10\n20\n-15\n30\n", {"10", "20", "-15", "30"}},
                      FormReadCase{"LoneCr", "10\r20\r-15\r30", {"10", "20", "-15", "30"}},
                      FormReadCase{"Commas", "10,20,-15,30", {"10", "20", "-15", "30"}},
                      FormReadCase{
                          "LeadingBlanks", "  10,  20\r\n\t-15 , 30  \r\n", {"10", "20", "-15", "30"}},
                      // As the data entry form saves a file: 9 characters a line.
                      FormReadCase{"AsSaved", "10       \r\n-1.5E+03 \r\n", {"10", "-1.5E+03"}},
                      FormReadCase{"BlankLinesHoldNoItem", "10\r\n\r\n   \r\n20\r\n", {"10", "20"}},
                      FormReadCase{"EmptyItemBetweenCommas", "10,,20", {"10", "", "20"}},
                      FormReadCase{"CommaAtLineEnd", "10,\r\n20,\r\n", {"10", "20"}},
                      FormReadCase{"CtrlZEndsTheFile",
                                   "10\r\n20\r\n\x1a"
                                   "30\r\n",
                                   {"10", "20"}},
                      FormReadCase{"TextIsKept", "abc\r\n12x\r\n", {"abc", "12x"}},
                      FormReadCase{"NineCharacters", "123456789", {"123456789"}},
                      FormReadCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Item 141 and the overlong text after it lie past the last data field. The overlong text would be
// BadData if it were taken as an item, so the absence of an exception shows that reading stops in
// time.
TEST_F(DataLoadingTest, FormTakesTheFirst140ItemsOfALongerFile) {
  listRun1(numberLines(141) + "this item is far too long for the form\r\n");
  // Field 143 sits just behind the data fields and acts as a guard against writing one item too
  // many.
  state.formValues[143] = "untouched";
  readFileIntoForm(state, tm.machine, "RUN1.DAT");
  EXPECT_EQ(state.formValues[3], field("1"));
  EXPECT_EQ(state.formValues[142], field("140"));
  EXPECT_EQ(state.formValues[143], "untouched");
}

// The first two items are valid and the third has ten characters. Field 3 must still hold its old
// text, so the reader may not store items until the whole read has succeeded.
TEST_F(DataLoadingTest, FormItemLongerThanNineCharactersIsBadData) {
  listRun1("10\r\n20\r\n1234567890\r\n");
  state.formValues[3] = "kept";
  EXPECT_EQ(badDataMessage([&] { readFileIntoForm(state, tm.machine, "RUN1.DAT"); }),
            "RUN1.DAT line 3: \"1234567890\" is longer than 9 characters");
  EXPECT_EQ(state.formValues[3], "kept");
}

// A number beyond the single range (written by another program) is refused
// by every path as the file is read, so that nothing reads it later.
TEST_F(DataLoadingTest, NumbersBeyondTheSingleRangeAreBadDataOnEveryPath) {
  struct Case {
    const char* path;
    std::string content;
    const char* message;
  };
  // The largest float is about 3.4E38. -4E38 lies just past it on the negative side, and 1E40
  // tests the fraction of a point where the row before it tests the value.
  const Case cases[] = {
      {"form", "10\r\n20\r\n9E99\r\n", "BIG.DAT line 3: 9E99 is out of range"},
      {"form", "10,-4E38", "BIG.DAT line 1: -4E38 is out of range"},
      {"direct", "10\r\n20\r\n9E99\r\n", "BIG.DAT line 3: 9E99 is out of range"},
      {"preranked", "5,0.1\r\n9E99,0.3\r\n", "BIG.DAT line 2: 9E99 is out of range"},
      {"preranked", "5,1E40\r\n", "BIG.DAT line 1: 1E40 is out of range"},
  };
  listFile("BIG", "BIG.DAT", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.content);
    tm.files.files["BIG.DAT"] = c.content;
    const std::string path = c.path;
    // The plain entry number 1 goes with the form, while 101, the entry number plus 100, selects
    // the same file for the direct and pre-ranked loads.
    state.fileChoice = path == "form" ? 1 : 101;
    // Set anew for each case, so that the check after the load shows that a refused file leaves
    // the form alone on every path.
    state.formValues[3] = "kept";
    EXPECT_EQ(badDataMessage([&] {
                if (path == "form") {
                  readFileIntoForm(state, tm.machine, "BIG.DAT");
                } else if (path == "direct") {
                  loadDirect(state, tm.machine);
                } else {
                  loadPreRanked(state, tm.machine);
                }
              }),
              c.message);
    EXPECT_EQ(state.formValues[3], "kept");
  }
}

// Each path reads what it uses and no more: a large file is read piece by
// piece up to the items taken (140 for the form, 8000 values or points), so
// that memory never grows with the file. An item too long to keep is cut
// short and refused where a number is needed.
TEST_F(DataLoadingTest, LoadingReadsOnlyWhatItUses) {
  const std::string tail(8 << 20, '7');  // one item of 8 MB after the values
  struct Case {
    const char* path;
    std::string content;
  };
  // Each content holds exactly as many items as its path takes, followed by the huge item. The
  // pre-ranked text is built by a lambda called in place, which lets the array stay const.
  const Case cases[] = {
      {"form", numberLines(140) + tail},
      {"direct", numberLines(8000) + tail},
      {"preranked",
       [] {
         std::string points;
         for (int i = 1; i <= 8000; ++i) points += std::to_string(i) + ",0.5\r\n";
         return points;
       }() +
           tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new machine for each path keeps its bytesRead to a single load, and a new state keeps one
    // path's sample from being taken for the next one's.
    TestMachine machine;
    ProgramState fresh;
    machine.files.files["BIG.DAT"] = c.content;
    fresh.fileNames = {"BIG     "};
    fresh.fileRealNames = {"BIG.DAT"};
    fresh.fileCount = 1;
    const std::string path = c.path;
    if (path == "form") {
      readFileIntoForm(fresh, machine.machine, "BIG.DAT");
      EXPECT_EQ(fresh.formValues[142], field("140"));
    } else {
      fresh.fileChoice = 101;
      if (path == "direct") {
        loadDirect(fresh, machine.machine);
      } else {
        loadPreRanked(fresh, machine.machine);
      }
      EXPECT_EQ(fresh.sample.pointValues.size(), 8000u);
    }
    // Content less tail is the part that must be read, and 128 KB on top allows for reading ahead
    // in pieces. For the form the needed part is 27 + 360 + 205 = 592 bytes, so the limit is
    // 131664 bytes against a file of more than 8 MB.
    EXPECT_LT(machine.files.bytesRead, c.content.size() - tail.size() + (128u << 10));
  }
  // Now the huge item comes second, well within the 8000 values, so it is needed as a number and
  // must be refused. The message quotes just its beginning, which keeps it short.
  listRun1("1\r\n" + tail + "\r\n");
  state.fileChoice = 101;
  EXPECT_EQ(badDataMessage([&] { loadDirect(state, tm.machine); }),
            "RUN1.DAT line 2: \"77777777777777777...\" is too long for a number");
}

// No file is listed or stored here. A missing file is not BadData: it has to surface as a program
// error carrying both the error code and the location of the form reader.
TEST_F(DataLoadingTest, FormReadingOfAMissingFileFailsThroughTheTrap) {
  EXPECT_TRUE(raisesProgramError([&] { readFileIntoForm(state, tm.machine, "GONE.DAT"); },
                                 err::kFileNotFound, loc::kReadFileIntoForm));
}

// ------------------------------------------------------ form path: converting

struct ConvertCase {
  const char* name;
  std::vector<std::string> fields;
  // Units outside the file are appended as the negated censorValue, extraCount times, and both
  // must be nonzero: 3 and 40 append -40 three times, while 3 and 0 or 0 and 40 append nothing.
  float extraCount, censorValue;
  std::vector<float> expected;
};

class ConvertTest : public DataLoadingTest, public ::testing::WithParamInterface<ConvertCase> {};

// The sample is filled with leftovers beforehand, so the checks on sizes and on pointCount also
// show that a conversion replaces an earlier load completely.
TEST_P(ConvertTest, FieldsUpToTheFirstZeroBecomeTheSample) {
  const ConvertCase& c = GetParam();
  setFormFields(c.fields);
  state.formValues[2] = "RUN1    ";
  state.options.extraCount = c.extraCount;
  state.options.censorValue = c.censorValue;
  state.sample.dataValues.assign(500, 1.0f);  // an earlier load
  state.sample.pointCount = 9;
  convertFormToSample(state, tm.machine);

  const Sample& s = state.sample;
  EXPECT_EQ(s.dataValues, c.expected);
  EXPECT_EQ(s.sampleSize, static_cast<float>(c.expected.size()));
  EXPECT_EQ(s.pointValues.size(), c.expected.size());
  EXPECT_EQ(s.pointRanks.size(), c.expected.size());
  // The plot arrays have at least 100 elements whatever the sample size: 4 values still give 100,
  // and a larger sample gets one element per value.
  EXPECT_EQ(s.plotX.size(), std::max<size_t>(c.expected.size(), 100));
  EXPECT_EQ(s.plotY.size(), std::max<size_t>(c.expected.size(), 100));
  EXPECT_EQ(s.pointCount, 0);
  EXPECT_EQ(trimmedRow(tm.machine.text, 1), " Reading and Ranking data ...");
}

// A field counts by its leading number, so "12x" gives 12, while a blank, "0" or "abc" reads as 0
// and ends the sample; later fields are ignored even if they hold numbers. An empty form is still
// accepted when units are appended, as with 2 and 5, which give {-5, -5}.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConvertTest,
    ::testing::Values(
        ConvertCase{"Plain", {"10", "20", "-15", "30"}, 0, 0, {10, 20, -15, 30}},
        ConvertCase{"ThreeUnitsAt40", {"10", "20", "-15", "30"}, 3, 40, {10, 20, -15, 30, -40, -40, -40}},
        ConvertCase{"NoCensorValueNothingAppended", {"10", "20", "-15", "30"}, 3, 0, {10, 20, -15, 30}},
        ConvertCase{"NoExtraCountNothingAppended", {"10", "20"}, 0, 40, {10, 20}},
        ConvertCase{"BlankFieldEnds", {"10", "20", "", "30"}, 0, 0, {10, 20}},
        ConvertCase{"ZeroEnds", {"10", "0", "30"}, 0, 0, {10}},
        ConvertCase{"NoNumberEnds", {"10", "abc", "30"}, 0, 0, {10}},
        ConvertCase{"LeadingNumberIsRead", {"12x", "1e2", "-2.5E-1", " 7"}, 0, 0, {12, 100, -0.25f, 7}},
        ConvertCase{"OnlyUnitsOutsideTheFile", {}, 2, 5, {-5, -5}}),
    [](const auto& info) { return std::string(info.param.name); });

// With all 140 fields filled there is no blank to stop at, so the loop must end by field number. A
// 141st value of 5 would mean it ran on into field 143. As 140 exceeds 100, plotX follows the
// sample size here.
TEST_F(DataLoadingTest, AFullFormGivesAllItsValues) {
  std::vector<std::string> texts;
  std::vector<float> expected;
  for (int i = 1; i <= 140; ++i) {
    texts.push_back(std::to_string(i));
    expected.push_back(static_cast<float>(i));
  }
  setFormFields(texts);
  state.formValues[143] = "5";  // not a data field
  convertFormToSample(state, tm.machine);
  EXPECT_EQ(state.sample.dataValues, expected);
  EXPECT_EQ(state.sample.plotX.size(), 140u);
}

TEST_F(DataLoadingTest, AFormWithoutValuesIsBadData) {
  struct Case {
    std::string name;
    std::vector<std::string> fields;
    const char* message;
  };
  // The name in field 2 loses its padding and gains ".DAT". With a blank name the prefix goes and
  // the sentence starts with a capital instead. In the second and third cases the 10 comes after
  // the end of the sample and does not count.
  const Case cases[] = {
      {"NEWFILE ", {}, "NEWFILE.DAT: the form holds no value before its first blank or 0 field"},
      {"RUN1    ", {"0", "10"}, "RUN1.DAT: the form holds no value before its first blank or 0 field"},
      {"        ", {"", "10"}, "The form holds no value before its first blank or 0 field"},
  };
  for (const Case& c : cases) {
    setFormFields(c.fields);
    state.formValues[2] = c.name;
    state.options.extraCount = 3;  // with no censor value nothing is appended
    // A small earlier sample, which must survive the refusal unchanged.
    state.sample.dataValues = {1, 2};
    EXPECT_EQ(badDataMessage([&] { convertFormToSample(state, tm.machine); }), c.message);
    EXPECT_EQ(state.sample.dataValues, (std::vector<float>{1, 2}));
  }
}

// A field that is no number ends the sample ("abc" reads as 0) or is read by
// its leading number ("12x"): the status line says which, as the direct path
// would refuse it; the sample and the screen are those of the plain reading.
TEST_F(DataLoadingTest, AFieldThatIsNoNumberIsNamedOnTheStatusLine) {
  struct Case {
    const char* name;
    std::string content;              // of RUN1.DAT, the menu's entry 1
    float fileChoice;                 // 1: the file, 99: a new one
    std::vector<std::string> fields;  // as the form holds them
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"StopsAtLine2",
       "10\r\nabc\r\n20\r\n",
       1,
       {"10", "abc", "20"},
       {"RUN1.DAT line 2: \"abc\" is not a number"}},
      {"CommasOnOneLine",
       "10,20\r\n30, x1\r\n",
       1,
       {"10", "20", "30", "x1"},
       {"RUN1.DAT line 2: \"x1\" is not a number"}},
      {"LeadingNumberRead", "12x\r\n5\r\n", 1, {"12x", "5"}, {"RUN1.DAT line 1: \"12x\" is not a number"}},
      {"OnlyTheFirst", "1\r\nq\r\nr\r\n", 1, {"1", "q", "r"}, {"RUN1.DAT line 2: \"q\" is not a number"}},
      {"FieldEditedAwayFromTheFile",
       "10\r\n20\r\n",
       1,
       {"10", "2a"},
       {"RUN1.DAT value 2: \"2a\" is not a number"}},
      {"NewFile", "", 99, {"7", "8", "a"}, {"value 3: \"a\" is not a number"}},
      {"NumbersBlankAndZero", "1\r\n0\r\nabc\r\n", 1, {"1", "0", "abc"}, {}},
      {"AfterTheEndIsNotRead", "1\r\n\r\n", 1, {"1", "", "abc"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Statuses and menu entries pile up otherwise: an earlier case's status would spoil the
    // comparison, and RUN1 would be listed again with each case.
    tm.frontend.statuses.clear();
    tm.files.files.clear();
    state.fileNames.clear();
    state.fileRealNames.clear();
    state.fileCount = 0;
    listRun1(c.content);
    state.fileChoice = c.fileChoice;
    setFormFields(c.fields);
    state.formValues[2] = c.fileChoice == 99 ? "NEWFILE " : "RUN1    ";
    convertFormToSample(state, tm.machine);
    EXPECT_EQ(tm.frontend.statuses, c.statuses);
    EXPECT_EQ(trimmedRow(tm.machine.text, 1), " Reading and Ranking data ...");
  }
}

// ---------------------------------------------------------------- direct path

struct DirectCase {
  const char* name;
  std::string content;
  std::vector<float> expected;
};

class DirectTest : public DataLoadingTest, public ::testing::WithParamInterface<DirectCase> {};

// The name field and the screen are checked along with the values. Unlike the form conversion,
// this load leaves row 1 empty and puts its text on row 2.
TEST_P(DirectTest, NumbersOfTheFileBecomeTheSample) {
  const DirectCase& c = GetParam();
  // Another file takes entry 1, so RUN1 is entry 2 and is chosen by 102. A load that ignored the
  // choice and took the first entry would give the single value 1.
  listFile("OTHER", "other.dat", "1\r\n");
  listRun1(c.content);
  state.fileChoice = 102;
  loadDirect(state, tm.machine);
  EXPECT_EQ(state.sample.dataValues, c.expected);
  EXPECT_EQ(state.sample.sampleSize, static_cast<float>(c.expected.size()));
  EXPECT_EQ(state.sample.plotX.size(), 100u);
  EXPECT_EQ(state.formValues[2], "RUN1    ");
  EXPECT_EQ(trimmedRow(tm.machine.text, 1), "");
  EXPECT_EQ(trimmedRow(tm.machine.text, 2), " Reading and Ranking data ...");
}

// Numbers that a comma joins ("17,88") are two values, as the file format
// has it; the status line says so once, and the screen is the plain one.
TEST_F(DataLoadingTest, DirectPathNamesADecimalCommaOnTheStatusLine) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<float> values;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"DecimalCommas",
       "10\r\n17,88\r\n28,92\r\n",
       {10, 17, 88, 28, 92},
       {"RUN1.DAT: line 2: \"17,88\" reads as two values, 17 and 88 (the comma separates values; write "
        "decimals with a point)"}},
      {"SeparatedByComma", "17, 88\r\n28, 92\r\n", {17, 88, 28, 92}, {}},
      {"DecimalPoints", "17.88\r\n28.92\r\n", {17.88f, 28.92f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tm.frontend.statuses.clear();
    tm.files.files.clear();
    state.fileNames.clear();
    state.fileRealNames.clear();
    state.fileCount = 0;
    listRun1(c.content);
    state.fileChoice = 101;
    loadDirect(state, tm.machine);
    EXPECT_EQ(state.sample.dataValues, c.values);
    EXPECT_EQ(tm.frontend.statuses, c.statuses);
    EXPECT_EQ(trimmedRow(tm.machine.text, 2), " Reading and Ranking data ...");
  }
}

// Zero does not end the sample on this path, unlike in the form: 10, 0, 20 gives three values.
// Signs, a missing digit on either side of the point and both cases of the exponent letter are
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Files, DirectTest,
    ::testing::Values(DirectCase{"CrLf", "10\r\n20\r\n-15\r\n30\r\n", {10, 20, -15, 30}},
                      DirectCase{"Lf", "10\n20\n-15\n30", {10, 20, -15, 30}},
                      DirectCase{"Commas", " 10, 20,-15 ,30\r\n", {10, 20, -15, 30}},
                      DirectCase{"ZeroIsAValue", "10\r\n0\r\n20\r\n", {10, 0, 20}},
                      DirectCase{"Notation", "+1.5e1\r\n.5\r\n-2.\r\n3E+0\r\n", {15, 0.5f, -2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// 141 is one more than the form can hold, and 8000 and 8001 lie on either side of this path's cap.
TEST_F(DataLoadingTest, DirectPathReads141ValuesAndCapsAt8000) {
  struct Case {
    int inFile;
    size_t expected;
  };
  for (const Case& c : {Case{141, 141}, Case{8000, 8000}, Case{8001, 8000}}) {
    TestMachine machine;
    ProgramState fresh;
    // What follows the 8000th item is never read, so it need not be a number.
    machine.files.files["BIG.DAT"] = numberLines(c.inFile) + (c.inFile >= 8000 ? "not read\r\n" : "");
    fresh.fileNames = {"BIG     "};
    fresh.fileRealNames = {"BIG.DAT"};
    fresh.fileCount = 1;
    fresh.fileChoice = 101;
    loadDirect(fresh, machine.machine);
    const Sample& s = fresh.sample;
    ASSERT_EQ(s.dataValues.size(), c.expected);
    // Each value equals its position in the file, so the first and last values together with the
    // size show that the leading items were kept and none was dropped at the front.
    EXPECT_EQ(s.dataValues.front(), 1);
    EXPECT_EQ(s.dataValues.back(), static_cast<float>(c.expected));
    EXPECT_EQ(s.sampleSize, static_cast<float>(c.expected));
    EXPECT_EQ(s.pointValues.size(), c.expected);
    EXPECT_EQ(s.plotX.size(), c.expected);
    EXPECT_EQ(s.plotY.size(), c.expected);
  }
}

// The appended units count toward the sample size: 4 values from the file and 3 units at -40 make
// 7.
TEST_F(DataLoadingTest, DirectPathAppendsUnitsNotInTheFile) {
  listRun1("10\r\n20\r\n-15\r\n30\r\n");
  state.fileChoice = 101;
  state.options.extraCount = 3;
  state.options.censorValue = 40;
  loadDirect(state, tm.machine);
  EXPECT_EQ(state.sample.dataValues, (std::vector<float>{10, 20, -15, 30, -40, -40, -40}));
  EXPECT_EQ(state.sample.sampleSize, 7);
}

TEST_F(DataLoadingTest, DirectPathBadData) {
  struct Case {
    std::string content;
    const char* message;
  };
  const Case cases[] = {
      {"10\r\n20\r\nabc\r\n", "run1.Dat line 3: \"abc\" is not a number"},
      {"10\n\n20 30\n", "run1.Dat line 3: \"20 30\" is not a number"},
      {"1,2x,3", "run1.Dat line 1: \"2x\" is not a number"},
      {"1,,3", "run1.Dat line 1: \"\" is not a number"},
      {"1\r\n1e39\r\n", "run1.Dat line 2: 1e39 is out of range"},
      {"1\r\n5E\r\n", "run1.Dat line 2: \"5E\" is not a number"},
      {"abcdefghijklmnopqrstuvwxyz", "run1.Dat line 1: \"abcdefghijklmnopq...\" is not a number"},
      {"a\x07"
       "b",
       "run1.Dat line 1: \"a?b\" is not a number"},
      {"", "run1.Dat holds no value"},
      {"\r\n  \r\n", "run1.Dat holds no value"},
  };
  listFile("run1", "run1.Dat", "");
  state.fileChoice = 101;
  for (const Case& c : cases) {
    tm.files.files["run1.Dat"] = c.content;
    // The name field and the sample are preset because a refused file must change neither; the
    // load may set them only after the whole read has succeeded.
    state.formValues[2] = "before  ";
    state.sample.dataValues = {1, 2};
    EXPECT_EQ(badDataMessage([&] { loadDirect(state, tm.machine); }), c.message) << c.content;
    EXPECT_EQ(state.formValues[2], "before  ");
    EXPECT_EQ(state.sample.dataValues, (std::vector<float>{1, 2}));
  }
}

TEST_F(DataLoadingTest, DirectPathIgnoresItemsAfterThe8000th) {
  listRun1(numberLines(8000) + "abc\r\n");
  state.fileChoice = 101;
  loadDirect(state, tm.machine);
  EXPECT_EQ(state.sample.dataValues.size(), 8000u);
}

// A file without values is refused only if nothing is appended either. Here 2 units at 5 make a
// sample of their own, so no BadData is thrown.
TEST_F(DataLoadingTest, DirectPathEmptyFileWithUnitsOutsideIsASample) {
  listRun1("");
  state.fileChoice = 101;
  state.options.extraCount = 2;
  state.options.censorValue = 5;
  loadDirect(state, tm.machine);
  EXPECT_EQ(state.sample.dataValues, (std::vector<float>{-5, -5}));
}

TEST_F(DataLoadingTest, DirectPathOfAMissingFileFailsThroughTheTrap) {
  listRun1("");
  // Removes the file but leaves its menu entry, so the choice 101 is valid and the failure comes
  // from opening the file.
  tm.files.files.clear();
  state.fileChoice = 101;
  EXPECT_TRUE(
      raisesProgramError([&] { loadDirect(state, tm.machine); }, err::kFileNotFound, loc::kReadDirect));
}

// ------------------------------------------------------------ pre-ranked path

struct PreRankedCase {
  const char* name;
  std::string content;
  // A rightCensor of 0 sets no limit on the value, and a rightCensorFrac of 1 lets every valid
  // fraction pass. A point equal to a limit is kept: with 9 the point at 9 stays, with 8 it goes.
  float rightCensor, rightCensorFrac;
  std::vector<float> x, f;
  // Worked out from the first fraction, not counted, but never less than the number of points
  // kept: a first F of 0.8 gives 0 by the formula, and with two points the result is 2.
  float sampleSize;
};

class PreRankedTest : public DataLoadingTest, public ::testing::WithParamInterface<PreRankedCase> {};

// Reading stops at the first point past a limit and does not filter: with limit 8 the points 5, 9,
// 7 leave just 5, although 7 would pass. The units outside the file are set to show that they add
// nothing here.
TEST_P(PreRankedTest, PointsUpToTheRightCensorLimits) {
  const PreRankedCase& c = GetParam();
  listRun1(c.content);
  state.fileChoice = 101;
  state.options.rightCensor = c.rightCensor;
  state.options.rightCensorFrac = c.rightCensorFrac;
  state.options.extraCount = 3;  // plays no part here
  state.options.censorValue = 40;
  loadPreRanked(state, tm.machine);

  const Sample& s = state.sample;
  EXPECT_EQ(s.pointValues, c.x);
  EXPECT_EQ(s.pointRanks, c.f);
  // pointCount is the number of points kept, while sampleSize is the number of observations they
  // stand for: three points starting at F = 0.1 give 3 and 7.
  EXPECT_EQ(s.pointCount, static_cast<float>(c.x.size()));
  EXPECT_EQ(s.sampleSize, c.sampleSize);
  ASSERT_EQ(s.dataValues.size(), c.x.size());
  EXPECT_EQ(s.dataValues[0], c.x[0]);
  EXPECT_EQ(s.plotX.size(), 100u);
  EXPECT_EQ(s.plotY.size(), 100u);
  EXPECT_EQ(state.formValues[2], "RUN1    ");
  EXPECT_EQ(trimmedRow(tm.machine.text, 1), "");
  EXPECT_EQ(trimmedRow(tm.machine.text, 2), " Reading data ...");
}

// sampleSize = nearest whole number to 0.7 / F1 - 0.4: 0.7/0.1 - 0.4 = 6.6 -> 7,
// 0.7/0.05 - 0.4 = 13.6 -> 14, 0.7/0.2 - 0.4 = 3.1 -> 3.
INSTANTIATE_TEST_SUITE_P(
    Files, PreRankedTest,
    ::testing::Values(
        PreRankedCase{"OneLineEach", "5,0.1\r\n7,0.3\r\n9,0.5\r\n", 0, 1, {5, 7, 9}, {0.1f, 0.3f, 0.5f}, 7},
        PreRankedCase{
            "TwoLinesEach", "5\r\n0.1\r\n7\r\n0.3\r\n9\r\n0.5\r\n", 0, 1, {5, 7, 9}, {0.1f, 0.3f, 0.5f}, 7},
        PreRankedCase{"Lf", "5, 0.1\n7, 0.3\n9, 0.5", 0, 1, {5, 7, 9}, {0.1f, 0.3f, 0.5f}, 7},
        PreRankedCase{"RightCensor8", "5,0.1\r\n7,0.3\r\n9,0.5\r\n", 8, 1, {5, 7}, {0.1f, 0.3f}, 7},
        PreRankedCase{"RightCensorEqualPasses",
                      "5,0.1\r\n7,0.3\r\n9,0.5\r\n",
                      9,
                      1,
                      {5, 7, 9},
                      {0.1f, 0.3f, 0.5f},
                      7},
        PreRankedCase{"FractionLimit", "5,0.1\r\n7,0.3\r\n9,0.5\r\n", 0, 0.3f, {5, 7}, {0.1f, 0.3f}, 7},
        PreRankedCase{"LaterPointsNotRead", "5,0.1\r\n9,0.5\r\n7,0.3\r\n", 8, 1, {5}, {0.1f}, 7},
        PreRankedCase{"FirstF005", "2,0.05\r\n", 0, 1, {2}, {0.05f}, 14},
        PreRankedCase{"FirstF02", "2,0.2\r\n3,0.9\r\n", 0, 1, {2, 3}, {0.2f, 0.9f}, 3},
        // 0.7/1 - 0.4 = 0.3 -> 0, and 0.7/0.8 - 0.4 = 0.475 -> 0: the sample
        // still holds its points.
        PreRankedCase{"FOfOne", "2,1\r\n", 0, 1, {2}, {1}, 1},
        PreRankedCase{"FirstFPastTheInverse", "5,0.8\r\n7,0.9\r\n", 0, 1, {5, 7}, {0.8f, 0.9f}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The cap counts points, not numbers, so 16000 numbers are taken. All fractions are 0.5, which
// shows that equal fractions are accepted.
TEST_F(DataLoadingTest, PreRankedPathCapsAt8000Points) {
  std::string content;
  for (int i = 1; i <= 8001; ++i) content += std::to_string(i) + ",0.5\r\n";
  listRun1(content);
  state.fileChoice = 101;
  loadPreRanked(state, tm.machine);
  EXPECT_EQ(state.sample.pointCount, 8000);
  EXPECT_EQ(state.sample.pointValues.size(), 8000u);
  EXPECT_EQ(state.sample.pointValues.back(), 8000);
  EXPECT_EQ(state.sample.plotX.size(), 8000u);
}

TEST_F(DataLoadingTest, PreRankedPathBadData) {
  struct Case {
    std::string content;
    float rightCensor;
    const char* message;
  };
  const Case cases[] = {
      {"5,0.1\r\nx,0.3\r\n", 0, "RUN1.DAT line 2: \"x\" is not a number"},
      {"5,0.1\r\n7\r\nlow\r\n", 0, "RUN1.DAT line 3: \"low\" is not a number"},
      {"5,0\r\n", 0, "RUN1.DAT line 1: F \"0\" is outside 0 < F <= 1"},
      {"5,0.1\r\n7,1.5\r\n", 0, "RUN1.DAT line 2: F \"1.5\" is outside 0 < F <= 1"},
      {"5,-0.1\r\n", 0, "RUN1.DAT line 1: F \"-0.1\" is outside 0 < F <= 1"},
      {"5,0.1\r\n7,0.3\r\n9\r\n", 0, "RUN1.DAT line 3: \"9\" has no fraction F after it"},
      // The first fraction gives the count of observations, a 16-bit count:
      // 0.7 / F - 0.4 is 7E39 for F = 1E-40 and 32768.07 for F = 2.1362E-5.
      {"5,1E-40\r\n7,0.3\r\n", 0, "RUN1.DAT line 1: F \"1E-40\" implies more than 32767 observations"},
      {"5\r\n2.1362E-5\r\n", 0, "RUN1.DAT line 2: F \"2.1362E-5\" implies more than 32767 observations"},
      {"", 0, "RUN1.DAT holds no point"},
      {"\r\n5,0.1\r\n", 4, "RUN1.DAT line 2: the first point lies past the right-censor limits"},
  };
  listRun1("");
  state.fileChoice = 101;
  for (const Case& c : cases) {
    tm.files.files["RUN1.DAT"] = c.content;
    state.options.rightCensor = c.rightCensor;
    state.formValues[2] = "before  ";
    // These old points must still be there after each refusal, even where the file began with a
    // valid point.
    state.sample.pointValues = {1, 2};
    EXPECT_EQ(badDataMessage([&] { loadPreRanked(state, tm.machine); }), c.message) << c.content;
    EXPECT_EQ(state.formValues[2], "before  ");
    EXPECT_EQ(state.sample.pointValues, (std::vector<float>{1, 2}));
  }
}

// The largest counts still taken: 0.7 / 2.1364E-5 - 0.4 = 32765.0.
TEST_F(DataLoadingTest, PreRankedCountJustInsideTheRange) {
  listRun1("5,2.1364E-5\r\n7,0.3\r\n");
  state.fileChoice = 101;
  loadPreRanked(state, tm.machine);
  EXPECT_EQ(state.sample.sampleSize, 32765);
  EXPECT_EQ(state.sample.pointCount, 2);
}

TEST_F(DataLoadingTest, PreRankedPathNeedsAFileNumberPlus100) {
  listRun1("5,0.1\r\n");
  listFile("RUN2", "RUN2.DAT", "5,0.1\r\n");
  struct Case {
    float fileChoice;
    const char* message;
  };
  // Without the added 100 the pre-ranked load refuses the choice. Entry 2 exists, so its file is
  // named in the message; 99 matches no listed entry, so the message speaks of a listed file in
  // general.
  for (const Case& c : {Case{2, "RUN2.DAT: choose the file number plus 100 to read pre-ranked points"},
                        Case{99, "Choose a listed file number plus 100 to read pre-ranked points"}}) {
    state.fileChoice = c.fileChoice;
    EXPECT_EQ(badDataMessage([&] { loadPreRanked(state, tm.machine); }), c.message);
  }
}

// ---------------------------------------------------------------- messages

TEST_F(DataLoadingTest, EveryMessageFitsOneRowForTheLongestNames) {
  // Long items far down a file with an 8-character name: each message must
  // still fit the 79 columns from column 2.
  const std::string tooBig(300, '9');                            // beyond the single range
  const std::string tinyF = "0." + std::string(300, '0') + "1";  // reads as 0
  const std::string longOne = "1." + std::string(300, '0');
  std::string lines, points, blankLines;
  for (int i = 0; i < 3999; ++i) {
    lines += "1\r\n1\r\n";
    points += "1,0.5\r\n";
    blankLines += "\r\n";
  }
  struct Case {
    std::string content;
    bool preRanked;
    float rightCensor;
  };
  const Case cases[] = {
      {lines + "1\r\n" + tooBig + "x\r\n", false, 0},  // not a number, item 8000
      {"", false, 0},                                  // no value
      {points + "5," + tooBig + "\r\n", true, 0},      // F not a number
      {points + "5," + tinyF + "\r\n", true, 0},       // F outside (0, 1]
      {points + longOne + "\r\n", true, 0},            // no F
      {blankLines + "1,0.5\r\n", true, 0.5f},          // first point refused
      {"", true, 0},                                   // no point
  };
  listFile("ABCDEFGH", "ABCDEFGH.DAT", "");
  state.fileChoice = 101;
  for (const Case& c : cases) {
    tm.files.files["ABCDEFGH.DAT"] = c.content;
    state.options.rightCensor = c.rightCensor;
    const std::string message = badDataMessage([&] {
      if (c.preRanked) {
        loadPreRanked(state, tm.machine);
      } else {
        loadDirect(state, tm.machine);
      }
    });
    // Guards the length check below: an empty message, from a load that did not throw, would be
    // short enough but does not contain the name.
    EXPECT_NE(message.find("ABCDEFGH.DAT"), std::string::npos) << message;
    EXPECT_LE(message.size(), 79u) << message;
  }
  // Entry 1 without the added 100 brings up the message about choosing a number, which also
  // carries the file name.
  state.fileChoice = 1;
  EXPECT_LE(badDataMessage([&] { loadPreRanked(state, tm.machine); }).size(), 79u);
  tm.files.files["ABCDEFGH.DAT"] = blankLines + "1\r\n" + longOne + "\r\n";
  const std::string formMessage =
      badDataMessage([&] { readFileIntoForm(state, tm.machine, "ABCDEFGH.DAT"); });
  EXPECT_EQ(formMessage.rfind("ABCDEFGH.DAT line 4001: ", 0), 0u) << formMessage;
  EXPECT_LE(formMessage.size(), 79u);
  // An empty form with an eight-character name, which has no padding to lose, gives the
  // conversion's message its longest file name.
  setFormFields({});
  state.formValues[2] = "ABCDEFGH";
  EXPECT_LE(badDataMessage([&] { convertFormToSample(state, tm.machine); }).size(), 79u);
}

// Two keys are typed but one is to be used: the report waits for a single key and leaves the
// second for whatever reads next.
TEST_F(DataLoadingTest, ReportShowsTheMessageAndWaitsForAKey) {
  tm.frontend.type("xy");
  reportBadData(tm.machine, "RUN1.DAT line 3: \"abc\" is not a number");
  const TextScreen& screen = tm.machine.text;
  EXPECT_EQ(trimmedRow(screen, 1), "");
  EXPECT_EQ(trimmedRow(screen, 2), " RUN1.DAT line 3: \"abc\" is not a number");
  EXPECT_EQ(trimmedRow(screen, 3), "");
  EXPECT_EQ(trimmedRow(screen, 4), " Press any key for the file menu");
  EXPECT_EQ(tm.frontend.bells, 1);
  EXPECT_EQ(tm.frontend.remaining(), 1u);
}

}  // namespace
}  // namespace velmora
