#include "input/keyentry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/machine_helpers.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

using Event = FakeFrontend::Event;

// Where the cursor stood, and how, each time the editor waited for a key.
struct CursorSnapshot {
  int row, col;
  bool visible;
  CursorShape shape;
};

struct Fields {
  std::vector<std::string> prompts;
  std::vector<int16_t> types, lengths, rows, cols;
  std::vector<std::string> values;

  void add(std::string prompt, int16_t type, int16_t length, int16_t row, int16_t col, std::string value) {
    prompts.push_back(std::move(prompt));
    types.push_back(type);
    lengths.push_back(length);
    rows.push_back(row);
    cols.push_back(col);
    values.push_back(std::move(value));
  }
  int16_t count() const { return static_cast<int16_t>(prompts.size()); }
};

class KeyentryTest : public ::testing::Test {
 protected:
  KeyentryTest() {
    tm.frontend.onWait = [this](Machine& m, WaitKind) {
      cursors.push_back(
          {m.text.cursorRow(), m.text.cursorCol(), m.text.cursorVisible(), m.text.cursorShape()});
    };
  }

  // Runs the editor over the fields with the key script; returns exitCode.
  int16_t run(Fields& fields, std::string_view script, int16_t exitCode = 0) {
    tm.frontend.script(script);
    KEYENTRY(tm.machine, fields.count(), fields.prompts, fields.types, fields.lengths, fields.rows,
             fields.cols, fields.values, exitCode);
    return exitCode;
  }

  TestMachine tm;
  std::vector<CursorSnapshot> cursors;
};

// --- field types ----------------------------------------------------------

struct TypeCase {
  int16_t type;
  char ch;
  bool allowed;
};

constexpr TypeCase kTypeCases[] = {
    {1, ' ', true},   {1, '!', true},     {1, '~', true},   {1, '\x7f', false}, {2, ' ', true},
    {2, '~', true},   {2, '\x1f', false}, {3, '7', true},   {3, ' ', true},     {3, '+', true},
    {3, '-', true},   {3, '.', true},     {3, 'E', true},   {3, 'D', false},    {3, ',', false},
    {4, 'A', true},   {4, 'Z', true},     {4, ' ', true},   {4, '1', false},    {5, '@', true},
    {5, 'Z', true},   {5, '[', false},    {5, '`', true},   {5, '{', true},     {5, '}', true},
    {5, '_', true},   {5, ':', true},     {5, '.', true},   {5, '!', true},     {5, '/', false},
    {5, '\\', false}, {5, '|', false},    {5, '"', false},  {5, '*', false},    {6, '0', true},
    {6, '9', true},   {6, ' ', true},     {6, '.', false},  {6, '-', false},    {7, 'X', true},
    {7, 'Z', true},   {7, 'A', true},     {7, 'P', true},   {7, 'L', true},     {7, ' ', true},
    {7, 'B', false},  {8, '0', true},     {8, '1', true},   {8, ' ', true},     {8, '2', false},
    {9, '-', true},   {9, '.', true},     {9, ' ', true},   {9, '+', false},    {10, 'N', true},
    {10, 'Y', true},  {10, 'M', false},   {10, ' ', false}, {11, '.', true},    {11, ' ', true},
    {11, '-', false}, {12, 'L', true},    {12, '-', true},  {12, 'E', false},   {13, 'N', true},
    {13, 'T', true},  {13, 'G', true},    {13, 'X', true},  {13, 'Y', false},   {14, 'N', true},
    {14, 'L', true},  {14, 'W', true},    {14, 'M', false}, {15, 'A', true},    {15, 'D', true},
    {15, 'B', false}, {16, 'B', true},    {16, 'C', true},  {16, 'S', true},    {16, 'A', false},
    {17, '#', true},  {17, 'z', true},    {17, 'a', true},  {17, ' ', true},    {17, '!', true},
    {17, '{', true},  {17, '"', false},   {17, '|', false}, {17, '~', false},   {0, 'A', false},
    {18, 'A', false},
};

TEST(FieldTypes, AllowedCharacters) {
  for (const auto& c : kTypeCases) {
    EXPECT_EQ(fieldTypeAllows(fieldType(c.type), static_cast<uint8_t>(c.ch)), c.allowed)
        << "type " << c.type << " char '" << c.ch << "'";
  }
}

TEST(FieldTypes, OnlyTypeSeventeenKeepsLowerCase) {
  for (int16_t t = 1; t <= kFieldTypeCount; ++t) {
    EXPECT_EQ(fieldType(t).capitals, t != 17) << "type " << t;
  }
}

