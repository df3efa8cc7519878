// End-to-end runs of the ways out of the program that used to lose work in
// silence: printer folders that cannot take pages, stop signals with a page
// pending, saves over files the user may not write, and large data files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::runProgram;

namespace fs = std::filesystem;

bool canDropRoot() { return ::geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0; }

// The run's own files stay writable for a dropped-privilege run.
void prepareRunFiles(const Folder& folder) {
  for (const char* name : {".keys", ".log", ".stderr"}) {
    folder.write(name, "");
    fs::permissions(folder.path() / name, fs::perms(0666));
  }
}

// ---- printer ----------------------------------------------------------------

// A --printer folder that cannot take pages is refused before the terminal
// is touched: exit 2, and the reason on the standard error.
TEST(WayOutE2E, UnusablePrinterFolderIsRefusedAtStartUp) {
  struct Case {
    const char* name;
    std::string folder;  // relative to the run's folder
    bool asNobody;
    const char* reason;
  };
  const Case cases[] = {
      {"AFile", "pages", false, "' is not a folder"},
      {"InAMissingFolder", "missing/pages", false, "' cannot be made (No such file or directory)"},
      {"ReadOnlyFolder", "locked", true, "' cannot be written (Permission denied)"},
      // Folders whose modes let root in but which take no files.
      {"InProc", "/proc/nope", false, "' cannot be made (No such file or directory)"},
      {"ProcItself", "/proc", false, "' cannot be written (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asNobody && !canDropRoot()) continue;
    Folder folder;
    folder.write("pages", "a file");
    fs::create_directory(folder.path() / "locked");
    fs::permissions(folder.path() / "locked", fs::perms(0555));
    fs::permissions(folder.path(), fs::perms(0777));
    prepareRunFiles(folder);
    const auto run = runProgram(folder, "<Enter> <Enter> 0 <Enter>\n", "--printer=" + c.folder, c.asNobody);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.screens.empty());
    EXPECT_EQ(folder.read(".stderr"), "velmora: printer folder '" + c.folder + c.reason + "\n");
  }
}

// The default printer folder in a folder the user cannot write: the program
// runs, the page is kept in a temporary folder, and the end says where.
TEST(WayOutE2E, APageThatCannotBeWrittenIsKeptAndReportedAtTheEnd) {
  if (!canDropRoot()) GTEST_SKIP() << "needs root and setpriv to drop root rights";
  Folder folder;
  folder.copySample("FIVE.DAT");
  prepareRunFiles(folder);
  fs::permissions(folder.path(), fs::perms(0555));
  const auto run = runProgram(folder, "<Enter> <Enter> <PrtSc> 0 <Enter>\n", "", true);
  fs::permissions(folder.path(), fs::perms(0755));
  EXPECT_EQ(run.exitStatus, 0);
  const std::string stderrText = folder.read(".stderr");
  const std::string start = "velmora: page001.txt could not be written to printer (";
  ASSERT_EQ(stderrText.rfind(start, 0), 0u) << stderrText;
  const std::string mark = "; it was kept as ";
  const size_t at = stderrText.find(mark);
  ASSERT_NE(at, std::string::npos) << stderrText;
  const fs::path kept = stderrText.substr(at + mark.size(), stderrText.find('\n') - at - mark.size());
  std::ifstream in(kept);
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_NE(page.str().find("These files are available :"), std::string::npos) << kept;
  EXPECT_EQ(stderrText.find("libpng"), std::string::npos);
  // The status line names the temporary folder as the page goes there.
  EXPECT_NE(run.log.find("--- status page001.txt kept in " + kept.parent_path().string() + " (printer: "),
            std::string::npos)
      << run.log;
  // The last line counts the pages waiting in the temporary folder.
  EXPECT_NE(
      stderrText.find("\nvelmora: 1 page waits in " + kept.parent_path().string() +
                      " (the printer folder printer could not take it); the folder is left for you\n"),
      std::string::npos)
      << stderrText;
  EXPECT_EQ(stderrText.back(), '\n');
  EXPECT_EQ(stderrText.find('\n'), stderrText.find("\nvelmora: 1 page waits in "));
  std::error_code ignored;
  fs::remove_all(kept.parent_path(), ignored);
  EXPECT_FALSE(fs::exists(folder.path() / "printer"));
}

// ---- signals ------------------------------------------------------------------

