#include "platform/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_machine.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RecordedStatus : public StatusSink {
 public:
  void postStatus(std::string_view message) override { messages.emplace_back(message); }
  void postHint(std::string_view) override {}
  std::vector<std::string> messages;
};

class PrinterFolder : public ::testing::Test {
 protected:
  PrinterFolder() {
    std::string templ = (fs::temp_directory_path() / "velmora_printer_XXXXXX").string();
    dir_ = ::mkdtemp(templ.data());
  }
  ~PrinterFolder() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    for (const fs::path& kept : kept_) fs::remove_all(kept.parent_path(), ignored);
  }
  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // The fallback file a failure line names ("...; it was kept as PATH").
  fs::path keptPath(const std::string& failure) {
    const std::string mark = "; it was kept as ";
    const size_t at = failure.find(mark);
    if (at == std::string::npos) return {};
    kept_.push_back(failure.substr(at + mark.size()));
    return kept_.back();
  }

  fs::path dir_;
  std::vector<fs::path> kept_;
  TestMachine tm;
};

TEST_F(PrinterFolder, PagesBecomeFilesInTheFolder) {
  FolderPrinter printer((dir_ / "pages").string());
  printer.sendText("line one\r\n\f");
  tm.machine.graphics.setMode(2);
  printer.copyScreen(tm.machine.shownScreen());
  printer.sendText("last");
  printer.flush();
  EXPECT_EQ(read(dir_ / "pages" / "page001.txt"), "line one\n");
  EXPECT_EQ(read(dir_ / "pages" / "page002.png").substr(1, 3), "PNG");
  EXPECT_EQ(read(dir_ / "pages" / "page003.txt"), "last");
  EXPECT_TRUE(printer.failures().empty());
}

// A page name taken between the look for a free number and the write
// (another instance printing into the folder) is never replaced: the page
// goes to the next free number. Links at page names count as taken.
TEST_F(PrinterFolder, APageNameTakenMeanwhileMovesThePageOn) {
  const fs::path pages = dir_ / "pages";
  fs::create_directory(pages);
  fs::create_symlink(dir_ / "elsewhere", pages / "page001.txt");
  const auto writer = [&](const std::string& path, std::string_view bytes) {
    // The other instance writes page002.txt just before this one does.
    if (path == (pages / "page002.txt").string() && !fs::exists(pages / "page002.txt"))
      std::ofstream(pages / "page002.txt") << "theirs";
    return writePageFile(path, bytes);
  };
  RecordedStatus status;
  FolderPrinter printer(pages.string(), {}, &status, writer);
  printer.sendText("mine");
  EXPECT_TRUE(printer.failures().empty());
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  EXPECT_EQ(read(pages / "page002.txt"), "theirs");
  EXPECT_EQ(read(pages / "page003.txt"), "mine");
  EXPECT_EQ(status.messages, std::vector<std::string>{(pages / "page003.txt").string() + " written"});
}

