// The batch commands under faults of their input and output: results that
// cannot be written, arguments that are not plain files, files too large to
// hold, and text an editor or a spreadsheet wrote. Each case checks the exit
// status, the message and what the folder holds afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace velmora {
namespace {

struct FaultCase {
  const char* name;
  std::function<void(const e2e::Folder&)> setup;
  // After "velmora"; the redirections of standard output are part of it.
  const char* args;
  int exitStatus;
  const char* errPart;                  // in standard error
  std::vector<const char*> filesAfter;  // files the folder then holds (besides the setup's)
};

int run(const e2e::Folder& folder, const std::string& args) {
  const std::string command = "cd " + e2e::shellQuote(folder.path().string()) + " && timeout 20 " +
                              e2e::shellQuote(VELMORA_BINARY) + " " + args + " </dev/null 2>.stderr";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const FaultCase kCases[] = {
    {"AnalyzeToAFullDisk",
     [](const e2e::Folder& f) { f.copySample("BEARINGS.DAT"); },
     "analyze BEARINGS.DAT >/dev/full",
     1,
     "velmora analyze: cannot write the results: No space left on device",
     {}},
    {"AnalyzeToAClosedOutput",
     [](const e2e::Folder& f) { f.copySample("BEARINGS.DAT"); },
     "analyze BEARINGS.DAT --format=json >&-",
     1,
     "cannot write the results",
     {}},
    {"ImportToAFullDisk",
     [](const e2e::Folder& f) { f.write("parts.csv", "10,F\n20,S\n"); },
     "import parts.csv >/dev/full",
     1,
     "velmora import: cannot write the results to standard output",
     {"PARTS.DAT"}},
    // A FIFO nobody writes to would block the open: it is refused at once.
    {"AnalyzeAFifo",
     [](const e2e::Folder& f) { ::mkfifo((f.path() / "PIPE.DAT").c_str(), 0600); },
     "analyze PIPE.DAT >.stdout",
     1,
     "velmora analyze: cannot read PIPE.DAT: not a plain file",
     {}},
    {"ImportAFifo",
     [](const e2e::Folder& f) { ::mkfifo((f.path() / "pipe.csv").c_str(), 0600); },
     "import pipe.csv >.stdout",
     1,
     "velmora import: cannot read pipe.csv: not a plain file",
     {}},
    // A gigabyte of NUL bytes in one row: refused at its first 4096 bytes.
    {"ImportAHugeSparseFile",
     [](const e2e::Folder& f) {
       std::ofstream((f.path() / "huge.csv").string());
       std::filesystem::resize_file(f.path() / "huge.csv", 1ull << 30);
     },
     "import huge.csv >.stdout",
     1,
     "huge.csv row 1: the file is UTF-16 or not text",
     {}},
    {"AnalyzeAHugeCsvRow",
     [](const e2e::Folder& f) { f.write("long.csv", std::string(10000, '1') + ",F\n"); },
     "analyze long.csv >.stdout",
     1,
     "long.csv row 1: longer than 4096 characters",
     {}},
    {"ByteOrderMarkSkipped",
     [](const e2e::Folder& f) {
       f.write("BOM.DAT",
               "\xEF\xBB\xBF"
               "10\n20\n30\n");
     },
     "analyze BOM.DAT --dist=normal >.stdout",
     0,
     "",
     {}},
    // Not a header: a first row that is not words is data, and bad data.
    {"NanFirstRow",
     [](const e2e::Folder& f) { f.write("n.csv", "NaN,F\n10,F\n20,F\n"); },
     "analyze n.csv >.stdout",
     1,
     "n.csv row 1: \"NaN\" is not a number",
     {}},
    {"JunkFirstRow",
     [](const e2e::Folder& f) { f.write("j.csv", "\x01\x02,F\n10,F\n20,F\n"); },
     "analyze j.csv >.stdout",
     1,
     "j.csv row 1: \"??\" is not a number",
     {}},
    {"InfFirstRow",
     [](const e2e::Folder& f) { f.write("i.csv", "inf,F\n10,F\n20,F\n"); },
     "import i.csv >.stdout",
     1,
     "i.csv row 1: \"inf\" is not a number",
     {}},
    {"TabSeparated",
     [](const e2e::Folder& f) { f.write("t.csv", "10\tF\n"); },
     "import t.csv >.stdout",
     1,
     "t.csv row 1: fields separated by tabs: separate them by commas or semicolons; nothing written",
     {}},
    {"Utf16",
     [](const e2e::Folder& f) {
       f.write("u.csv", std::string("\xFF\xFE"
                                    "1\0,\0F\0",
                                    8));
     },
     "import u.csv >.stdout",
     1,
     "u.csv row 1: the file is UTF-16 or not text: save it as UTF-8 or plain text",
     {}},
    {"BelowTheSmallestSingle",
     [](const e2e::Folder& f) { f.write("s.csv", "1e-50,F\n"); },
     "import s.csv >.stdout",
     1,
     "s.csv row 1: the value \"1e-50\" is below the smallest number the program holds (1.4E-45)",
     {}},
};

class BatchFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(BatchFaults, FailAsFailuresAndLeaveTheFolderAsExpected) {
  const FaultCase& c = GetParam();
  e2e::Folder folder;
  c.setup(folder);
  std::vector<std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    before.push_back(entry.path().filename().string());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run(folder, c.args), c.exitStatus);
  // Never a hang: well inside the timeout even on a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  const std::string err = folder.read(".stderr");
  if (*c.errPart) {
    EXPECT_NE(err.find(c.errPart), std::string::npos) << err;
  } else {
    EXPECT_EQ(err, "");
  }
  std::vector<std::string> added;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name != ".stderr" && name != ".stdout" &&
        std::find(before.begin(), before.end(), name) == before.end())
      added.push_back(name);
  }
  std::vector<std::string> expected(c.filesAfter.begin(), c.filesAfter.end());
  std::sort(added.begin(), added.end());
  EXPECT_EQ(added, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchFaults, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

// One value is "1 value".
TEST(ImportCommand, CountsOneValueInTheSingular) {
  e2e::Folder folder;
  folder.write("one.csv", "10,F\n");
  EXPECT_EQ(run(folder, "import one.csv >.stdout"), 0);
  EXPECT_EQ(folder.read(".stdout"), "velmora import: wrote ONE.DAT (1 value, 0 suspended)\n");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A stop signal ends the run between whole records, with the signal's status.
TEST(AnalyzeCommand, StopSignalEndsBetweenWholeRecords) {
  e2e::Folder folder;
  folder.copySample("BEARINGS.DAT");
  const std::string sample = folder.read("BEARINGS.DAT");
  for (int i = 0; i < 3000; ++i) folder.write("B" + std::to_string(i) + ".DAT", sample);
  const std::string command = "cd " + e2e::shellQuote(folder.path().string()) + " && (" +
                              e2e::shellQuote(VELMORA_BINARY) +
                              " analyze B*.DAT --dist=all --format=json --jobs=1 >out.jsonl 2>/dev/null & "
                              "pid=$!; sleep 0.1; kill -TERM $pid; wait $pid; echo $? >status)";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(folder.read("status"), "143\n");
  const std::string out = folder.read("out.jsonl");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  size_t records = 0;
  for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1, ++records) {
    const std::string line = out.substr(at, out.find('\n', at) - at);
    EXPECT_TRUE(line.starts_with("{\"file\":") && line.ends_with("\"error\":null}")) << line.substr(0, 60);
  }
  EXPECT_LT(records, 9000u);
}

}  // namespace
}  // namespace velmora
