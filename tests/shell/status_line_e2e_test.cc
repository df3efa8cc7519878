// The status line end to end: the headless screen log's status lines, and
// the terminal front end's status row and window title as a terminal (tmux)
// shows them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_port.h"
#include "support/e2e.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::shellQuote;

// One Weibull pass on FIVE.DAT up to the probability plot.
const std::string kToTheGraph = "<Enter> <Enter> 1 <Enter> <F2> <F2> 0 <Enter> <Enter>\n";
// The report of plot n as a pattern: the plot file, its SVG and PDF pages,
// and for a bottom half after a top half the sheet of both.
std::string plotWritten(int n, int sheet = 0) {
  char name[16];
  std::snprintf(name, sizeof name, "plot%03d", n);
  std::string files = std::string(name) + "\\.hpgl, " + name + "\\.svg, " + name + "\\.pdf";
  if (sheet > 0) {
    std::snprintf(name, sizeof name, "sheet%03d", sheet);
    files += std::string(", ") + name + "\\.pdf";
  }
  return files + " written";
}
const std::string kHint = "F4 help  Esc continue  Alt-W/T/B plot  H keep  B save  Ctrl-P print";

std::vector<std::string> statusLines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("--- status ", 0) == 0 || line.rfind("--- hint ", 0) == 0) out.push_back(line);
  return out;
}

// Every writing key of the graph screens and the print-screen key of a text
// screen, each with its line in the log where it was pressed.
TEST(StatusLog, EachWritingKeyLeavesItsLine) {
  Folder folder;
  folder.copySample("FIVE.DAT");
  const auto run =
      e2e::runProgram(folder, kToTheGraph +
                                  "<A-W> <A-T> <A-B> T <PrtSc> H KEEP1 <F2> B SHOT1 <F2> <Esc>\n"
                                  "<Esc> <PrtSc> 0 <Enter>\n");
  ASSERT_EQ(run.exitStatus, 0);
  const std::vector<std::string> expected = {
      "--- hint " + kHint,
      "--- status " + plotWritten(1),
      "--- status " + plotWritten(2),
      "--- status " + plotWritten(3, 1),
      "--- status form feed: the page was empty, no file written",
      "--- status printer/page001\\.png written",
      "--- status plot file to be kept as KEEP1 on leaving the graph",
      "--- status SHOT1 and SHOT1\\.png saved",
      "--- status plot file kept as KEEP1",
      "--- hint " + kHint,
      "--- status screen added to printer/page002\\.txt \\(written when the page ends\\)",
      "--- status printer/page002\\.txt written",
  };
  const std::vector<std::string> lines = statusLines(run.log);
  ASSERT_EQ(lines.size(), expected.size()) << run.log;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i] << "\nis not\n"
                                                                     << expected[i];
  // The status goes where it is posted: the plot's line before the next screen.
  EXPECT_NE(run.log.find("--- status plot001.hpgl"), std::string::npos);
  EXPECT_TRUE(folder.exists("SHOT1"));
  EXPECT_TRUE(folder.exists("KEEP1"));
  EXPECT_TRUE(folder.exists("printer/page002.txt"));
}