// A page the folder cannot take (a file where the folder should be, a folder
// in a missing folder, a full disk) is kept in a temporary folder, and the
// failure says which page, why, and where it went; when even that fails,
// the line says the page is lost. Text and graph pages alike.
TEST_F(PrinterFolder, APageThatCannotBeWrittenIsKeptAndReported) {
  struct Case {
    const char* name;
    bool graph;
    int folderError;    // injected for the printer folder; 0 for a real fault
    int fallbackError;  // injected for the fallback folder
    const char* reason;
  };
  const Case cases[] = {
      {"FolderIsAFile", false, 0, 0, "Not a directory"},
      {"FolderInAMissingFolder", false, 0, 0, "No such file or directory"},
      {"FullDisk", false, ENOSPC, 0, "No space left on device"},
      {"FullDiskGraph", true, ENOSPC, 0, "No space left on device"},
      {"FullEverywhere", false, ENOSPC, ENOSPC, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    fs::path folder = dir_ / name;
    if (name == "FolderIsAFile") std::ofstream(folder) << "not a folder";
    if (name == "FolderInAMissingFolder") folder = dir_ / "missing" / "pages";
    const auto writer = [&](const std::string& path, std::string_view bytes) {
      const bool inFolder = path.rfind(folder.string(), 0) == 0;
      const int injected = inFolder ? c.folderError : c.fallbackError;
      return injected != 0 ? injected : writePageFile(path, bytes);
    };
    RecordedStatus status;
    FolderPrinter printer(folder.string(), {}, &status, writer);
    std::string expected = "page text\n";
    if (c.graph) {
      tm.machine.graphics.setMode(9);
      printer.copyScreen(tm.machine.shownScreen());
      tm.machine.graphics.setMode(0);
    } else {
      printer.sendText("page text\r\n\f");
    }
    ASSERT_EQ(printer.failures().size(), 1u);
    const std::string failure = printer.failures()[0];
    ASSERT_FALSE(status.messages.empty());
    const std::string page = c.graph ? "page001.png" : "page001.txt";
    EXPECT_EQ(
        failure.rfind(page + " could not be written to " + folder.string() + " (" + c.reason + ")", 0), 0u)
        << failure;
    if (c.fallbackError != 0) {
      // The status line says it as it happens.
      EXPECT_EQ(status.messages.back(), failure);
      EXPECT_EQ(failure.substr(failure.size() - 12), " and is lost") << failure;
      EXPECT_EQ(printer.keptPagesNote(), "");
      continue;
    }
    const fs::path kept = keptPath(failure);
    ASSERT_FALSE(kept.empty()) << failure;
    EXPECT_EQ(kept.filename(), page);
    EXPECT_EQ(kept.parent_path().filename().string().rfind("velmora-pages-", 0), 0u) << kept;
    EXPECT_EQ(kept.parent_path().parent_path(), fs::temp_directory_path());
    // The status line names the temporary folder first, where the terminal's
    // width shows it, then why; the end says how many pages wait there.
    EXPECT_EQ(status.messages.back(), page + " kept in " + kept.parent_path().string() + " (" +
                                          folder.string() + ": " + c.reason + ")");
    EXPECT_EQ(printer.keptPagesNote(), "1 page waits in " + kept.parent_path().string() +
                                           " (the printer folder " + folder.string() +
                                           " could not take it); the folder is left for you");
    if (c.graph) {
      EXPECT_EQ(read(kept).substr(1, 3), "PNG");
    } else {
      EXPECT_EQ(read(kept), expected);
    }
    EXPECT_FALSE(fs::exists(folder / page));
  }
}

// Every page a full folder cannot take goes to the same temporary folder,
// which the end counts; a page the folder takes again is not counted, and
// the numbers go on.
TEST_F(PrinterFolder, PagesKeptElsewhereAreCountedInOneFolder) {
  const fs::path folder = dir_ / "pages";
  bool full = true;
  const auto writer = [&](const std::string& path, std::string_view bytes) {
    return full && path.rfind(folder.string(), 0) == 0 ? ENOSPC : writePageFile(path, bytes);
  };
  FolderPrinter printer(folder.string(), {}, nullptr, writer);
  EXPECT_EQ(printer.keptPagesNote(), "");
  printer.sendText("one\f");
  printer.sendText("two\f");
  full = false;
  printer.sendText("three\f");
  ASSERT_EQ(printer.failures().size(), 2u);
  const fs::path first = keptPath(printer.failures()[0]);
  const fs::path second = keptPath(printer.failures()[1]);
  EXPECT_EQ(first.parent_path(), second.parent_path());
  EXPECT_EQ(read(first), "one");
  EXPECT_EQ(read(second), "two");
  EXPECT_EQ(first.filename(), "page001.txt");
  EXPECT_EQ(second.filename(), "page002.txt");
  EXPECT_EQ(read(folder / "page003.txt"), "three");
  EXPECT_EQ(printer.keptPagesNote(), "2 pages wait in " + first.parent_path().string() +
                                         " (the printer folder " + folder.string() +
                                         " could not take them); the folder is left for you");
}

// The start-up check of a folder given with --printer.
TEST_F(PrinterFolder, FolderProblemsAtStartUp) {
  std::ofstream(dir_ / "file") << "x";
  fs::create_directories(dir_ / "pages");
  struct Case {
    std::string folder;
    std::string problem;  // "" when the folder can take pages
  };
  const Case cases[] = {
      {(dir_ / "pages").string(), ""},
      {(dir_ / "pages" / "").string(), ""},
      {(dir_ / "new").string(), ""},  // made at the first page
      {(dir_ / "file").string(), "printer folder '" + (dir_ / "file").string() + "' is not a folder"},
      {(dir_ / "missing" / "pages").string(), "printer folder '" + (dir_ / "missing" / "pages").string() +
                                                  "' cannot be made (No such file or directory)"},
      {(dir_ / "file" / "pages").string(),
       "printer folder '" + (dir_ / "file" / "pages").string() + "' cannot be used (Not a directory)"},
      {"", "the printer folder has no name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printerFolderProblem(c.folder).value_or(""), c.problem) << c.folder;
  }
}

}  // namespace
}  // namespace velmora
