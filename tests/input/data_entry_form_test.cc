#include "input/data_entry_form.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "platform/program_error.h"
#include "support/program_errors.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

// A value line as the form saves it: the 9 characters of the field, CR LF.
std::string line(const std::string& value) {
  std::string text = value;
  text.resize(9, ' ');
  return text + "\r\n";
}

// Tabs from field 1 to field k.
std::string tabsTo(int k) {
  std::string keys;
  for (int i = 1; i < k; ++i) keys += "<Tab>";
  return keys;
}

// --- grid -------------------------------------------------------------------

struct GridCase {
  int field;
  int row, promptCol;
};

// Values run down the columns: value 1 (field 3) top left, value 20 at the
// bottom of the first column, value 21 at the top of the second, value 140
// at the bottom right.
constexpr GridCase kGrid[] = {
    {3, 3, 2},   {4, 4, 2},   {22, 22, 2},  {23, 3, 13},  {42, 22, 13}, {43, 3, 24},
    {63, 3, 35}, {83, 3, 46}, {103, 3, 57}, {123, 3, 68}, {124, 4, 68}, {142, 22, 68},
};

TEST(DataEntryGrid, FieldPositions) {
  for (const auto& g : kGrid) {
    EXPECT_EQ(dataFieldRow(g.field), g.row) << "field " << g.field;
    EXPECT_EQ(dataFieldPromptCol(g.field), g.promptCol) << "field " << g.field;
  }
}

// --- the form ---------------------------------------------------------------