// A data file whose values stop being numbers, chosen by its menu number:
// the form reads up to the item and the status line names it with its line,
// as the direct path (number plus 100) refuses it; the screens are the
// program's own.
TEST(StatusLog, TheItemWhereTheValuesStopIsNamed) {
  struct Case {
    const char* name;
    std::string content;
    std::string status;
    std::string screen;  // shown after the status
    const char* after;   // keys from that screen back to the file menu
  };
  const Case cases[] = {
      {"StopsAtAWord", "10\r\nabc\r\n20\r\n", "RUN.DAT line 2: \"abc\" is not a number",
       "Only one failure: the fit needs at least two failures.", "<Enter>"},
      {"LeadingNumberRead", "10\r\n20x\r\n30\r\n", "RUN.DAT line 2: \"20x\" is not a number",
       " 3  observed data,  3  failed data,  0  suspended data - Normal", "0 <Enter>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    folder.write("RUN.DAT", c.content);
    const auto run = e2e::runProgram(
        folder, std::string("<Enter> <Enter> 1 <Enter> N <F2> <F2> ") + c.after + " 0 <Enter>\n");
    EXPECT_EQ(run.exitStatus, 0) << run.log;
    const std::vector<std::string> lines = statusLines(run.log);
    ASSERT_EQ(lines.size(), 1u) << run.log;
    EXPECT_EQ(lines[0], "--- status " + c.status);
    const size_t at = run.log.find(lines[0]);
    EXPECT_NE(run.log.find(c.screen, at), std::string::npos) << run.log;
  }
}

// ---- in a terminal ----------------------------------------------------------

std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The program in a tmux window of its own server, driven key by key.
class Terminal {
 public:
  Terminal(const Folder& folder, int rows) : rows_(rows) {
    socket_ = "velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count_);
    const std::string program = "cd " + shellQuote(folder.path().string()) + " && exec " +
                                shellQuote(VELMORA_BINARY) + " --gfx=symbols";
    tmux("-f /dev/null new-session -d -x 80 -y " + std::to_string(rows) + " " + shellQuote(program));
    tmux("set -sg escape-time 10");
  }
  ~Terminal() { tmux("kill-server"); }

  void key(const std::string& name) { tmux("send-keys " + name); }
  // Types text one key at a time, each once the field shows it.
  void type(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      key(shellQuote(std::string(1, text[i])));
      const std::string typed = text.substr(0, i + 1);
      waitFor([&] { return screen().find(typed) != std::string::npos; }, "typing " + typed);
    }
  }
  std::string screen() { return tmux("capture-pane -p"); }
  // The terminal's last row (capture-pane leaves out empty rows at the end).
  std::string lastRow() {
    std::istringstream lines(screen());
    std::string row;
    for (int r = 0; r < rows_; ++r)
      if (!std::getline(lines, row)) return "";
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
  std::string title() {
    std::string t = tmux("display-message -p '#{pane_title}'");
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
  }
  // Waits until ok() holds; a failure shows the screen.
  bool waitFor(const std::function<bool()>& ok, const std::string& what, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (ok()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ADD_FAILURE() << "waiting for " << what << "; the screen:\n" << screen();
    return false;
  }
  bool waitForText(const std::string& text) {
    return waitFor([&] { return screen().find(text) != std::string::npos; }, "'" + text + "'");
  }
  bool waitForStatus(const std::string& pattern) {
    return waitFor([&] { return std::regex_match(lastRow(), std::regex(pattern)); },
                   "the status row '" + pattern + "'");
  }

 private:
  std::string tmux(const std::string& args) {
    return commandOutput("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  static inline int count_ = 0;
  int rows_;
  std::string socket_;
};

bool haveTmux() { return !findOnPath("tmux").empty(); }

// Up to the probability plot, a key at a time as a user types.
void toTheGraph(Terminal& term) {
  ASSERT_TRUE(term.waitForText("Press ANY key"));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("manual"));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("File number"));
  term.type("1");
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("AutoPrint option"));
  term.key("F2");
  ASSERT_TRUE(term.waitForText("Save file?"));
  term.key("F2");
  ASSERT_TRUE(term.waitForText("location parameter? xo="));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("Press ENTER key to continue"));
  term.key("Enter");
}

// 80 x 30: the status is the last row, under the graph and under the text
// screen, and goes at the next key or after its few seconds.
TEST(StatusRow, EachWritingKeyInATallTerminal) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder folder;
  folder.copySample("FIVE.DAT");
  Terminal term(folder, 30);
  toTheGraph(term);
  ASSERT_TRUE(term.waitForStatus(kHint));

  struct Step {
    const char* key;
    const char* popup;  // the name popup's title, for H and B
    const char* name;
    std::string status;
  };
  const Step steps[] = {
      {"M-w", nullptr, nullptr, plotWritten(1)},
      {"M-t", nullptr, nullptr, plotWritten(2)},
      {"M-b", nullptr, nullptr, plotWritten(3, 1)},
      {"t", nullptr, nullptr, "form feed: the page was empty, no file written"},
      {"C-p", nullptr, nullptr, "printer/page001\\.png written"},
      {"h", "Hplot filename", "KEEP1", "plot file to be kept as KEEP1 on leaving the graph"},
      {"b", "Bsave filename", "SHOT1", "SHOT1 and SHOT1\\.png saved"},
      {"F3", nullptr, nullptr, kHint},                          // a key that rings shows the keys again
      {"Escape", nullptr, nullptr, "plot file kept as KEEP1"},  // on the CDF plot
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    term.key(step.key);
    if (step.popup != nullptr) {
      ASSERT_TRUE(term.waitForText(step.popup));
      term.type(step.name);
      term.key("F2");
    }
    ASSERT_TRUE(term.waitForStatus(step.status));
  }
  // A key that writes nothing takes the message away, and the keys' hint
  // comes back for its few seconds.
  term.key("F4");
  ASSERT_TRUE(term.waitForText("this HELP screen"));
  EXPECT_TRUE(term.waitForStatus(kHint));
  EXPECT_TRUE(term.waitForStatus(""));
  term.key("Enter");
  term.key("Escape");
  ASSERT_TRUE(term.waitForText("File number"));
  term.key("C-p");
  ASSERT_TRUE(term.waitForStatus("screen added to printer/page002\\.txt \\(written when the page ends\\)"));
  // Its time runs out by itself.
  EXPECT_TRUE(term.waitFor([&] { return term.lastRow().empty(); }, "the status to clear", 8000));
  EXPECT_TRUE(folder.exists("SHOT1"));
  EXPECT_TRUE(folder.exists("plot003.hpgl"));
  term.type("0");
  term.key("Enter");
}

