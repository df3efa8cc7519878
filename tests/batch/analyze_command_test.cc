// `velmora analyze` over several files: bad files among good ones, CSV data,
// the file size limit, the command line, and the same output on any number
// of jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::CommandRun;
using batch_test::runVelmora;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A bad file prints its error on standard error and in its record; the
// files around it are analysed all the same, in argument order.
TEST(AnalyzeCommand, BadFilesAmongGoodOnes) {
  e2e::Folder folder;
  folder.copySample("FIVE.DAT");
  folder.copySample("MIXED.DAT");
  folder.write("BAD.DAT", "10\r\n2O\r\n30\r\n");
  folder.write("ONE.DAT", "10\r\n-20\r\n");
  std::filesystem::create_directory(folder.path() / "SUB.DAT");
  CommandRun run =
      runVelmora(folder, "analyze FIVE.DAT BAD.DAT MISSING.DAT SUB.DAT ONE.DAT MIXED.DAT --dist=normal");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "velmora analyze: BAD.DAT: line 2: \"2O\" is not a number\n"
            "velmora analyze: cannot read MISSING.DAT: No such file or directory\n"
            "velmora analyze: cannot read SUB.DAT: not a plain file\n"
            "velmora analyze: ONE.DAT (Normal): Only one failure: the fit needs at least two failures.\n");
  const size_t five = run.out.find("==> FIVE.DAT <==\n 5  observed data");
  const size_t bad = run.out.find("==> BAD.DAT <==\nBAD.DAT: line 2");
  const size_t one =
      run.out.find("==> ONE.DAT <==\n 2  observed data,  1  failed data,  1  suspended data - Normal");
  const size_t mixed = run.out.find("==> MIXED.DAT <==\n 7  observed data");
  EXPECT_TRUE(five < bad && bad < one && one < mixed && mixed != std::string::npos) << run.out;

  run = runVelmora(folder, "analyze FIVE.DAT BAD.DAT --format=json --dist=all");
  EXPECT_EQ(run.exitStatus, 1);
  // Each of the table's eight families for each file.
  EXPECT_EQ(count(run.out, "\n"), 16u);
  EXPECT_EQ(count(run.out, "\"error\":null}"), 8u);
  EXPECT_EQ(count(run.out, "\"file\":\"BAD.DAT\""), 8u);
  EXPECT_EQ(count(run.out, "\"error\":\"BAD.DAT: line 2: \\\"2O\\\" is not a number\"}"), 8u);

  run = runVelmora(folder, "analyze FIVE.DAT ONE.DAT --format=csv");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(count(run.out, "\n"), 3u);  // the header and a row for each
  EXPECT_NE(run.out.find(",Only one failure: the fit needs at least two failures.\n"), std::string::npos);
}

// Numbers that a comma joins are two values, as the file format has it:
// the results are those of the values one a line, and standard error says
// so once for each file that holds such numbers.
TEST(AnalyzeCommand, DecimalCommasWarnOncePerFile) {
  e2e::Folder folder;
  folder.write("COMMA.DAT", "17,88\r\n28,92\r\n41,52\r\n");
  folder.write("SPLIT.DAT", "17\r\n88\r\n28\r\n92\r\n41\r\n52\r\n");
  folder.copySample("FIVE.DAT");
  const std::string warning =
      "velmora analyze: COMMA.DAT: line 1: \"17,88\" reads as two values, 17 and 88 (the comma separates "
      "values; write decimals with a point)\n";
  const CommandRun comma = runVelmora(folder, "analyze COMMA.DAT --dist=normal");
  EXPECT_EQ(comma.exitStatus, 0);
  EXPECT_EQ(comma.err, warning);
  const CommandRun split = runVelmora(folder, "analyze SPLIT.DAT --dist=normal");
  EXPECT_EQ(split.exitStatus, 0);
  EXPECT_EQ(split.err, "");
  EXPECT_EQ(comma.out, split.out);

  const CommandRun both = runVelmora(folder, "analyze FIVE.DAT COMMA.DAT SPLIT.DAT --format=json");
  EXPECT_EQ(both.exitStatus, 0);
  EXPECT_EQ(both.err, warning);
}

// A CSV file gives the results of the data file that import writes of it.
TEST(AnalyzeCommand, CsvRowsAsTheirDataFile) {
  e2e::Folder folder;
  folder.write("mixed.csv", "value;state;count\n7;F\n3;S\n9;S\n4;F\n4;S\n12;F\n10,0;F\n");
  const CommandRun csv = runVelmora(folder, "analyze mixed.csv --dist=all --xo=search");
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  folder.copySample("MIXED.DAT");
  const CommandRun dat = runVelmora(folder, "analyze MIXED.DAT --dist=all --xo=search");
  EXPECT_EQ(csv.out, dat.out);

  folder.write("bad.csv", "value,state\n7,F\n3,maybe\n");
  const CommandRun bad = runVelmora(folder, "analyze bad.csv MIXED.DAT --format=json");
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_EQ(bad.err,
            "velmora analyze: bad.csv row 3: the state \"maybe\" is not F or S (failed/suspended, 1/0)\n");
  EXPECT_EQ(count(bad.out, "\"error\":null"), 1u);
}