class DataEntryFormTest : public ::testing::Test {
 protected:
  void newFile() { state.fileChoice = 99; }
  // A listed file as the menu leaves it: the 8-character base name and the
  // real name for opening.
  void listedFile(const std::string& base, const std::string& realName, const std::string& content,
                  int choice = 1) {
    tm.files.files[realName] = content;
    std::string padded = base;
    padded.resize(8, ' ');
    state.fileNames.push_back(padded);
    state.fileRealNames.push_back(realName);
    state.fileCount = static_cast<int16_t>(state.fileNames.size());
    state.fileChoice = static_cast<float>(choice);
  }
  FormExit run(const std::string& keys) {
    tm.frontend.script(keys);
    return runDataEntryForm(state, tm.machine);
  }
  std::string trimmedRow(int row) const {
    std::string text = tm.machine.text.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::string at(int row, int col, size_t length) const {
    return tm.machine.text.rowText(row).substr(static_cast<size_t>(col - 1), length);
  }

  TestMachine tm;
  ProgramState state;
};

TEST_F(DataEntryFormTest, NewFileScreen) {
  newFile();
  for (int k = 1; k <= 142; ++k) state.formValues[k] = "junk";
  EXPECT_EQ(run("<F2>"), FormExit::Continue);

  EXPECT_EQ(at(1, 2, 19), "Save file? (Y/N) :\x10");
  EXPECT_EQ(at(1, 21, 2), "Y\x11");
  EXPECT_EQ(at(1, 26, 21), "Filename? (8 char) :\x10");
  EXPECT_EQ(at(1, 47, 9), "NEWFILE \x11");
  EXPECT_EQ(at(2, 4, 6), "Data \x19");
  for (int k = 3; k <= 142; ++k) {
    const int row = dataFieldRow(k), col = dataFieldPromptCol(k);
    EXPECT_EQ(at(row, col, 11), "\x10         \x11") << "field " << k;
  }
  EXPECT_EQ(at(24, 10, 60), "[F1] - END            [F2] - CONTINUE" + std::string(12, ' ') + "[F4] - HELP");
  EXPECT_EQ(tm.machine.text.cell(24, 39).attr, 0x0F);

  EXPECT_EQ(state.formValues[1], "Y");
  EXPECT_EQ(state.formValues[2], "NEWFILE ");
  for (int k = 3; k <= 142; ++k) EXPECT_EQ(state.formValues[k], std::string(9, ' ')) << k;
}

TEST_F(DataEntryFormTest, EmptyDirectoryF2AtOnceCreatesEmptyNewfile) {
  newFile();
  EXPECT_EQ(run("<F2>"), FormExit::Continue);
  ASSERT_EQ(tm.files.files.count("NEWFILE.DAT"), 1u);
  EXPECT_EQ(tm.files.files["NEWFILE.DAT"], "");
}

TEST_F(DataEntryFormTest, NewFileRun1) {
  newFile();
  EXPECT_EQ(run("<Tab>run1<C-End><Tab>10<Tab>20<Tab>-15<F2>"), FormExit::Continue);
  ASSERT_EQ(tm.files.files.count("RUN1.DAT"), 1u);
  EXPECT_EQ(tm.files.files["RUN1.DAT"],
            "10       \r\n"
            "20       \r\n"
            "-15      \r\n");
  EXPECT_EQ(state.formValues[2], "RUN1    ");
  EXPECT_EQ(state.formValues[3], "10       ");
  EXPECT_EQ(state.formValues[5], "-15      ");
  EXPECT_EQ(state.formValues[6], std::string(9, ' '));
  EXPECT_EQ(tm.files.files.size(), 1u);
}

TEST_F(DataEntryFormTest, ListedFileLeftAtNIsUnchangedButEditsStay) {
  listedFile("RUN1", "RUN1.DAT", "10\r\n20\r\n");
  EXPECT_EQ(run("<Tab><Tab>5<Tab><Tab>7<F2>"), FormExit::Continue);
  EXPECT_EQ(tm.files.files["RUN1.DAT"], "10\r\n20\r\n");
  EXPECT_EQ(tm.files.files.size(), 1u);
  EXPECT_EQ(state.formValues[1], "N");
  EXPECT_EQ(state.formValues[2], "RUN1    ");
  EXPECT_EQ(state.formValues[3], "50       ");
  EXPECT_EQ(state.formValues[4], "20       ");
  EXPECT_EQ(state.formValues[5], "7        ");
}

TEST_F(DataEntryFormTest, ListedFileShowsItsValuesAndName) {
  listedFile("run1", "run1.dat", "10\r\n20\r\n-15\r\n30\r\n");
  EXPECT_EQ(run("<F2>"), FormExit::Continue);
  EXPECT_EQ(at(1, 21, 1), "N");
  EXPECT_EQ(at(1, 47, 8), "run1    ");
  EXPECT_EQ(at(3, 3, 9), "10       ");
  EXPECT_EQ(at(5, 3, 9), "-15      ");
  EXPECT_EQ(at(6, 3, 9), "30       ");
}

TEST_F(DataEntryFormTest, ListedFileSavedUnderAnotherName) {
  listedFile("RUN1", "RUN1.DAT", "10\r\n20\r\n");
  EXPECT_EQ(run("y<Tab>RUN2<F2>"), FormExit::Continue);
  EXPECT_EQ(tm.files.files["RUN1.DAT"], "10\r\n20\r\n");
  EXPECT_EQ(tm.files.files["RUN2.DAT"], line("10") + line("20"));
}

// A listed file of more values than the form shows is never replaced by
// the form's part of it: the save is refused on the form (under its own name
// in any case), and the 140 values can go under another name.
TEST_F(DataEntryFormTest, AListedFileOfMoreThan140ValuesIsNotReplacedByTheForm) {
  std::string content;
  for (int i = 1; i <= 141; ++i) content += std::to_string(i) + "\r\n";
  listedFile("BIG", "BIG.DAT", content);
  std::vector<std::string> messages;
  tm.frontend.onWait = [&](Machine& m, WaitKind) {
    std::string row = m.text.rowText(23);
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty() && (messages.empty() || messages.back() != row)) messages.push_back(row);
  };
  EXPECT_EQ(run("y<F2>big<C-End><F2>PART<C-End><F2>"), FormExit::Continue);
  const std::string refused = " BIG.DAT holds more than 140 values: save under another name";
  EXPECT_EQ(messages, (std::vector<std::string>{refused}));
  EXPECT_EQ(tm.frontend.buzzes, 2);
  EXPECT_EQ(tm.files.files["BIG.DAT"], content);
  std::string expected;
  for (int i = 1; i <= 140; ++i) expected += line(std::to_string(i));
  EXPECT_EQ(tm.files.files["PART.DAT"], expected);
  // Exactly 140 values: the form holds the whole file, which it may replace.
  tm.files.files.clear();
  state = ProgramState{};
  std::string full;
  for (int i = 1; i <= 140; ++i) full += std::to_string(i) + "\r\n";
  listedFile("FULL", "FULL.DAT", full);
  EXPECT_EQ(run("y<F2>"), FormExit::Continue);
  EXPECT_EQ(tm.files.files["FULL.DAT"], expected);
}

