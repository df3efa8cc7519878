#include "shell/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace velmora {
namespace {

using Words = std::vector<std::string>;

// Words as a POSIX shell splits them (checked against Python's shlex.split).
struct SplitCase {
  const char* name;
  const char* command;
  std::optional<Words> words;
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitCommand : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommand, AsAShellSplitsIt) {
  EXPECT_EQ(splitCommandWords(GetParam().command), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SplitCommand,
    ::testing::Values(
        SplitCase{"Plain", "lpr -P office", Words{"lpr", "-P", "office"}},
        SplitCase{"ExtraBlanks", " \tlpr   -P  office  ", Words{"lpr", "-P", "office"}},
        SplitCase{"SingleQuotes", "lpr -P 'office 2'", Words{"lpr", "-P", "office 2"}},
        SplitCase{"DoubleQuotes", "lpr -o \"media=A4 paper\"", Words{"lpr", "-o", "media=A4 paper"}},
        SplitCase{"EscapedQuoteInDoubleQuotes", "lpr \"a\\\"b\"", Words{"lpr", "a\"b"}},
        SplitCase{"BackslashKeepsOtherCharactersInDoubleQuotes", "x \"\\n\"", Words{"x", "\\n"}},
        SplitCase{"EscapedBlank", "lpr a\\ b", Words{"lpr", "a b"}},
        SplitCase{"EmptyQuotesAreAWord", "lp -d ''", Words{"lp", "-d", ""}},
        SplitCase{"QuotesJoinAWord", "a\"b\"c'd'", Words{"abcd"}},
        SplitCase{"NothingExpanded", "sh -c \"cp \\\"$0\\\" x\" ~ *",
                  Words{"sh", "-c", "cp \"$0\" x", "~", "*"}},
        SplitCase{"Empty", "   ", Words{}}, SplitCase{"OpenSingleQuote", "lpr -P 'office", std::nullopt},
        SplitCase{"OpenDoubleQuote", "lpr \"office", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, CommandNamesOnlyInFirstPlace) {
  CommandLine first;
  EXPECT_EQ(parseCommandLine({"analyze", "--dist=W"}, first), std::nullopt) << "options are the command's";
  EXPECT_EQ(first.command, "analyze");
  EXPECT_EQ(first.commandArgs, Words{"--dist=W"});
  CommandLine later;
  EXPECT_NE(parseCommandLine({"--adapter=cga", "import"}, later), std::nullopt);
  EXPECT_TRUE(isCommandName("import"));
  EXPECT_FALSE(isCommandName("Analyze"));
}

TEST(CommandLine, UsageNamesEachCommandOnALineOfItsOwn) {
  const std::string usage = usageText();
  for (const char* name : {"analyze", "import", "plan"}) {
    EXPECT_TRUE(isCommandName(name));
    const size_t begin = usage.find(std::string("\n  ") + name + " ");
    ASSERT_NE(begin, std::string::npos) << name << " in\n" << usage;
    // The command's line, within 80 columns, says what it does.
    const size_t end = usage.find('\n', begin + 1);
    const std::string line = usage.substr(begin + 1, end - begin - 1);
    EXPECT_LE(line.size(), 80u) << line;
    // The column of the options' descriptions holds it.
    ASSERT_GT(line.size(), 24u) << line;
    EXPECT_EQ(line.substr(22, 2), "  ") << line;
    EXPECT_NE(line[24], ' ') << line;
  }
}

TEST(CommandLine, ColourWordsMakeTheColourText) {
  CommandLine out;
  ASSERT_EQ(parseCommandLine({"--gfx=symbols", "(00,07,", "02,04,05,03)"}, out), std::nullopt);
  EXPECT_EQ(out.text, "(00,07, 02,04,05,03)");
  EXPECT_EQ(out.gfx, GfxMode::Symbols);
}

TEST(CommandLine, PrintCommandIsSplit) {
  CommandLine out;
  ASSERT_EQ(parseCommandLine({"--print-command=lpr -P 'office 2'"}, out), std::nullopt);
  EXPECT_EQ(out.printCommand, (Words{"lpr", "-P", "office 2"}));
}

// ---- the program's answer to its command line -------------------------------

struct Answer {
  int exitStatus = -1;
  std::string output;  // standard output and standard error
};

// Runs the program in folder with the arguments (a shell word list); with
// headless, on an empty key script, so that a command line that passes ends
// at the first screen with status 3.
Answer runWith(const e2e::Folder& folder, const std::string& args, bool headless) {
  folder.write(".keys", "");
  std::string command = "cd " + e2e::shellQuote(folder.path().string()) + " && " +
                        e2e::shellQuote(VELMORA_BINARY) + " " + args;
  if (headless) command += " --headless --keys=.keys --screen-log=.log";
  command += " </dev/null >.out 2>&1";
  const int status = std::system(command.c_str());
  return Answer{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.read(".out")};
}

struct ArgumentCase {
  const char* name;
  std::string args;  // as typed in a shell; @DIR@ is the test folder
  bool headless;
  int exitStatus;
  std::string message;  // a part of the output
  friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, ExitStatusAndMessage) {
  const ArgumentCase& c = GetParam();
  e2e::Folder folder;
  ::mkdir((folder.path() / "sub").c_str(), 0755);
  std::string args = c.args;
  for (size_t at; (at = args.find("@DIR@")) != std::string::npos;)
    args.replace(at, 5, folder.path().string());
  const Answer answer = runWith(folder, args, c.headless);
  EXPECT_EQ(answer.exitStatus, c.exitStatus) << answer.output;
  EXPECT_NE(answer.output.find(c.message), std::string::npos) << answer.output;
  // Refused before anything happens: no file is made, whatever the option named.
  if (c.exitStatus == 2) {
    EXPECT_FALSE(folder.exists(".log"));
    EXPECT_FALSE(folder.exists("plot.hpgl"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(
        ArgumentCase{"ShortHelp", "-h", false, 0, "man ./velmora.1"},
        ArgumentCase{"HelpListsGraphKeys", "--help", false, 0, "Alt-W/Alt-T/Alt-B"},
        ArgumentCase{"DataFileName", "foo.dat", true, 2, "unexpected argument 'foo.dat'"},
        ArgumentCase{"StrayWordGetsUsage", "foo.dat", true, 2, "Usage: velmora"},
        ArgumentCase{"UnknownShortOption", "-x", true, 2, "unknown option '-x'"},
        ArgumentCase{"UnknownLongOption", "--colour=1", true, 2, "unknown option '--colour=1'"},
        ArgumentCase{"UnknownGfx", "--gfx=ascii", true, 2, "unknown --gfx value 'ascii'"},
        ArgumentCase{"HeadlessWithoutKeys", "--headless", false, 2, "--headless needs --keys=FILE"},
        ArgumentCase{"ColourSet", "'(00,07,02,04,05,03)'", true, 3, ""},
        ArgumentCase{"ColourSetOfTheWrongShapeIsIgnored", "'(1,15,10,12,14,11)'", true, 3, ""},
        ArgumentCase{"PrintCommandOnPath", "'--print-command=true -x'", true, 3, ""},
        ArgumentCase{"PrintCommandMissing", "'--print-command=velmora-no-such-lpr -P office'", true, 2,
                     "--print-command: 'velmora-no-such-lpr' is not found on PATH"},
        ArgumentCase{"PrintCommandPathNotExecutable", "--print-command=@DIR@/sub", true, 2,
                     "is not an executable program"},
        ArgumentCase{"PrintCommandOpenQuote", "\"--print-command=lpr -P 'office\"", true, 2,
                     "a quote is not closed"},
        ArgumentCase{"Com1NewFileInAFolder", "--com1=plot.hpgl", true, 3, ""},
        ArgumentCase{"Com1Device", "--com1=/dev/null", true, 3, ""},
        ArgumentCase{"Com1FolderMissing", "--com1=/nonexistent/x", true, 2,
                     "--com1: the folder /nonexistent does not exist"},
        ArgumentCase{"Com1IsAFolder", "--com1=sub", true, 2, "--com1: sub is a folder"},
        ArgumentCase{"Com1NoSuchDevice", "--com1=/dev/velmora-no-such-tty", true, 2,
                     "--com1: there is no device /dev/velmora-no-such-tty"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pseudo-terminal whose slave is still locked: the device is there but
// cannot be opened, as a serial line held by another program.
TEST(Arguments, Com1DeviceThatCannotBeOpened) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  const std::string slave = ptsname(master);
  e2e::Folder folder;
  const Answer answer = runWith(folder, "--com1=" + slave, true);
  ::close(master);
  EXPECT_EQ(answer.exitStatus, 2);
  EXPECT_NE(answer.output.find("--com1: cannot open " + slave + ": "), std::string::npos) << answer.output;
}

}  // namespace
}  // namespace velmora
