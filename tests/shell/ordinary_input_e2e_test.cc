// End-to-end runs of everyday input that used to end the session or lose a
// file: each case is a key script on a folder, a line the user must see, and
// the folder's files afterwards (every file not named there is unchanged).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace velmora {
namespace {

using e2e::Folder;
using e2e::runProgram;

// The files of a folder that the program can touch (not the run's own dot
// files), with their contents.
std::map<std::string, std::string> folderFiles(const Folder& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    const std::string name = std::filesystem::relative(entry.path(), folder.path()).string();
    if (name.front() == '.' || !entry.is_regular_file()) continue;
    out[name] = folder.read(name);
  }
  return out;
}

std::string valueLines(const std::vector<std::string>& values) {
  std::string out;
  for (std::string v : values) {
    v.resize(9, ' ');
    out += v + "\r\n";
  }
  return out;
}

const std::string kFive = valueLines({"10", "20", "30", "40", "50"});
constexpr const char* kToGraphs = "<Enter> <Enter> 1 <Enter> <F2> <F2> 0 <Enter> <Enter>\n";
constexpr const char* kLeave = "<Esc> <Esc> 0 <Enter>\n";

struct Case {
  const char* name;
  std::map<std::string, std::string> files;  // the folder before the run
  std::string script;
  bool readOnlyFolder;                         // a dropped-privilege run in a folder it cannot write
  const char* seen;                            // a line of some screen, or of the log ("--- bell")
  std::map<std::string, std::string> changed;  // new or changed files and their content
  int exitStatus;
  const char* notSeen = "error #";  // in no screen and nowhere in the log
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    // Graph screen, B or H with the name left empty: nothing written, the
    // graph goes on, and no plot file stays behind.
    {"BsaveWithoutAName",
     {{"FIVE.DAT", kFive}},
     std::string(kToGraphs) + "B <F2> " + kLeave,
     false,
     "--- bell\n",
     {},
     0},
    {"HplotWithoutAName",
     {{"FIVE.DAT", kFive}},
     std::string(kToGraphs) + "H <F2> " + kLeave,
     false,
     "--- bell\n",
     {},
     0},
    // New file with the name emptied: refused on the form, values kept,
    // saved under the name typed next.
    {"EmptySaveName",
     {},
     "<Enter> <Enter> <F2> <Tab> <C-End> <Tab> 10 <Tab> 20 <Tab> 30 <F2> RUN1 <F2> 0 <Enter> 0 <Enter>\n",
     false,
     " Type a file name to save under",
     {{"RUN1.DAT", valueLines({"10", "20", "30"})}},
     3},
    {"SaveNameWithABlank",
     {},
     "<Enter> <Enter> <F2> <Tab> A <Space> B <C-End> <Tab> 10 <Tab> 20 <F2> <C-End> AB <F2>\n",
     false,
     " A file name cannot hold blanks",
     {{"AB.DAT", valueLines({"10", "20"})}},
     3},
    {"SaveNameOfDots",
     {},
     "<Enter> <Enter> <F2> <Tab> .. <C-End> <Tab> 10 <Tab> 20 <F2>\n",
     false,
     " A file name cannot start with a dot",
     {},
     3},
    // 9E99 typed: the field refuses it; corrected, it is saved as typed.
    {"DataValueBeyondTheRange",
     {},
     "<Enter> <Enter> <F2> <Tab> RUN1 <C-End> <Tab> 10 <Tab> 9E99 <Tab> <End> <BS> <Tab> 30 <F2>\n",
     false,
     " 9E99 is out of range",
     {{"RUN1.DAT", valueLines({"10", "9E9", "30"})}},
     3},
    // A value that is not 0 but nearer 0 than a data file holds would read
    // as 0 and end the sample there: the field refuses it with the buzz and
    // the smallest value it takes, and the value corrected is saved.
    {"DataValueNearerZeroThanTheSingles",
     {},
     "<Enter> <Enter> <F2> <Tab> RUN1 <C-End> <Tab> 10 <Tab> 20 <Tab> 1e-50 <Tab> <End> <BS> <BS> 5 <Tab> 40 "
     "<F2>\n",
     false,
     " 1E-50 is out of range: the smallest a data file holds is 1.175494E-38",
     {{"RUN1.DAT", valueLines({"10", "20", "1E-5", "40"})}},
     3},
    {"DataValueBelowTheNormalSingles",
     {},
     "<Enter> <Enter> <F2> <Tab> RUN1 <C-End> <Tab> 10 <Tab> -1.1E-38 <Tab> <End> <BS> <BS> 37 <Tab> 30 <F2>\n",
     false,
     " -1.1E-38 is out of range: the smallest a data file holds is 1.175494E-38",
     {{"RUN1.DAT", valueLines({"10", "-1.1E-37", "30"})}},
     3},
    {"DataValueAtTheSmallestSingleIsTaken",
     {},
     "<Enter> <Enter> <F2> <Tab> RUN1 <C-End> <Tab> 10 <Tab> 1.2E-38 <Tab> 30 <F2>\n",
     false,
     "RUN1",
     {{"RUN1.DAT", valueLines({"10", "1.2E-38", "30"})}},
     3,
     "out of range"},
    // Seven values, the third one refused and corrected: all seven are
    // analysed (a tiny third value used to leave two).
    {"SevenValuesWithATinyOneCorrectedAreAllAnalysed",
     {},
     "<Enter> <Enter> <F2> <Tab> RUN1 <C-End> <Tab> 10 <Tab> 20 <Tab> 1e-50 <Tab> <End> <BS> <BS> <BS> <BS> <BS> "
     "30 <Tab> 40 <Tab> 50 <Tab> 60 <Tab> 70 <F2> <F2> <Enter>\n",
     false,
     "\n 7  observed data,  7  failed data,  0  suspended data - Weibull\n",
     {{"RUN1.DAT", valueLines({"10", "20", "30", "40", "50", "60", "70"})}},
     3},
    {"CensorValueBeyondTheRange",
     {{"FIVE.DAT", kFive}},
     "<Enter> <Enter> 1 <Enter> <Tab> <Tab> <Tab> <Tab> 9E99 <F2>\n",
     false,
     " 9E99 is out of range",
     {},
     3},
    // A stored value beyond the range is reported by the loader, on both paths.
    {"StoredValueBeyondTheRangeDirect",
     {{"BIG.DAT", valueLines({"10", "20", "9E99"})}},
     "<Enter> <Enter> 101 <Enter> <F2> <Enter> 0 <Enter>\n",
     false,
     " BIG.DAT line 3: 9E99 is out of range",
     {},
     0},
    {"StoredValueBeyondTheRangeForm",
     {{"BIG.DAT", valueLines({"10", "20", "9E99"})}},
     "<Enter> <Enter> 1 <Enter> <F2> <Enter> 0 <Enter>\n",
     false,
     " BIG.DAT line 3: 9E99 is out of range",
     {},
     0},
    // A new sample saved under the name of an existing file asks first.
    {"ReplaceAskedAndRefused",
     {{"FIVE.DAT", kFive}},
     "<Enter> <Enter> 99 <Enter> <F2> <Tab> FIVE <C-End> <Tab> 7 <F2> N SIX <C-End> <F2>\n",
     false,
     " FIVE.DAT exists. Replace it? (Y/N)",
     {{"SIX.DAT", valueLines({"7"})}},
     3},
    {"ReplaceAskedAndAccepted",
     {{"FIVE.DAT", kFive}},
     "<Enter> <Enter> 99 <Enter> <F2> <Tab> FIVE <C-End> <Tab> 7 <F2> Y\n",
     false,
     " FIVE.DAT exists. Replace it? (Y/N)",
     {{"FIVE.DAT", valueLines({"7"})}},
     3},
    // The menu counts the data files whose names it cannot show.
    {"NamesTheMenuCannotShow",
     {{"FIVE.DAT", kFive}, {"VERYLONGNAME.DAT", kFive}, {"A B.DAT", kFive}},
     "<Enter> <Enter> 0 <Enter>\n",
     false,
     " 2 data files have names the menu cannot show",
     {},
     0},
    {"OnlyANameTheMenuCannotShow",
     {{"VERYLONGNAME.DAT", kFive}},
     "<Enter> <Enter> 0 <Enter>\n",
     false,
     " 1 data file has a name the menu cannot show",
     {},
     0},
    // A folder the user cannot write: the graphs are still shown (the plot
    // file lives in a private folder), and the H copy that cannot be made
    // is reported over the graph, after which the session goes on.
    {"ReadOnlyFolderShowsTheGraphs",
     {{"FIVE.DAT", kFive}},
     std::string(kToGraphs) + kLeave,
     true,
     "graphics mode 9",
     {},
     0},
    // Without the report, Enter would ring the bell on the CDF plot.
    {"ReadOnlyFolderHplotCopy",
     {{"FIVE.DAT", kFive}},
     std::string(kToGraphs) + "H KEPT <F2> <Esc> <Enter> <Esc> 0 <Enter>\n",
     true,
     "graphics mode 9",
     {},
     0,
     "--- bell"},
};