// 80 x 25 has no row below the screen: the status goes into the title.
TEST(StatusRow, WindowTitleWhereThereIsNoRowToSpare) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder folder;
  folder.copySample("FIVE.DAT");
  Terminal term(folder, 25);
  ASSERT_TRUE(term.waitForText("Press ANY key"));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("manual"));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("File number"));
  term.key("C-p");
  EXPECT_TRUE(term.waitFor(
      [&] {
        return term.title() == "velmora: screen added to printer/page001.txt (written when the page ends)";
      },
      "the title"));
  EXPECT_EQ(term.screen().find("screen added"), std::string::npos)
      << "the screen shows only the PC's screen";
  term.type("0");
  term.key("Enter");
}

// 80 x 24 shows 24 of the screen's 25 rows: a message covers the last row
// (the first when the cursor is on the last) for its few seconds and the
// row comes back; under a graph the last row is the status row, where the
// keys' hint comes back after each message. The printed page and the
// screen-save file hold the PC's screen alone.
TEST(StatusRow, SeenAt80By24) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Folder folder;
  folder.copySample("FIVE.DAT");
  Terminal term(folder, 24);
  ASSERT_TRUE(term.waitForText("Press ANY key"));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("manual"));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("File number"));
  const std::string menu = term.screen();
  term.key("C-p");
  ASSERT_TRUE(term.waitForStatus("screen added to printer/page001\\.txt \\(written when the page ends\\)"));
  ASSERT_TRUE(term.waitFor([&] { return term.screen() == menu; }, "the menu's last row back", 8000));

  term.type("1");
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("AutoPrint option"));
  term.key("F2");
  ASSERT_TRUE(term.waitForText("Save file?"));
  term.key("F2");
  ASSERT_TRUE(term.waitForText("location parameter? xo="));
  term.key("Enter");
  ASSERT_TRUE(term.waitForText("Press ENTER key to continue"));
  // The cursor is on the last row: the message goes over the first.
  term.key("C-p");
  ASSERT_TRUE(term.waitFor(
      [&] {
        return term.screen().rfind("screen added to printer/page001.txt (written when the page ends)", 0) ==
               0;
      },
      "the message on the first row"));
  EXPECT_NE(term.lastRow().find("Press ENTER key to continue"), std::string::npos);
  term.key("Enter");

  ASSERT_TRUE(term.waitForStatus(kHint));
  struct Step {
    const char* key;
    const char* name;  // typed into the name popup
    std::string status;
  };
  const Step steps[] = {
      {"M-w", nullptr, plotWritten(1)},
      {"b", "SHOT1", "SHOT1 and SHOT1\\.png saved"},
      {"C-p", nullptr, "printer/page002\\.png written"},  // after the text page001
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    term.key(step.key);
    if (step.name != nullptr) {
      ASSERT_TRUE(term.waitForText("Bsave filename"));
      term.type(step.name);
      term.key("F2");
    }
    ASSERT_TRUE(term.waitForStatus(step.status));
  }
  // The last message goes by its time and the hint comes back.
  EXPECT_TRUE(term.waitForStatus(kHint));
  term.key("Escape");
  term.key("Escape");
  ASSERT_TRUE(term.waitForText("File number"));
  term.type("0");
  term.key("Enter");
  ASSERT_TRUE(term.waitFor([&] { return folder.exists("printer/page001.txt"); }, "the text page"));
  EXPECT_EQ(folder.read("printer/page001.txt").find("screen added"), std::string::npos);
  EXPECT_EQ(folder.read("SHOT1").find("written"), std::string::npos);
}

}  // namespace
}  // namespace velmora