// A file over the limit is refused, not cut.
TEST(AnalyzeCommand, RefusesFilesOverTheLimit) {
  e2e::Folder folder;
  std::string values;
  for (int i = 1; i <= 8000; ++i) values += std::to_string(i % 97 + 1) + (i % 10 ? "," : "\r\n");
  folder.write("BIG.DAT", values + "5\r\n");
  CommandRun run = runVelmora(folder, "analyze BIG.DAT");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "velmora analyze: BIG.DAT holds more than 8000 values, the most a file may hold\n");
  // 8000 values are read.
  folder.write("BIG.DAT", values);
  run = runVelmora(folder, "analyze BIG.DAT");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.rfind(" 8000  observed data", 0), 0u);
  // Blank lines over several read pieces hold no item; one value after them does.
  const std::string blanks(200000, '\n');
  folder.write("BIG.DAT", values + blanks);
  EXPECT_EQ(runVelmora(folder, "analyze BIG.DAT").exitStatus, 0);
  folder.write("BIG.DAT", values + blanks + "  7");
  EXPECT_EQ(runVelmora(folder, "analyze BIG.DAT").exitStatus, 1);
  // An empty item between two commas is an item too.
  folder.write("BIG.DAT", values + ",");
  EXPECT_EQ(runVelmora(folder, "analyze BIG.DAT").exitStatus, 1);
}

TEST(AnalyzeCommand, RefusesBadCommandLines) {
  e2e::Folder folder;
  folder.copySample("FIVE.DAT");
  const char* cases[] = {
      "analyze",
      "analyze FIVE.DAT --dist=beta",
      "analyze FIVE.DAT --confidence=49",
      "analyze FIVE.DAT --confidence=100",
      "analyze FIVE.DAT --percentile=0",
      "analyze FIVE.DAT --extra=3",
      "analyze FIVE.DAT --censor-value=40",
      "analyze FIVE.DAT --extra=3 --censor-value=-40",
      "analyze FIVE.DAT --right-censor=1234567890",
      "analyze FIVE.DAT --right-censor-pct=5",
      "analyze FIVE.DAT --xo=abc",
      "analyze FIVE.DAT --format=xml",
      "analyze FIVE.DAT --jobs=0",
      "analyze FIVE.DAT --plots=",
      "analyze FIVE.DAT --pre-ranked=yes",
      "analyze FIVE.DAT --colour",
  };
  for (const char* args : cases) {
    const CommandRun run = runVelmora(folder, args);
    EXPECT_EQ(run.exitStatus, 2) << args;
    EXPECT_EQ(run.err.rfind("velmora analyze: ", 0), 0u) << args;
    EXPECT_TRUE(run.out.empty()) << args;
  }
  const CommandRun help = runVelmora(folder, "analyze --help");
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.out.rfind("Usage: velmora analyze FILE... [OPTIONS]", 0), 0u);
  // A word that is no command name still starts the interactive program,
  // which takes its own options.
  EXPECT_EQ(runVelmora(folder, "--version").out, "velmora " VELMORA_VERSION "\n");
}

// Files spread over several jobs give the same output, byte for byte, as
// one job, in every format.
TEST(AnalyzeCommand, JobsGiveTheOutputOfOneJob) {
  e2e::Folder folder;
  std::string files;
  for (const char* sample : {"BEARINGS.DAT", "CENSORED.DAT", "FIVE.DAT", "MIXED.DAT", "STRENGTH.DAT"})
    folder.copySample(sample);
  // Samples of different sizes, so that jobs finish out of order.
  for (int f = 0; f < 40; ++f) {
    std::string values;
    const int n = 5 + (f * 37) % 400;
    for (int i = 1; i <= n; ++i)
      values += std::to_string(((i * 7919 + f * 31) % 1000) / 10.0 + 1) + (i % 5 ? "\r\n" : "-\r\n");
    const std::string name = "S" + std::to_string(f) + ".DAT";
    folder.write(name, values);
    files += name + (f % 8 == 0 ? " BEARINGS.DAT STRENGTH.DAT " : " ");
  }
  files += "CENSORED.DAT FIVE.DAT MIXED.DAT BAD.DAT";
  for (const char* format : {"text", "json", "csv"}) {
    const std::string args = "analyze " + files + " --dist=all --xo=search --format=" + format;
    const CommandRun one = runVelmora(folder, args + " --jobs=1");
    const CommandRun many = runVelmora(folder, args + " --jobs=8");
    EXPECT_EQ(one.exitStatus, 1) << format;  // BAD.DAT does not exist
    EXPECT_EQ(many.exitStatus, one.exitStatus) << format;
    EXPECT_EQ(many.out, one.out) << format;
    EXPECT_EQ(many.err, one.err) << format;
    EXPECT_GT(one.out.size(), 10000u) << format;
  }
}

}  // namespace
}  // namespace velmora
