#include <gtest/gtest.h>

#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

// The data entry form's layout: each value left-aligned in 9 characters,
// CR LF, suspended units negative, a row of count k written k times.
TEST(ImportCommand, WritesTheDataFileAsTheFormDoes) {
  e2e::Folder folder;
  folder.write("bearing test.csv", "value;state;count\n17,88;F\n28.92;S;2\n-x;F\n");
  // The bad last row refuses the whole file.
  auto run = runVelmora(folder, "import 'bearing test.csv' PARTS");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("bearing test.csv row 4: \"-x\" is not a number; nothing written"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(folder.exists("PARTS.DAT"));

  folder.write("bearing test.csv", "value;state;count\n17,88;F\n28.92;S;2\n1.5E2;failed\n");
  run = runVelmora(folder, "import 'bearing test.csv' PARTS");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(folder.read("PARTS.DAT"), "17.88    \r\n-28.92   \r\n-28.92   \r\n1.5E2    \r\n");
  EXPECT_EQ(run.out, "velmora import: wrote PARTS.DAT (4 values, 2 suspended)\n");
}

TEST(ImportCommand, KeepsAnExistingFileUnlessForced) {
  e2e::Folder folder;
  folder.write("parts.csv", "10,F\n20,S\n");
  folder.write("Parts.dat", "old\r\n");
  auto run = runVelmora(folder, "import parts.csv");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "velmora import: Parts.dat exists; --force overwrites it\n");
  EXPECT_EQ(folder.read("Parts.dat"), "old\r\n");
  run = runVelmora(folder, "import --force parts.csv");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Overwritten under its own name: the menu keeps listing one file.
  EXPECT_EQ(folder.read("Parts.dat"), "10       \r\n-20      \r\n");
  EXPECT_FALSE(folder.exists("PARTS.DAT"));
}

TEST(ImportCommand, ValuesBeyondTheFormAreKeptAndNoted) {
  e2e::Folder folder;
  // 123.456789 needs more than the field: the shortest text of its single,
  // 123.45679, and its sign make ten characters.
  folder.write("long.csv", "123.456789,S\n0.000012345678,F\n");
  const auto run = runVelmora(folder, "import long.csv");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(folder.read("LONG.DAT"), "-123.45679\r\n1.2345678e-05\r\n");
  EXPECT_NE(run.out.find("menu number plus 100"), std::string::npos);
}

TEST(ImportCommand, RefusesBadCommandLines) {
  e2e::Folder folder;
  folder.write("a.csv", "1,F\n");
  folder.write("toolongname.csv", "1,F\n");
  const char* cases[] = {"import",
                         "import a.dat",
                         "import a.csv NINECHARS",
                         "import a.csv 'A B'",
                         "import toolongname.csv",
                         "import a.csv B C",
                         "import --frce a.csv"};
  for (const char* args : cases) {
    const auto run = runVelmora(folder, args);
    EXPECT_EQ(run.exitStatus, 2) << args;
    EXPECT_FALSE(run.err.empty()) << args;
  }
  const auto help = runVelmora(folder, "import --help");
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.out.rfind("Usage: velmora import FILE.csv [NAME] [--force]", 0), 0u);
}

}  // namespace
}  // namespace velmora
