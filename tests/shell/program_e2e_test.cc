// End-to-end runs of the program through start-up, the file menu and the
// forms, driven by key scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/e2e.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::runProgram;
using e2e::screenRow;

const char* const kSplash = "<Enter> <Enter>\n";

TEST(ProgramE2E, TitleAndNoticeScreensThenTheScriptRunsOut) {
  Folder folder;
  const auto run = runProgram(folder, kSplash);
  EXPECT_EQ(run.exitStatus, 3);
  ASSERT_GE(run.screens.size(), 3u);
  const std::string& title = run.screens[0];
  EXPECT_EQ(screenRow(title, 0), "=== screen 1 text 80x25");
  EXPECT_EQ(screenRow(title, 1).substr(0, 15), std::string(12, ' ') + "\u2554");
  EXPECT_EQ(screenRow(title, 23),
            std::string(12, ' ') + "\u2551" + std::string(26, ' ') + "Press ANY key to continue \u2551");
  EXPECT_EQ(screenRow(title, 24).substr(0, 15), std::string(12, ' ') + "\u255A");
  EXPECT_EQ(screenRow(title, 25), "");
  EXPECT_NE(run.screens[1].find("Press ANY key to continue ..."), std::string::npos);
}

TEST(ProgramE2E, EmptyFolderLeadsToTheNewFileForm) {
  Folder folder;
  const auto run = runProgram(folder, std::string(kSplash) + "<F2>\n");
  EXPECT_EQ(run.exitStatus, 3);
  ASSERT_EQ(run.screens.size(), 4u);
  EXPECT_NE(run.screens[2].find("Normal, Lognormal or Weibull (N,L or W) :\u25BAW\u25C4"),
            std::string::npos);
  EXPECT_EQ(screenRow(run.screens[3], 1),
            " Save file? (Y/N) :\u25BAY\u25C4   Filename? (8 char) :\u25BANEWFILE \u25C4");
}

TEST(ProgramE2E, MenuRefusesRepliesOutOfRangeWithTheBell) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  folder.copySample("CENSORED.DAT");
  folder.copySample("MIXED.DAT");
  const auto run =
      runProgram(folder, std::string(kSplash) +
                             "4 <Enter> 98 <Enter> 100 <Enter> 104 <Enter> abc <Enter> 0 <Enter>\n");
  EXPECT_EQ(run.exitStatus, 0);
  size_t bells = 0;
  for (size_t at = run.log.find("--- bell"); at != std::string::npos; at = run.log.find("--- bell", at + 1))
    ++bells;
  EXPECT_EQ(bells, 4u);
  EXPECT_TRUE(run.anyScreenHas("Redo from start"));
  const std::string& menu = run.screens[2];
  EXPECT_EQ(screenRow(menu, 2), " These files are available :");
  EXPECT_EQ(screenRow(menu, 4), "  1) CENSORED");
  EXPECT_EQ(screenRow(menu, 6), "  3) MIXED");
}

TEST(ProgramE2E, NewFileTypedAndSavedAsRun1) {
  Folder folder;
  const auto run = runProgram(folder, std::string(kSplash) +
                                          "<F2>\n"
                                          "<Tab> RUN1 <C-End> <Tab> 10 <Tab> 20 <Tab> -15 <F2>\n");
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(folder.read("RUN1.DAT"), "10       \r\n20       \r\n-15      \r\n");
  // The sample reaches the analysis: 3 observations, one suspended.
  EXPECT_TRUE(run.anyScreenHas(" 3  observed data,  2  failed data,  1  suspended data - Weibull"));
}

TEST(ProgramE2E, ListedFileLeftAtNButEditedIsAnalysedAsEdited) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  const std::string before = folder.read("FIVE.DAT");
  const auto run = runProgram(folder, std::string(kSplash) + "1 <Enter> <F2> <Tab> <Tab> 99 <F2>\n");
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(folder.read("FIVE.DAT"), before);
  // The smallest value is now 20, so the location search steps by 2.
  const std::string& result = run.screens.back();
  EXPECT_EQ(screenRow(result, 4), " 2             .9" + screenRow(result, 4).substr(17));
}

bool canDropRoot() { return ::geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0; }

// A save the folder refuses is reported on the form, which keeps its values:
// answered N, they are analysed; the old file is as it was.
TEST(ProgramE2E, FailedSaveKeepsTheOldFileAndTheForm) {
  if (!canDropRoot() && ::geteuid() == 0) GTEST_SKIP() << "needs setpriv to drop root rights";
  Folder folder;
  folder.copySample("FIVE.DAT");
  const std::string before = folder.read("FIVE.DAT");
  folder.write(".keys", "");
  std::filesystem::permissions(folder.path() / ".keys", std::filesystem::perms(0644));
  // The log must be writable while the folder is not: make it first.
  folder.write(".log", "");
  std::filesystem::permissions(folder.path() / ".log", std::filesystem::perms(0666));
  folder.write(".stderr", "");
  std::filesystem::permissions(folder.path() / ".stderr", std::filesystem::perms(0666));
  const std::string script = std::string(kSplash) + "1 <Enter> <F2> Y <Tab> <Tab> 11 <F2> <S-Tab> N <F2>\n";
  folder.write(".keys", script);
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));
  const auto run = runProgram(folder, script, "", ::geteuid() == 0);
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(folder.read("FIVE.DAT"), before);
  EXPECT_TRUE(run.anyScreenHas("\n FIVE.DAT not saved: error # 70  at line # 2412 (Permission denied)\n"));
  EXPECT_FALSE(run.anyScreenHas("error # 70  at line # 2412\n[F1]"));
  // The values reach the analysis.
  EXPECT_TRUE(run.anyScreenHas(" 5  observed data"));
}

TEST(ProgramE2E, UnreadableFolderEndsWithTheReport) {
  if (!canDropRoot() && ::geteuid() == 0) GTEST_SKIP() << "needs setpriv to drop root rights";
  Folder folder;
  folder.write(".keys", kSplash);
  for (const char* name : {".keys", ".log", ".stderr"}) {
    folder.write(name, name == std::string(".keys") ? kSplash : "");
    std::filesystem::permissions(folder.path() / name, std::filesystem::perms(0666));
  }
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0311));
  const auto run = runProgram(folder, kSplash, "", ::geteuid() == 0);
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
  EXPECT_EQ(run.exitStatus, 1);
  ASSERT_FALSE(run.screens.empty());
  EXPECT_EQ(screenRow(run.screens.back(), 1), "error # 70  at line # 1010");
}

}  // namespace
}  // namespace velmora