bool canDropRoot() { return ::geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0; }

class OrdinaryInput : public ::testing::TestWithParam<Case> {};

TEST_P(OrdinaryInput, SessionGoesOnAndNoFileIsLost) {
  const Case& c = GetParam();
  if (c.readOnlyFolder && !canDropRoot()) GTEST_SKIP() << "needs root and setpriv to drop root rights";
  Folder folder;
  for (const auto& [name, content] : c.files) folder.write(name, content);
  if (c.readOnlyFolder) {
    // The run's own files must stay writable while the folder is not.
    for (const char* name : {".keys", ".log", ".stderr"}) {
      folder.write(name, "");
      std::filesystem::permissions(folder.path() / name, std::filesystem::perms(0666));
    }
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));
  }
  const std::map<std::string, std::string> before = folderFiles(folder);
  const auto run = runProgram(folder, c.script, "", c.readOnlyFolder);
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));

  EXPECT_EQ(run.exitStatus, c.exitStatus)
      << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
  EXPECT_NE(run.log.find(c.seen), std::string::npos) << c.seen;
  EXPECT_EQ(run.log.find("error #"), std::string::npos);
  EXPECT_EQ(run.log.find(c.notSeen), std::string::npos) << c.notSeen;
  std::map<std::string, std::string> expected = before;
  for (const auto& [name, content] : c.changed) expected[name] = content;
  EXPECT_EQ(folderFiles(folder), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrdinaryInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