struct StopCase {
  const char* name;
  std::string keys;  // typed from field 3 on
  std::string saved;
};

const StopCase kStopCases[] = {
    // Values after a blank field are neither saved nor analysed.
    {"BlankFieldEndsTheFile", "10<Tab><Tab>30", line("10")},
    // A 0 is saved (the analysis stops before it).
    {"ZeroIsSaved", "10<Tab>0<Tab>30", line("10") + line("0") + line("30")},
    // A value in the second grid column while the first has a blank field.
    {"SecondColumnAfterBlank", "10" + tabsTo(21) + "99", line("10")},
    {"FullFirstColumnThenSecond",
     "1<Tab>2<Tab>3<Tab>4<Tab>5<Tab>6<Tab>7<Tab>8<Tab>9<Tab>10<Tab>11<Tab>12<Tab>13<Tab>"
     "14<Tab>15<Tab>16<Tab>17<Tab>18<Tab>19<Tab>20<Tab>21",
     [] {
       std::string s;
       for (int i = 1; i <= 21; ++i) s += line(std::to_string(i));
       return s;
     }()},
    // Blanks inside a field are kept as typed; only an all-blank field stops.
    {"InnerBlankKept", "<Space>5<Tab>6", line(" 5") + line("6")},
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class DataEntrySaveStop : public DataEntryFormTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DataEntrySaveStop, SavedLines) {
  newFile();
  EXPECT_EQ(run("<Tab>T<C-End><Tab>" + GetParam().keys + "<F2>"), FormExit::Continue);
  EXPECT_EQ(tm.files.files["T.DAT"], GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataEntrySaveStop, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A name that cannot name a listed data file is refused on the form: the
// buzz, the message on row 23, the cursor back on the name, the values kept;
// a good name then saves them.
struct NameCase {
  const char* name;
  const char* typed;
  const char* message;
};

const NameCase kNameCases[] = {
    {"Empty", "<C-End>", " Type a file name to save under"},
    {"Blanks", "<C-End><Space><Space>", " Type a file name to save under"},
    {"BlankInside", "A<Space>B<C-End>", " A file name cannot hold blanks"},
    {"TwoDots", "..<C-End>", " A file name cannot start with a dot"},
    {"LeadingDot", ".RUN<C-End>", " A file name cannot start with a dot"},
    {"Colon", "A:B<C-End>", " A file name cannot hold \":\" or \"/\""},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class DataEntryNameRefused : public DataEntryFormTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DataEntryNameRefused, MessageCursorOnTheNameValuesKept) {
  const NameCase& c = GetParam();
  newFile();
  struct Seen {
    std::string row23;
    int row, col;
  };
  std::vector<Seen> seen;
  tm.frontend.onWait = [&](Machine& m, WaitKind) {
    std::string row = m.text.rowText(23);
    row.erase(row.find_last_not_of(' ') + 1);
    seen.push_back({row, m.text.cursorRow(), m.text.cursorCol()});
  };
  EXPECT_EQ(run(std::string("<Tab>") + c.typed + "<Tab>10<Tab>-15<F2>" + "OK<C-End><F2>"),
            FormExit::Continue);
  EXPECT_EQ(tm.frontend.buzzes, 1);
  // The wait right after the refused F2: message shown, cursor on the name.
  const size_t firstKeyOfFix = seen.size() - 4;  // O, K, Ctrl-End, F2
  EXPECT_EQ(seen[firstKeyOfFix].row23, c.message);
  EXPECT_EQ(seen[firstKeyOfFix].row, 1);
  EXPECT_EQ(seen[firstKeyOfFix].col, 47);
  EXPECT_EQ(trimmedRow(23), "");  // gone once the save went through
  EXPECT_EQ(tm.files.files.size(), 1u);
  EXPECT_EQ(tm.files.files["OK.DAT"], line("10") + line("-15"));
  EXPECT_EQ(state.formValues[2], "OK      ");
  EXPECT_EQ(state.formValues[4], "-15      ");
}

INSTANTIATE_TEST_SUITE_P(Cases, DataEntryNameRefused, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An existing data file other than the one loaded is replaced only when the
// user says so; N (or Esc) brings the cursor back to the name.
struct ReplaceAskCase {
  const char* name;
  bool listed;           // the form was loaded from RUN1.DAT
  const char* existing;  // besides RUN1.DAT
  const char* keys;      // from the save answer on
  const char* question;  // row 23 at the question; "" when none is asked
  const char* writtenTo;
  int buzzes;
};

const ReplaceAskCase kReplaceAskCases[] = {
    {"NewFileOverExistingYes", false, "FIVE.DAT", "<Tab>FIVE<C-End><Tab>10<F2>y",
     " FIVE.DAT exists. Replace it? (Y/N)", "FIVE.DAT", 0},
    {"NewFileOverExistingNo", false, "FIVE.DAT", "<Tab>FIVE<C-End><Tab>10<F2>nSIX<C-End><F2>",
     " FIVE.DAT exists. Replace it? (Y/N)", "SIX.DAT", 0},
    {"EscIsNo", false, "FIVE.DAT", "<Tab>FIVE<C-End><Tab>10<F2><Esc>SIX<C-End><F2>",
     " FIVE.DAT exists. Replace it? (Y/N)", "SIX.DAT", 0},
    {"OtherKeysBuzz", false, "FIVE.DAT", "<Tab>FIVE<C-End><Tab>10<F2>x<Enter>Y",
     " FIVE.DAT exists. Replace it? (Y/N)", "FIVE.DAT", 2},
    {"CaseOfTheFileOnDisk", false, "five.dat", "<Tab>FIVE<C-End><Tab>10<F2>Y",
     " five.dat exists. Replace it? (Y/N)", "five.dat", 0},
    {"LoadedFileIsReplacedWithoutAQuestion", true, "FIVE.DAT", "Y<Tab><Tab>10<F2>", "", "RUN1.DAT", 0},
    {"LoadedFileSavedOverAnother", true, "FIVE.DAT", "Y<Tab>FIVE<C-End><Tab>10<F2>Y",
     " FIVE.DAT exists. Replace it? (Y/N)", "FIVE.DAT", 0},
};

void PrintTo(const ReplaceAskCase& c, std::ostream* os) { *os << c.name; }

class DataEntryReplaceAsk : public DataEntryFormTest,
                            public ::testing::WithParamInterface<ReplaceAskCase> {};

TEST_P(DataEntryReplaceAsk, AsksBeforeReplacing) {
  const ReplaceAskCase& c = GetParam();
  if (c.listed) {
    listedFile("RUN1", "RUN1.DAT", "1\r\n");
  } else {
    newFile();
    tm.files.files["RUN1.DAT"] = "1\r\n";
  }
  tm.files.files[c.existing] = "old\r\n";
  bool asked = false;
  tm.frontend.onWait = [&](Machine& m, WaitKind) {
    std::string row = m.text.rowText(23);
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) {
      EXPECT_EQ(row, c.question);
      asked = true;
    }
  };
  EXPECT_EQ(run(c.keys), FormExit::Continue);
  EXPECT_EQ(asked, std::string(c.question) != "");
  EXPECT_EQ(tm.frontend.buzzes, c.buzzes);
  EXPECT_EQ(tm.files.files[c.writtenTo], line("10"));
  for (const char* name : {"RUN1.DAT", c.existing}) {
    if (std::string(name) != c.writtenTo) {
      EXPECT_NE(tm.files.files[name], line("10")) << name;
    }
  }
  EXPECT_EQ(trimmedRow(23), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DataEntryReplaceAsk, ::testing::ValuesIn(kReplaceAskCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataEntryFormTest, F1EndsWithoutSaving) {
  newFile();
  EXPECT_EQ(run("<Tab>RUN1<Tab>10<Tab><F1>"), FormExit::End);
  EXPECT_TRUE(tm.files.files.empty());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(tm.machine.text.rowText(r), std::string(80, ' ')) << r;
}

TEST_F(DataEntryFormTest, AutomaticPrintingCopiesTheEditedForm) {
  newFile();
  state.options.autoPrint = AutoPrint::Screens;
  EXPECT_EQ(run("n<Tab><Tab>42<F2>"), FormExit::Continue);
  EXPECT_EQ(tm.printer.screenCopies, 1);
  EXPECT_NE(tm.printer.current.find("42"), std::string::npos);
  EXPECT_TRUE(tm.files.files.empty());  // answer N
}

TEST_F(DataEntryFormTest, NoCopyWithoutAutomaticPrinting) {
  newFile();
  EXPECT_EQ(run("<F2>"), FormExit::Continue);
  EXPECT_EQ(tm.printer.screenCopies, 0);
}

TEST_F(DataEntryFormTest, FileChoiceWithoutEntryFails) {
  listedFile("RUN1", "RUN1.DAT", "10\r\n", 2);
  EXPECT_TRUE(raisesProgramError([&] { run("<F2>"); }, err::kSubscriptOutOfRange, loc::kDataFormFileEntry));
}

// --- saving -----------------------------------------------------------------

class SaveDataFileTest : public ::testing::Test {
 protected:
  SaveDataFileTest() {
    for (int k = 1; k <= kFormValueCount; ++k) values[k] = std::string(9, ' ');
    values[3] = "10       ";
    values[4] = "20       ";
  }
  TestMachine tm;
  std::array<std::string, kFormValueCount + 1> values;
};

struct ReplaceCase {
  const char* name;
  std::vector<std::string> existing;
  const char* nameField;
  const char* written;  // the file that receives the values
};

const ReplaceCase kReplaceCases[] = {
    {"NewName", {"OTHER.DAT"}, "RUN1    ", "RUN1.DAT"},
    {"LowerCaseFile", {"run1.dat"}, "RUN1    ", "run1.dat"},
    {"MixedCaseFile", {"Run1.Dat"}, "RUN1    ", "Run1.Dat"},
    {"ExactMatchWins", {"RUN1.DAT", "run1.dat"}, "RUN1    ", "RUN1.DAT"},
    {"FirstInNameOrder", {"run1.dat", "Run1.dat"}, "RUN1    ", "Run1.dat"},
    {"NameTypedWithDot", {}, "A.B     ", "A.B.DAT"},
    {"OtherExtensionNotMatched", {"RUN1.TXT"}, "RUN1    ", "RUN1.DAT"},
    // Names beyond ASCII: the form holds code page 437, the directory UTF-8.
    {"CodePageNameOfListedFile", {"\xC3\x84rger.dat"}, "\x8Erger   ", "\xC3\x84rger.dat"},
    {"NewCodePageName", {}, "\x8Erger   ", "\xC3\x84rger.DAT"},
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class SaveReplace : public SaveDataFileTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(SaveReplace, WritesUnderTheRightName) {
  const ReplaceCase& c = GetParam();
  for (const auto& name : c.existing) tm.files.files[name] = "old\r\n";
  saveDataFile(tm.machine, c.nameField, values);
  EXPECT_EQ(tm.files.files[c.written], line("10") + line("20"));
  // Every other file is untouched, and no file was added besides.
  size_t expectedCount = c.existing.size();
  bool replaced = false;
  for (const auto& name : c.existing) {
    if (name == c.written) {
      replaced = true;
    } else {
      EXPECT_EQ(tm.files.files[name], "old\r\n") << name;
    }
  }
  EXPECT_EQ(tm.files.files.size(), expectedCount + (replaced ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveReplace, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataFileTest, FailedWriteRaisesAndKeepsTheOldFile) {
  tm.files.files["RUN1.DAT"] = "old\r\n";
  tm.files.writeError = err::kDiskFull;
  EXPECT_TRUE(raisesProgramError([&] { saveDataFile(tm.machine, "RUN1    ", values); }, err::kDiskFull,
                                 loc::kSaveWrite));
  EXPECT_EQ(tm.files.files["RUN1.DAT"], "old\r\n");
  EXPECT_EQ(tm.files.files.size(), 1u);
}

// A save that fails keeps the form: the error on the message row, the
// cursor on the name, every value kept; saved under another name, or left
// unsaved with the answer N, the values go on to the analysis.
TEST_F(SaveDataFileTest, FailedSaveFromTheFormKeepsTheForm) {
  struct Case {
    const char* name;
    std::string retry;  // keys after the failed F2, on the name field
    const char* savedAs;
    int error;  // of the first save
    const char* message;
  };
  const Case cases[] = {
      {"AnotherName", "OTHER<C-End><F2>", "OTHER.DAT", EACCES,
       " RUN1.DAT not saved: error # 70  at line # 2412 (Permission denied)"},
      {"NotSaved", "<S-Tab>N<F2>", "", ENOSPC,
       " RUN1.DAT not saved: error # 61  at line # 2412 (No space left on device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine machine;
    ProgramState state;
    state.fileChoice = 99;
    // The first save fails (a folder that refuses it, a full disk); the next would not.
    machine.files.writeErrnoByName["RUN1.DAT"] = c.error;
    std::string seenMessage;
    int seenRow = 0, seenCol = 0;
    machine.frontend.onWait = [&](Machine& m, WaitKind) {
      std::string row = m.text.rowText(23);
      row.erase(row.find_last_not_of(' ') + 1);
      if (!row.empty() && seenMessage.empty()) {
        seenMessage = row;
        seenRow = m.text.cursorRow();
        seenCol = m.text.cursorCol();
        machine.files.writeErrnoByName.clear();
      }
    };
    machine.frontend.script("<Tab>RUN1<C-End><Tab>10<Tab>20<F2>" + c.retry);
    EXPECT_EQ(runDataEntryForm(state, machine.machine), FormExit::Continue);
    EXPECT_EQ(seenMessage, c.message);
    EXPECT_EQ(seenRow, 1);
    EXPECT_EQ(seenCol, 47);
    EXPECT_EQ(machine.frontend.buzzes, 1);
    const bool saved = *c.savedAs != 0;
    if (saved) {
      EXPECT_EQ(machine.files.files[c.savedAs], line("10") + line("20"));
    }
    EXPECT_EQ(machine.files.files.size(), saved ? 1u : 0u);
    EXPECT_EQ(state.formValues[3], "10       ");
    EXPECT_EQ(state.formValues[4], "20       ");
  }
}

TEST_F(SaveDataFileTest, NamesThatLeaveTheDirectoryOrAreEmptyAreRefused) {
  for (const char* name : {"../X    ", "A/B     ", "/TMP    ", "        ", ""}) {
    EXPECT_TRUE(raisesProgramError([&] { saveDataFile(tm.machine, name, values); }, err::kBadFileName,
                                   loc::kSaveFileName))
        << "'" << name << "'";
  }
  EXPECT_TRUE(tm.files.files.empty());
}

TEST_F(SaveDataFileTest, ListingFailureRaises) {
  tm.files.listError = err::kDiskNotReady;
  EXPECT_THROW(saveDataFile(tm.machine, "RUN1    ", values), ProgramError);
}

}  // namespace
}  // namespace velmora