// --- editing one field ----------------------------------------------------

// One field, prompt "Val:" + 0x10 at row 5, column 10: the field starts at
// column 15. Every script ends with F2, so the last cursor snapshot is the
// cursor after the keys before it.
constexpr int kRow = 5;
constexpr int kCol = 10;
constexpr int kFieldCol = 15;

struct EditCase {
  const char* name;
  int16_t type;
  int16_t width;
  const char* initial;
  const char* keys;  // before the closing <F2>
  const char* text;  // stored value
  int pos;           // cursor position within the field at the F2
  int bells;
  int buzzes;
};

const EditCase kEditCases[] = {
    {"LowerCaseRaised", 14, 1, "W", "n", "N", 2, 0, 0},
    {"SecondLetterRings", 14, 1, "W", "nL", "N", 2, 1, 0},
    {"LetterInDigitFieldBuzzes", 6, 2, "75", "a", "75", 1, 0, 1},
    {"OverwriteAdvances", 3, 9, "12.5     ", "7", "72.5     ", 2, 0, 0},
    {"TypingPastEndRings", 6, 2, "  ", "123", "12", 3, 1, 0},
    {"ExponentLetterRaised", 3, 9, "         ", "1e5", "1E5      ", 4, 0, 0},
    {"EndAfterLastNonBlank", 3, 9, "12.5     ", "<End>", "12.5     ", 5, 0, 0},
    {"EndInFullField", 3, 9, "123456789", "<End>", "123456789", 9, 0, 0},
    {"EndInBlankField", 3, 9, "         ", "<End>", "         ", 1, 0, 0},
    {"Home", 3, 9, "123      ", "<End><Home>", "123      ", 1, 0, 0},
    {"InsertShiftsRight", 3, 9, "123      ", "<Right><Ins>9", "1923     ", 3, 0, 0},
    {"InsertIntoFullFieldBuzzes", 3, 9, "123456789", "<Right><Ins>9", "123456789", 2, 0, 1},
    {"InsertTwice", 1, 9, "123      ", "<Ins>ab", "AB123    ", 3, 0, 0},
    {"InsertAtEndRings", 1, 3, "ab ", "<Right><Right><Ins>cd", "abC", 4, 1, 0},
    {"DigitTypeRefusesLetters", 3, 9, "123      ", "<Ins>ab", "123      ", 1, 0, 2},
    {"DelFirstCharacter", 6, 2, "05", "<Del>", "5 ", 1, 0, 0},
    {"DelAfterEnd", 6, 2, "  ", "12<Del>", "12", 3, 0, 0},
    {"BackspaceInInsertMode", 3, 3, "123", "<Right><Right><Ins><BS>4", "143", 3, 0, 0},
    {"BackspaceAtStartBuzzes", 3, 3, "123", "<BS>", "123", 1, 0, 1},
    {"BackspaceAfterEnd", 1, 3, "   ", "xyz<BS>", "XY ", 3, 0, 0},
    {"LeftAtStartBuzzes", 3, 3, "123", "<Left>", "123", 1, 0, 1},
    {"RightStopsAtLastCharacter", 3, 3, "123", "<Right><Right><Right>", "123", 3, 0, 1},
    {"RightInOneWideField", 14, 1, "W", "<Right>", "W", 1, 0, 1},
    {"LeftFromAfterEnd", 6, 2, "  ", "12<Left>3", "13", 3, 0, 0},
    {"CtrlEndBlanksRest", 3, 9, "123456789", "<Right><Right><C-End>", "12       ", 3, 0, 0},
    {"CtrlEndAfterEnd", 6, 2, "  ", "12<C-End>", "12", 3, 0, 0},
    {"ExtendedKeyEndsInsert", 3, 3, "123", "<Ins><Right>9", "193", 3, 0, 0},
    {"InsKeyTogglesBack", 3, 3, "12 ", "<Ins><Ins>9", "92 ", 2, 0, 0},
    {"TypeSeventeenKeepsCase", 17, 3, "   ", "aB", "aB ", 3, 0, 0},
    {"FileNameTypeRaises", 5, 8, "        ", "run_1.x", "RUN_1.X ", 8, 0, 0},
    {"FileNameTypeRefusesSlash", 5, 8, "        ", "a/b", "AB      ", 3, 0, 1},
    {"EscBuzzes", 3, 3, "123", "<Esc>", "123", 1, 0, 1},
    {"F3AndF10Buzz", 3, 3, "123", "<F3><F10><A-W>", "123", 1, 0, 3},
    {"ShortValuePadded", 3, 4, "5", "", "5   ", 1, 0, 0},
    {"LongValueCut", 3, 2, "12345", "", "12", 1, 0, 0},
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class KeyentryEdit : public KeyentryTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(KeyentryEdit, TextCursorAndSignals) {
  const EditCase& c = GetParam();
  Fields fields;
  fields.add("Val:\x10", c.type, c.width, kRow, kCol, c.initial);
  EXPECT_EQ(run(fields, std::string(c.keys) + "<F2>"), 0);
  EXPECT_EQ(fields.values[0], c.text);
  ASSERT_FALSE(cursors.empty());
  EXPECT_EQ(cursors.back().row, kRow);
  EXPECT_EQ(cursors.back().col, kFieldCol + c.pos - 1);
  EXPECT_TRUE(cursors.back().visible);
  EXPECT_EQ(tm.frontend.bells, c.bells);
  EXPECT_EQ(tm.frontend.buzzes, c.buzzes);
  // What the screen shows in the field is its text.
  EXPECT_EQ(tm.machine.text.rowText(kRow).substr(kFieldCol - 1, std::string(c.text).size()), c.text);
  EXPECT_FALSE(tm.machine.text.cursorVisible());
  EXPECT_EQ(tm.machine.text.cursorShape(), CursorShape::Normal);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyentryEdit, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- signals and typed-ahead keys ----------------------------------------

TEST_F(KeyentryTest, RefusedKeyBuzzesThenDropsTypedAheadKeys) {
  Fields fields;
  fields.add("N:", 6, 2, 3, 1, "75");
  tm.frontend.type("a");
  tm.frontend.typeAhead("12");  // typed in haste after the refused key
  tm.frontend.script("<F2>");
  int16_t exitCode = 0;
  KEYENTRY(tm.machine, fields.count(), fields.prompts, fields.types, fields.lengths, fields.rows,
           fields.cols, fields.values, exitCode);
  EXPECT_EQ(fields.values[0], "75");
  EXPECT_EQ(tm.frontend.dropped.size(), 2u);
  // Entering the field drops keys too; then the buzz and its drop.
  EXPECT_EQ(tm.frontend.signals(), (std::vector<Event>{Event::Discard, Event::Buzz, Event::Discard}));
}

// Signals other than the refused-key buzz leave keys typed ahead alone.
struct KeepCase {
  const char* name;
  const char* initial;
  const char* keys;   // typed after the wait
  const char* ahead;  // typed ahead right after them, then F2 typed ahead
  const char* text;
  std::vector<Event> signals;
};

const KeepCase kKeepCases[] = {
    {"BackspaceAtStart", "  ", "<BS>", "1", "1 ", {Event::Discard, Event::Buzz}},
    {"TypingPastEnd", "  ", "123", "", "12", {Event::Discard, Event::Bell}},
    {"InsertIntoFullField", "12", "<Ins>3", "", "12", {Event::Discard, Event::Buzz}},
    {"LeftAtStart", "12", "<Left>", "4", "42", {Event::Discard, Event::Buzz}},
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class KeyentryKeep : public KeyentryTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeyentryKeep, TypedAheadKeyStillArrives) {
  const KeepCase& c = GetParam();
  Fields fields;
  fields.add("N:", 6, 2, 3, 1, c.initial);
  tm.frontend.script(c.keys);
  tm.frontend.typeAhead(c.ahead);
  tm.frontend.pushAhead(keys::extended(keys::kF2));
  run(fields, "");
  EXPECT_TRUE(tm.frontend.dropped.empty());
  EXPECT_EQ(fields.values[0], c.text);
  EXPECT_EQ(tm.frontend.signals(), c.signals);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyentryKeep, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyentryTest, CursorMovesDropTypedAheadKeys) {
  Fields fields;
  fields.add("N:", 3, 3, 3, 1, "123");
  tm.frontend.script("<Right>");
  tm.frontend.typeAhead("9");
  tm.frontend.script("<Left>");
  tm.frontend.typeAhead("8");
  tm.frontend.script("<F2>");
  int16_t exitCode = 0;
  KEYENTRY(tm.machine, fields.count(), fields.prompts, fields.types, fields.lengths, fields.rows,
           fields.cols, fields.values, exitCode);
  EXPECT_EQ(fields.values[0], "123");
  EXPECT_EQ(tm.frontend.dropped.size(), 2u);
  EXPECT_EQ(tm.frontend.buzzes, 0);
}

TEST_F(KeyentryTest, CursorShapes) {
  Fields fields;
  fields.add("N:", 3, 3, 3, 1, "   ");
  run(fields, "<Ins>1<Ins>2<Ins><Right><F2>");
  // Ins, "1" (inserted), Ins (off), "2", Ins, Right (ends insert mode), F2.
  ASSERT_EQ(cursors.size(), 7u);
  const CursorShape expected[] = {CursorShape::Normal, CursorShape::Insert, CursorShape::Insert,
                                  CursorShape::Normal, CursorShape::Normal, CursorShape::Insert,
                                  CursorShape::Normal};
  for (size_t i = 0; i < cursors.size(); ++i) {
    EXPECT_EQ(cursors[i].shape, expected[i]) << "wait " << i;
  }
  EXPECT_EQ(fields.values[0], "12 ");
}

// --- moving between fields ------------------------------------------------

Fields threeFields() {
  Fields fields;
  fields.add("One:", 1, 3, 2, 1, "aaa");
  fields.add("Two:", 1, 3, 3, 1, "bbb");
  fields.add("Three:", 1, 3, 4, 1, "ccc");
  return fields;
}

struct MoveCase {
  const char* name;
  const char* keys;
  std::vector<std::string> values;
  int16_t exitCode;
  int row;  // of the cursor at the last wait
};

const MoveCase kMoveCases[] = {
    {"ShiftTabFromFirstToLast", "<S-Tab>Z<F2>", {"aaa", "bbb", "Zcc"}, 0, 4},
    {"UpFromFirstToLast", "<Up>Z<F2>", {"aaa", "bbb", "Zcc"}, 0, 4},
    {"EnterFromLastToFirst", "<Enter><Tab><Down>Q<F2>", {"Qaa", "bbb", "ccc"}, 0, 2},
    {"EditsKeptWhenLeaving", "X<Tab>Y<Enter>Z<S-Tab><S-Tab>W<F2>", {"Waa", "Ybb", "Zcc"}, 0, 2},
    {"F1DropsCurrentField", "X<Tab>Y<F1>", {"Xaa", "bbb", "ccc"}, -1, 3},
    {"F2StoresCurrentField", "<Tab>Y<F2>", {"aaa", "Ybb", "ccc"}, 0, 3},
    // Tab keeps insert mode in its field, but the next field starts in
    // overwrite mode at its first position (insert into "bbb" would buzz).
    {"NewFieldStartsFresh", "<Right><Ins><Tab>Y<F2>", {"aaa", "Ybb", "ccc"}, 0, 3},
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class KeyentryMove : public KeyentryTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(KeyentryMove, ValuesAndExit) {
  const MoveCase& c = GetParam();
  Fields fields = threeFields();
  EXPECT_EQ(run(fields, c.keys), c.exitCode);
  EXPECT_EQ(fields.values, c.values);
  ASSERT_FALSE(cursors.empty());
  EXPECT_EQ(cursors.back().row, c.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyentryMove, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyentryTest, InsertAfterLongerFieldEditedBefore) {
  Fields fields;
  fields.add("Long:", 3, 9, 2, 1, "123456789");
  fields.add("Short:", 6, 2, 3, 1, "05");
  run(fields, "<End><BS><Enter><Del><F2>");
  EXPECT_EQ(fields.values[0], "12345679 ");
  EXPECT_EQ(fields.values[1], "5 ");
}

TEST_F(KeyentryTest, FieldNeverVisitedKeepsItsText) {
  Fields fields;
  fields.add("A:", 3, 4, 2, 1, "1");
  fields.add("B:", 3, 4, 3, 1, "2");
  run(fields, "<F2>");
  EXPECT_EQ(fields.values[0], "1   ");
  EXPECT_EQ(fields.values[1], "2");
}

// A number field holding a number beyond the single range is not left: the
// buzz, the message on row 23, and the field again with the typed text, so
// that the user corrects it; leaving it then clears the message. F1 still
// ends, and other field types take such texts as text.
TEST_F(KeyentryTest, NumberBeyondTheSingleRangeKeepsTheField) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::string> values;
    int16_t exitCode;
    int buzzes;
    const char* messageRow;   // row 23 at the end, trailing blanks removed
    const char* messageSeen;  // row 23 at the wait after the refusal
  };
  const Case cases[] = {
      {"TabRefused",
       "9E99<Tab><End><BS><Tab><F2>",
       {"9E9      ", "0        "},
       0,
       1,
       "",
       " 9E99 is out of range"},
      {"F2Refused",
       "<Tab>-5E40<F2><Home><C-End>40<F2>",
       {"0        ", "40       "},
       0,
       1,
       "",
       " -5E40 is out of range"},
      {"EveryWayOut",
       "1E39<Enter><Down><S-Tab><F4><End><BS>8<F2>",
       {"1E38     ", "0        "},
       0,
       4,
       "",
       " 1E39 is out of range"},
      {"F1StillEnds",
       "9E99<Tab><F1>",
       {"0        ", "0        "},
       -1,
       1,
       " 9E99 is out of range",
       " 9E99 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine machine;
    Fields fields;
    fields.add("Censor:", 3, 9, 10, 2, "0        ");
    fields.add("Right:", 3, 9, 12, 2, "0        ");
    std::vector<std::string> seen;
    machine.frontend.onWait = [&](Machine& m, WaitKind) { seen.push_back(m.text.rowText(23)); };
    machine.frontend.script(c.keys);
    int16_t exitCode = 0;
    ASSERT_NO_THROW(KEYENTRY(machine.machine, fields.count(), fields.prompts, fields.types, fields.lengths,
                             fields.rows, fields.cols, fields.values, exitCode));
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_EQ(fields.values, c.values);
    EXPECT_EQ(machine.frontend.buzzes, c.buzzes);
    std::string row = machine.machine.text.rowText(23);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.messageRow);
    bool shown = false;
    for (std::string r : seen) shown |= r.erase(r.find_last_not_of(' ') + 1) == c.messageSeen;
    EXPECT_TRUE(shown);
  }
  // A text field takes the same characters as text.
  Fields text;
  text.add("Name:", 1, 9, 2, 1, "");
  run(text, "9E99<Tab><F2>");
  EXPECT_EQ(text.values[0], "9E99     ");
  EXPECT_EQ(tm.frontend.buzzes, 0);
}

TEST_F(KeyentryTest, StartsInTheFieldAskedFor) {
  Fields fields = threeFields();
  tm.frontend.script("Z<F2>");
  int16_t exitCode = 0;
  KEYENTRY(tm.machine, fields.count(), fields.prompts, fields.types, fields.lengths, fields.rows,
           fields.cols, fields.values, exitCode, 2);
  EXPECT_EQ(fields.values, (std::vector<std::string>{"aaa", "Zbb", "ccc"}));
}

TEST_F(KeyentryTest, FieldBeginsAfterThePrompt) {
  Fields fields;
  fields.add("Normal, Lognormal or Weibull (N,L or W) :\x10", 14, 1, 2, 15, "W");
  run(fields, "<F2>");
  ASSERT_EQ(cursors.size(), 1u);
  EXPECT_EQ(cursors[0].col, 57);
  EXPECT_EQ(tm.machine.text.charAt(2, 56), 0x10);
  EXPECT_EQ(tm.machine.text.charAt(2, 57), 'W');
}

// --- form mode and plain mode ----------------------------------------------

TEST_F(KeyentryTest, FormModeDrawsInGreyAndShowsHelpKey) {
  tm.machine.text.setColour(14, 1);
  Fields fields = threeFields();
  run(fields, "<F2>", 0);
  EXPECT_EQ(tm.machine.text.rowText(24).substr(58, 11), "[F4] - HELP");
  EXPECT_EQ(tm.machine.text.cell(24, 59).attr, 0x07);
  EXPECT_EQ(tm.machine.text.cell(2, 1).attr, 0x07);  // prompt
  EXPECT_EQ(tm.machine.text.cell(2, 5).attr, 0x07);  // value
  EXPECT_EQ(tm.machine.text.rowText(2).substr(0, 7), "One:aaa");
}

TEST_F(KeyentryTest, PlainModeKeepsColoursAndHasNoHelpKey) {
  tm.machine.text.setColour(14, 1);
  Fields fields = threeFields();
  EXPECT_EQ(run(fields, "<F2>", 1), 1);  // exitCode unchanged
  EXPECT_EQ(tm.machine.text.rowText(24), std::string(80, ' '));
  EXPECT_EQ(tm.machine.text.cell(2, 1).attr, 0x1E);
  EXPECT_EQ(tm.machine.text.rowText(3).substr(0, 7), "Two:bbb");
}

TEST_F(KeyentryTest, F4InPlainModeOnlyMovesOn) {
  Fields fields = threeFields();
  EXPECT_EQ(run(fields, "X<F4>Y<F2>", 5), 5);
  EXPECT_EQ(fields.values[0], "Xaa");
  EXPECT_EQ(fields.values[1], "Ybb");
  EXPECT_EQ(tm.frontend.bells, 0);
  for (const auto& c : cursors) EXPECT_TRUE(c.visible);  // no panel wait
}

TEST_F(KeyentryTest, HelpPanelCoversAndRestoresTheForm) {
  // Something under the panel to restore, in another colour.
  tm.machine.text.setColour(15, 0);
  tm.machine.text.locate(10, 1);
  tm.machine.text.print(std::string(80, 'x'));
  Fields fields = threeFields();
  std::vector<std::string> panelRows;
  tm.frontend.onWait = [&](Machine& m, WaitKind) {
    if (!m.text.cursorVisible() && panelRows.empty()) {
      for (int r = 1; r <= 25; ++r) panelRows.push_back(m.text.rowText(r));
    }
  };
  tm.frontend.script("X<F4>");
  tm.frontend.script("a<Enter><F1><Esc>");  // in the panel
  tm.frontend.script("Y<F2>");
  int16_t exitCode = 0;
  KEYENTRY(tm.machine, fields.count(), fields.prompts, fields.types, fields.lengths, fields.rows,
           fields.cols, fields.values, exitCode);
  EXPECT_EQ(exitCode, 0);
  // Keys other than Esc ring the bell and do nothing else.
  EXPECT_EQ(tm.frontend.bells, 3);
  EXPECT_EQ(fields.values[0], "Xaa");
  EXPECT_EQ(fields.values[1], "Ybb");  // F4 went on to the next field

  ASSERT_EQ(panelRows.size(), 25u);
  for (int i = 0; i < kHelpLineCount; ++i) {
    std::string line = kStoredHelpLines[i];
    mapLowGlyphs(line);
    EXPECT_EQ(panelRows[kHelpRow - 1 + i].substr(kHelpCol - 1, kHelpLineWidth), line) << i;
  }
  EXPECT_EQ(panelRows[kHelpRow - 2].substr(kHelpCol - 1, kHelpLineWidth), std::string(kHelpLineWidth, ' '));
  // Afterwards the row under the panel is whole again, colours included.
  EXPECT_EQ(tm.machine.text.rowText(10), std::string(80, 'x'));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(tm.machine.text.cell(10, c).attr, 0x0F) << c;
}

TEST_F(KeyentryTest, PlainModeDrawsOnTheGraphScreen) {
  // The graph screens' file-name box: one type-2 field, 14 wide, no prompt.
  tm.machine.graphics.setMode(9);
  Fields fields;
  fields.add("", 2, 14, 13, 35, std::string(14, ' '));
  EXPECT_EQ(run(fields, "ab.plt<F2>", 1), 1);
  EXPECT_EQ(fields.values[0], "AB.PLT        ");
  // The text screen behind the graph stays as it was.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(tm.machine.text.rowText(r), std::string(80, ' ')) << r;
  // The "A" is drawn in the cell at row 13, column 35 (8 x 8 cells in mode 9).
  int lit = 0;
  for (int y = 12 * 8; y < 13 * 8; ++y) {
    for (int x = 34 * 8; x < 35 * 8; ++x) lit += tm.machine.graphics.pixel(x, y) != 0;
  }
  EXPECT_GT(lit, 0);
}

TEST(HelpLines, StoredShiftedAndFortyNineWide) {
  bool sawQuote = false, sawArrow = false;
  std::string all;
  for (const char* stored : kStoredHelpLines) {
    std::string line = stored;
    for (unsigned char b : line) {
      EXPECT_TRUE(b >= 0x20 && b != 0x22) << "unshifted low byte " << int(b);
    }
    mapLowGlyphs(line);
    EXPECT_EQ(line.size(), static_cast<size_t>(kHelpLineWidth));
    for (unsigned char b : line) {
      sawQuote = sawQuote || b == 0x22;
      sawArrow = sawArrow || (b >= 0x18 && b <= 0x1B);
    }
    all += line;
  }
  EXPECT_TRUE(sawQuote);
  EXPECT_TRUE(sawArrow);
  for (const char* key : {"Enter", "Tab", "Shift-Tab", "Home", "End", "Ins", "Del", "Backspace", "Ctrl-End",
                          "F1", "F2", "F4", "Esc"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace velmora
