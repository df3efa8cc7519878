// The printer's reports to the status line, and the print command that each
// finished page is handed to.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "support/e2e.h"
#include "support/test_machine.h"

namespace velmora {
namespace {

class PrinterStatus : public ::testing::Test {
 protected:
  FolderPrinter printer(std::vector<std::string> command = {}) {
    return FolderPrinter(dir, std::move(command), &t.frontend);
  }
  const std::vector<std::string>& statuses() const { return t.frontend.statuses; }

  e2e::Folder folder;
  std::string dir = (folder.path() / "printer").string();
  TestMachine t;
};

TEST_F(PrinterStatus, EachPageFileWrittenIsReported) {
  FolderPrinter spool = printer();
  spool.sendText("first page\f");
  t.machine.graphics.setMode(9);
  spool.copyScreen(t.machine.shownScreen());
  EXPECT_EQ(statuses(),
            (std::vector<std::string>{dir + "/page001.txt written", dir + "/page002.png written"}));
  EXPECT_TRUE(std::filesystem::exists(dir + "/page002.png"));
}

// A text screen copy only adds to the page in progress; the report says which
// file it will be, and the file comes when the page ends.
TEST_F(PrinterStatus, TextScreenCopyNamesThePageItGoesInto) {
  std::filesystem::create_directories(dir);
  folder.write("printer/page001.png", "an earlier run's page");
  FolderPrinter spool = printer();
  t.machine.text.print("on the screen");
  spool.copyScreen(t.machine.shownScreen());
  ASSERT_EQ(statuses().size(), 1u);
  EXPECT_EQ(statuses()[0], "screen added to " + dir + "/page002.txt (written when the page ends)");
  EXPECT_FALSE(std::filesystem::exists(dir + "/page002.txt"));
  spool.sendText("\f");
  EXPECT_EQ(statuses().back(), dir + "/page002.txt written");
}

TEST_F(PrinterStatus, FormFeedOnAnEmptyPageSaysNothingWasWritten) {
  FolderPrinter spool = printer();
  spool.sendText("\r\n\f");
  spool.flush();  // the end of the program on an empty page says nothing
  EXPECT_EQ(statuses(), std::vector<std::string>{"form feed: the page was empty, no file written"});
  EXPECT_FALSE(std::filesystem::exists(dir + "/page001.txt"));
}

struct CommandCase {
  const char* name;
  std::vector<std::string> command;
  std::string suffix;  // after "DIR/page001.txt written"
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class PrintCommand : public PrinterStatus, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PrintCommand, ResultIsAddedToTheReport) {
  {
    FolderPrinter spool = printer(GetParam().command);
    spool.sendText("a page\f");
  }
  ASSERT_EQ(statuses().size(), 1u);
  EXPECT_EQ(statuses()[0], dir + "/page001.txt written" + GetParam().suffix);
}

INSTANTIATE_TEST_SUITE_P(
    Results, PrintCommand,
    ::testing::Values(
        // The page file is the last argument, after the command's own words.
        CommandCase{"Success", {"sh", "-c", "test \"$0\" = -x && test -s \"$1\"", "-x"}, ", sent to sh"},
        CommandCase{"FailureWithItsLastLine",
                    {"sh", "-c", "echo queued; echo 'lpr: printer on fire' >&2; exit 3"},
                    "; sh failed: lpr: printer on fire"},
        CommandCase{"FailureWithoutOutput", {"false"}, "; false failed: exit status 1"},
        CommandCase{"KilledBySignal", {"sh", "-c", "kill -9 $$"}, "; sh failed: ended by signal 9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterStatus, CommandGetsThePageFile) {
  {
    FolderPrinter spool = printer({"sh", "-c", "cp \"$0\" \"$0.copy\""});
    spool.sendText("a page\f");
  }
  EXPECT_EQ(folder.read("printer/page001.txt.copy"), "a page");
}

}  // namespace
}  // namespace velmora