// A stop signal while the program waits (here for a plotter FIFO nobody
// reads, on the graph screen) writes the page pending at the printer,
// deletes the plot file (in the program's private folder, here under a
// TMPDIR of the test's own) and ends with the shell's status of the signal.
TEST(WayOutE2E, StopSignalsWriteThePendingPageAndRemoveThePlotFile) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    Folder folder;
    folder.copySample("FIVE.DAT");
    ASSERT_EQ(::mkfifo((folder.path() / "plotter").c_str(), 0600), 0);
    const fs::path temporary = folder.path() / "tmp";
    fs::create_directory(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const pid_t child = e2e::startProgram(folder,
                                          "<Enter> <Enter> 1 <Enter> <F2> <F2> 0 <Enter>\n"
                                          "<PrtSc> <Enter>   # the result screen, pending at the printer\n"
                                          "<A-W>             # waits for the plotter\n",
                                          {"--com1=plotter"});
    ::unsetenv("TMPDIR");
    ASSERT_GT(child, 0);
    // On the graph screen the plot file is there and the plot has begun.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline &&
           folder.read(".log").find("graphics mode") == std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto plotFiles = [&] {
      int count = 0;
      for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        count += entry.path().filename() == "erase-me.plt";
      return count;
    };
    EXPECT_EQ(plotFiles(), 1);
    EXPECT_FALSE(folder.exists("erase-me.plt"));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(child, sig), 0);
    EXPECT_EQ(e2e::waitProgram(child), 128 + sig);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(3));
    EXPECT_EQ(plotFiles(), 0);
    EXPECT_TRUE(fs::is_empty(temporary));
    ASSERT_TRUE(folder.exists("printer/page001.txt"));
    EXPECT_NE(folder.read("printer/page001.txt").find("observed data"), std::string::npos);
  }
}

// ---- saves ------------------------------------------------------------------

// A data file the user may not write (mode 0444) in a folder that can be
// written is not replaced by a save: the form reports it and keeps the values.
TEST(WayOutE2E, AReadOnlyDataFileIsNotReplaced) {
  if (!canDropRoot()) GTEST_SKIP() << "needs root and setpriv to drop root rights";
  Folder folder;
  folder.copySample("FIVE.DAT");
  const std::string before = folder.read("FIVE.DAT");
  fs::permissions(folder.path() / "FIVE.DAT", fs::perms(0444));
  fs::permissions(folder.path(), fs::perms(0777));
  prepareRunFiles(folder);
  const auto run = runProgram(folder, "<Enter> <Enter> 1 <Enter> <F2> Y <Tab> <Tab> 99 <F2>\n", "", true);
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_TRUE(run.anyScreenHas("\n FIVE.DAT not saved: error # 70  at line # 2412 (Permission denied)\n"));
  EXPECT_EQ(folder.read("FIVE.DAT"), before);
  EXPECT_EQ(fs::status(folder.path() / "FIVE.DAT").permissions() & fs::perms::all, fs::perms(0444));
}

// ---- loading ----------------------------------------------------------------

// The peak resident size of this process so far, in kilobytes.
long ownPeakKilobytes() {
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  return self.ru_maxrss;
}

// A data file of 512 MB (8000 values, then a hole) is read as far as the
// values taken: the program's memory stays far below the file's size.
TEST(WayOutE2E, ALargeDataFileIsReadInBoundedMemory) {
  Folder folder;
  std::string values;
  for (int i = 1; i <= 8000; ++i) values += std::to_string(i % 97 + 1) + "\r\n";
  folder.write("HUGE.DAT", values);
  ASSERT_EQ(::truncate((folder.path() / "HUGE.DAT").c_str(), 512L << 20), 0);
  const long peakKilobytesBeforeStart = ownPeakKilobytes();
  const pid_t child = e2e::startProgram(folder, "<Enter> <Enter> 101 <Enter> N <F2> <Enter> 0 <Enter>\n",
                                        {"--adapter=none"});
  ASSERT_GT(child, 0);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(folder.read(".log").find("HUGE.DAT line"), std::string::npos);
  EXPECT_NE(folder.read(".log").find(" 8000  observed data"), std::string::npos);
  // ru_maxrss is in kilobytes, and a forked child starts with the peak of
  // this process (large under the sanitizers): a quarter of the file above
  // that is far above what the program needs, and far below what reading the
  // whole file takes.
  EXPECT_LT(usage.ru_maxrss, peakKilobytesBeforeStart + (128L << 10));
}

}  // namespace
}  // namespace velmora
