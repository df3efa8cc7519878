#include "shell/file_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/file_choice.h"
#include "platform/program_error.h"
#include "support/case_names.h"
#include "support/program_errors.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

constexpr std::string_view kPrompt =
    "File number or 99 for a NEW file or 0 to END (add 100 if over 140 pts):";

std::string trimmedRow(const TextScreen& screen, int row) {
  std::string text = screen.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string cellsAt(const TextScreen& screen, int row, int col, int width) {
  return screen.rowText(row).substr(col - 1, width);
}

class FileMenuTest : public ::testing::Test {
 protected:
  void addFiles(const std::vector<std::string>& names) {
    for (const auto& name : names) tm.files.files[name] = "1\r\n";
  }
  // Names F01.dat .. Fnn.dat, which sort in number order.
  void addNumberedFiles(int count) {
    for (int i = 1; i <= count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.dat", i);
      tm.files.files[name] = "1\r\n";
    }
  }
  MenuResult choose(std::string_view replies) {
    tm.frontend.type(replies);
    return showMenuAndChoose(state, tm.machine);
  }

  TestMachine tm;
  ProgramState state;
};

TEST_F(FileMenuTest, ListsDataFilesInNameOrderWhateverTheCaseOfTheExtension) {
  addFiles({"b.dat", "UPPER8CH.DAT", "c.Dat", "A.DAT", "nine9char.dat", "has blank.dat", "x.txt", "dat",
            "noext", ".dat", "d.dat.bak", "e.datx", "f.da"});
  gatherFileList(state, tm.machine);

  EXPECT_EQ(state.fileCount, 4);
  EXPECT_EQ(state.fileNames, (std::vector<std::string>{"A       ", "b       ", "c       ", "UPPER8CH"}));
  EXPECT_EQ(state.fileRealNames, (std::vector<std::string>{"A.DAT", "b.dat", "c.Dat", "UPPER8CH.DAT"}));
}

TEST_F(FileMenuTest, ListingShowsPathCellsOfEighteenAndTheFreeSpaceLine) {
  addFiles({"b.dat", "A.DAT", "c.Dat", "UPPER8CH.DAT", "e5.dat"});
  tm.files.path = "/home/lab/tests";
  tm.files.free = 987654;
  gatherFileList(state, tm.machine);

  const TextScreen& screen = tm.machine.text;
  EXPECT_EQ(screen.rows(), 25);
  EXPECT_EQ(trimmedRow(screen, 1), "/home/lab/tests");
  EXPECT_EQ(screen.rowText(2).substr(0, 72),
            "A       .DAT      b       .dat      c       .Dat      e5      .dat      ");
  EXPECT_EQ(trimmedRow(screen, 3), "UPPER8CH.DAT");
  EXPECT_EQ(trimmedRow(screen, 4), " 987654 Bytes free");
  EXPECT_EQ(state.fileCount, 5);
}

TEST_F(FileMenuTest, NamesOutsideCodePage437OrWithControlCharactersAreLeftOut) {
  addFiles({"ma\xC3\x9F.dat",        // maß: ß is 0xE1
            "caf\xC3\xA9.DAT",       // café: é is 0x82
            "\xE2\x82\xAC.dat",      // the euro sign has no code page 437 byte
            "a\tb.dat", "\xFF.dat",  // a tab; a byte that is no UTF-8
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.dat"});  // 8 é
  gatherFileList(state, tm.machine);

  EXPECT_EQ(state.fileNames,
            (std::vector<std::string>{"caf\x82    ", "ma\xE1     ", "\x82\x82\x82\x82\x82\x82\x82\x82"}));
  EXPECT_EQ(state.fileRealNames[0], "caf\xC3\xA9.DAT");
  EXPECT_EQ(shownFileName(state, "ma\xC3\x9F.dat"), "ma\xE1.dat");
}

TEST_F(FileMenuTest, NoDataFileRaisesFileNotFoundAtTheListingStep) {
  struct Case {
    std::vector<std::string> files;
    std::optional<int16_t> listError;
    int16_t code;
  };
  const Case cases[] = {
      {{}, std::nullopt, 53},
      {{"notes.txt", "dat", "x.data"}, std::nullopt, 53},
      {{"a.dat"}, int16_t{71}, 71},  // an unreadable directory is not "no file"
  };
  for (const Case& c : cases) {
    TestMachine machine;
    for (const auto& name : c.files) machine.files.files[name] = "";
    machine.files.listError = c.listError;
    ProgramState fresh;
    EXPECT_TRUE(
        raisesProgramError([&] { gatherFileList(fresh, machine.machine); }, c.code, loc::kDirectoryListing))
        << c.files.size() << " files";
    EXPECT_EQ(fresh.fileCount, 0);
  }
}

TEST_F(FileMenuTest, GatheringAgainReplacesTheList) {
  addFiles({"a.dat", "b.dat"});
  gatherFileList(state, tm.machine);
  tm.files.files.erase("a.dat");
  tm.files.files["NEWFILE.DAT"] = "";
  gatherFileList(state, tm.machine);
  EXPECT_EQ(state.fileNames, (std::vector<std::string>{"b       ", "NEWFILE "}));
  EXPECT_EQ(state.fileCount, 2);
}

TEST_F(FileMenuTest, MenuShowsTheNumberedEntriesAndThePrompt) {
  addFiles({"RUN1.DAT", "run2.dat", "Tensile.Dat"});
  gatherFileList(state, tm.machine);
  int cursorRow = 0, cursorCol = 0;
  tm.frontend.onWait = [&](Machine& m, WaitKind kind) {
    if (kind == WaitKind::LineStart) {
      cursorRow = m.text.cursorRow();
      cursorCol = m.text.cursorCol();
    }
  };
  ASSERT_EQ(choose("2\r"), MenuResult::Chosen);

  const TextScreen& screen = tm.machine.text;
  EXPECT_EQ(trimmedRow(screen, 1), "");
  EXPECT_EQ(trimmedRow(screen, 2), " These files are available :");
  EXPECT_EQ(trimmedRow(screen, 3), "");
  EXPECT_EQ(trimmedRow(screen, 4), "  1) RUN1");
  EXPECT_EQ(trimmedRow(screen, 5), "  2) run2");
  EXPECT_EQ(trimmedRow(screen, 6), "  3) Tensile");
  EXPECT_EQ(screen.rowText(21).substr(1, kPrompt.size()), kPrompt);
  EXPECT_EQ(cursorRow, 21);
  EXPECT_EQ(cursorCol, 2 + static_cast<int>(kPrompt.size()));
  EXPECT_EQ(state.fileChoice, 2);
  EXPECT_EQ(chosenFileEntry(state), 2);
}

// Three files listed; each reply is followed by "1" so that a refused reply
// still ends the menu.
struct ReplyCase {
  const char* reply;
  bool accepted;
  int entry;  // chosenFileEntry when accepted (0 for a new file)
};

class MenuReplyTest : public FileMenuTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(MenuReplyTest, ThreeFiles) {
  const ReplyCase& c = GetParam();
  addFiles({"a.dat", "b.dat", "c.dat"});
  gatherFileList(state, tm.machine);
  ASSERT_EQ(choose(std::string(c.reply) + "\r1\r"), MenuResult::Chosen);
  if (c.accepted) {
    EXPECT_EQ(tm.frontend.bells, 0);
    EXPECT_EQ(state.fileChoice, std::stof(c.reply));
    EXPECT_EQ(chosenFileEntry(state), c.entry);
    EXPECT_EQ(tm.frontend.remaining(), 2u);  // the "1" line not read
  } else {
    EXPECT_EQ(tm.frontend.bells, 1);
    EXPECT_EQ(state.fileChoice, 1);
    EXPECT_EQ(tm.frontend.remaining(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, MenuReplyTest,
    ::testing::Values(ReplyCase{"1", true, 1}, ReplyCase{"2", true, 2}, ReplyCase{"3", true, 3},
                      ReplyCase{"99", true, 0}, ReplyCase{"101", true, 1}, ReplyCase{"102", true, 2},
                      ReplyCase{"103", true, 3},
                      // Entry numbers with a fraction: nearest, halves to even.
                      ReplyCase{"1.4", true, 1}, ReplyCase{"1.5", true, 2}, ReplyCase{"2.5", true, 2},
                      ReplyCase{"100.6", true, 1}, ReplyCase{"101.5", true, 2}, ReplyCase{"102.5", true, 2},
                      ReplyCase{"4", false, 0}, ReplyCase{"98", false, 0}, ReplyCase{"100", false, 0},
                      ReplyCase{"104", false, 0}, ReplyCase{"99.5", false, 0}, ReplyCase{"100.5", false, 0},
                      ReplyCase{"100.4", false, 0}, ReplyCase{"99.4", false, 0},
                      ReplyCase{"98.6", false, 0}, ReplyCase{"3.4", false, 0}, ReplyCase{"103.4", false, 0},
                      ReplyCase{"0.5", false, 0}, ReplyCase{"-1", false, 0}, ReplyCase{"1e3", false, 0}),
    // "Reply1_5_Entry2", "Reply99_5_Refused".
    [](const ::testing::TestParamInfo<ReplyCase>& info) {
      const ReplyCase& c = info.param;
      return "Reply" + testnames::nameOf(c.reply) +
             (c.accepted ? "_Entry" + std::to_string(c.entry) : "_Refused");
    });

TEST_F(FileMenuTest, ZeroOrAnEmptyReplyEndsWithAClearedScreen) {
  for (const char* reply : {"0\r", "\r", " 0.0 \r"}) {
    TestMachine machine;
    machine.files.files["a.dat"] = "";
    ProgramState fresh;
    gatherFileList(fresh, machine.machine);
    machine.frontend.type(reply);
    EXPECT_EQ(showMenuAndChoose(fresh, machine.machine), MenuResult::End) << reply;
    EXPECT_EQ(machine.frontend.bells, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(trimmedRow(machine.machine.text, row), "");
  }
}

TEST_F(FileMenuTest, TextThatIsNoNumberIsAskedAgainWithoutTheBell) {
  addFiles({"a.dat", "b.dat"});
  gatherFileList(state, tm.machine);
  ASSERT_EQ(choose("two\r2\r"), MenuResult::Chosen);
  EXPECT_EQ(tm.frontend.bells, 0);
  EXPECT_EQ(trimmedRow(tm.machine.text, 22), "Redo from start");
  EXPECT_EQ(chosenFileEntry(state), 2);
}

TEST_F(FileMenuTest, ARefusedReplyShowsTheListAgainFromMemory) {
  addFiles({"a.dat", "b.dat", "c.dat"});
  gatherFileList(state, tm.machine);
  // A second listing of the directory would fail now.
  tm.files.files.clear();
  tm.files.listError = err::kDiskNotReady;

  std::vector<std::vector<std::string>> shown;
  tm.frontend.onWait = [&](Machine& m, WaitKind kind) {
    if (kind != WaitKind::LineStart) return;
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(trimmedRow(m.text, row));
    shown.push_back(rows);
  };
  ASSERT_EQ(choose("4\r104\r3\r"), MenuResult::Chosen);
  EXPECT_EQ(tm.frontend.bells, 2);
  ASSERT_EQ(shown.size(), 3u);
  for (const auto& rows : shown) {
    EXPECT_EQ(rows[3], "  1) a");
    EXPECT_EQ(rows[5], "  3) c");
    EXPECT_EQ(rows[20], " " + std::string(kPrompt));  // the refused reply is gone
    EXPECT_EQ(rows[21], "");
  }
  EXPECT_EQ(chosenFileEntry(state), 3);
}

TEST_F(FileMenuTest, SeventyFiveFilesFillFiveColumnsOfFifteen) {
  addNumberedFiles(75);
  gatherFileList(state, tm.machine);
  ASSERT_EQ(state.fileCount, 75);
  EXPECT_EQ(state.fileNames[74], "F75     ");

  // The listing: 18 full rows of four and three names on row 20.
  const TextScreen& listing = tm.machine.text;
  EXPECT_EQ(cellsAt(listing, 20, 37, 8), "F75     ");
  EXPECT_EQ(listing.charAt(20, 55), ' ');
  EXPECT_EQ(trimmedRow(listing, 21), " 1234567 Bytes free");

  ASSERT_EQ(choose("76\r176\r75\r"), MenuResult::Chosen);
  EXPECT_EQ(tm.frontend.bells, 2);
  EXPECT_EQ(chosenFileEntry(state), 75);

  const TextScreen& menu = tm.machine.text;
  struct Place {
    int entry, row, col;
  };
  for (const Place& p : {Place{1, 4, 2}, Place{15, 18, 2}, Place{16, 4, 17}, Place{30, 18, 17},
                         Place{31, 4, 32}, Place{46, 4, 47}, Place{61, 4, 62}, Place{75, 18, 62}}) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%2d) F%02d     ", p.entry, p.entry);
    EXPECT_EQ(cellsAt(menu, p.row, p.col, 12), expected) << "entry " << p.entry;
  }
  EXPECT_EQ(trimmedRow(menu, 19), "");
  EXPECT_EQ(trimmedRow(menu, 20), "");
}

TEST_F(FileMenuTest, SeventyFiveFilesAcceptTheLastDirectNumber) {
  addNumberedFiles(75);
  gatherFileList(state, tm.machine);
  ASSERT_EQ(choose("175\r"), MenuResult::Chosen);
  EXPECT_EQ(chosenFileEntry(state), 75);
  EXPECT_EQ(tm.frontend.bells, 0);
}

TEST_F(FileMenuTest, FilesBeyondSeventyFiveAreCountedOnTheMenu) {
  struct Case {
    int files;
    const char* note;
  };
  for (const Case& c : {Case{76, " 1 more data file is not listed: the menu holds 75 names."},
                        Case{80, " 5 more data files are not listed: the menu holds 75 names."}}) {
    TestMachine machine;
    ProgramState fresh;
    for (int i = 1; i <= c.files; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.dat", i);
      machine.files.files[name] = "";
    }
    gatherFileList(fresh, machine.machine);
    EXPECT_EQ(fresh.fileCount, 75);
    EXPECT_EQ(fresh.fileNames.back(), "F75     ");
    EXPECT_EQ(fresh.fileRealNames.size(), static_cast<size_t>(c.files));
    EXPECT_EQ(trimmedRow(machine.machine.text, 21), " 1234567 Bytes free");

    machine.frontend.type("76\r75\r");
    ASSERT_EQ(showMenuAndChoose(fresh, machine.machine), MenuResult::Chosen);
    EXPECT_EQ(machine.frontend.bells, 1);
    EXPECT_EQ(trimmedRow(machine.machine.text, 19), c.note);
    EXPECT_EQ(chosenFileEntry(fresh), 75);
  }
}

// Files with the data extension whose names the menu cannot show are
// counted under the list (below the count of files past the 75 places), and
// lead to the menu even when no other data file is there.
TEST_F(FileMenuTest, FilesTheMenuCannotShowAreCounted) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    int16_t listed;
    const char* row19;
    const char* row20;
  };
  std::vector<std::string> many;
  for (int i = 1; i <= 76; ++i) many.push_back("F" + std::to_string(100 + i) + ".dat");
  many.push_back("VERYLONGNAME.DAT");
  const Case cases[] = {
      {"OnlyALongName",
       {"VERYLONGNAME.DAT", "notes.txt"},
       0,
       " 1 data file has a name the menu cannot show",
       ""},
      {"LongAndBlank",
       {"a.dat", "A B.DAT", "verylongname.dat"},
       1,
       " 2 data files have names the menu cannot show",
       ""},
      {"BadUtf8", {"a.dat", "\xFF\xFE.dat"}, 1, " 1 data file has a name the menu cannot show", ""},
      {"BeyondSeventyFiveToo", many, 75, " 1 more data file is not listed: the menu holds 75 names.",
       " 1 data file has a name the menu cannot show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine machine;
    for (const auto& name : c.files) machine.files.files[name] = "1\r\n";
    ProgramState fresh;
    const int unshown = gatherFileList(fresh, machine.machine);
    EXPECT_EQ(fresh.fileCount, c.listed);
    machine.frontend.type("99\r");
    ASSERT_EQ(showMenuAndChoose(fresh, machine.machine, unshown), MenuResult::Chosen);
    EXPECT_EQ(trimmedRow(machine.machine.text, 2), " These files are available :");
    EXPECT_EQ(trimmedRow(machine.machine.text, 19), c.row19);
    EXPECT_EQ(trimmedRow(machine.machine.text, 20), c.row20);
  }
}

}  // namespace
}  // namespace velmora
