#include "batch/import_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "batch/batch_run.h"
#include "platform/file_system.h"
#include "platform/program_error.h"
#include "platform/stop_signals.h"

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

// ---- stop signals -------------------------------------------------------------

struct SignalCase {
  const char* name;
  int signal;
};
constexpr SignalCase kSignalCases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

// The exit status of a child process, -1 when it did not exit.
int waitChild(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stop signal that has come before the file would be replaced (here one
// the parent left pending and blocked) ends the import with the shell's
// status of the signal and leaves the old file as it was.
TEST(ImportCommand, ASignalBeforeTheWriteReplacesNothing) {
  for (const SignalCase c : kSignalCases) {
    SCOPED_TRACE(c.name);
    e2e::Folder folder;
    folder.write("parts.csv", "10,F\n20,S\n");
    folder.write("PARTS.DAT", "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, c.signal);
      sigprocmask(SIG_BLOCK, &set, nullptr);
      ::raise(c.signal);
      if (::chdir(folder.path().c_str()) != 0) ::_exit(100);
      const int out = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(101);
      ::execl(VELMORA_BINARY, VELMORA_BINARY, "import", "parts.csv", "--force",
              static_cast<char*>(nullptr));
      ::_exit(102);
    }
    EXPECT_EQ(waitChild(child), 128 + c.signal);
    EXPECT_EQ(folder.read("PARTS.DAT"), "old\r\n");
    EXPECT_EQ(folder.read(".stdout"), "");
  }
}

// The current folder, but a stop signal comes while the data file is being
// written, and the write may then fail as a full disk would.
class SignalDuringWrite : public PosixFileSystem {
 public:
  SignalDuringWrite(int signal, bool fails) : signal_(signal), fails_(fails) {}
  void writeFile(const std::string& name, std::string_view content, int32_t location) override {
    ::raise(signal_);
    if (fails_) throw ProgramError(err::kDiskFull, location, "No space left on device");
    PosixFileSystem::writeFile(name, content, location);
  }

 private:
  int signal_;
  bool fails_;
};

// A stop signal that comes during the write lets the file be replaced whole
// and the line that says so be written (or, when the write fails, the line
// that says nothing was), then ends the command with the shell's status of
// the signal. Run in a child: the signal stays noted in the process that
// took it.
TEST(ImportCommand, ASignalDuringTheWriteEndsTheCommandAfterItsReport) {
  struct Case {
    SignalCase signal;
    bool fails;
    const char* data;  // PARTS.DAT afterwards
    const char* out;
    const char* err;
  };
  const char* const kNew = "10       \r\n-20      \r\n";
  const char* const kWrote = "velmora import: wrote PARTS.DAT (2 values, 1 suspended)\n";
  const char* const kNotWritten = "velmora import: cannot write PARTS.DAT (error # 61); nothing written\n";
  const Case cases[] = {
      {kSignalCases[0], false, kNew, kWrote, ""},
      {kSignalCases[1], false, kNew, kWrote, ""},
      {kSignalCases[2], false, kNew, kWrote, ""},
      {kSignalCases[0], true, "old\r\n", "", kNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal.name) + (c.fails ? " failing" : ""));
    e2e::Folder folder;
    folder.write("parts.csv", "10,F\n20,S\n");
    folder.write("PARTS.DAT", "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(folder.path().c_str()) != 0) ::_exit(100);
      std::ostringstream out;
      std::ostringstream err;
      SignalDuringWrite files(c.signal.signal, c.fails);
      const int status = runImportCommand({"parts.csv", "--force"}, out, err, files);
      folder.write(".stdout", out.str());
      folder.write(".stderr", err.str());
      ::_exit(status);
    }
    EXPECT_EQ(waitChild(child), 128 + c.signal.signal);
    EXPECT_EQ(folder.read("PARTS.DAT"), c.data);
    EXPECT_EQ(folder.read(".stdout"), c.out);
    EXPECT_EQ(folder.read(".stderr"), c.err);
  }
}

// A stop signal raised while the guard is held is noted only when it goes;
// guards nest. In a child, for the noted signal stays.
TEST(StopSignalsHeld, DeliversASignalRaisedMeanwhileWhenItGoes) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    installStopSignalHandlers();
    {
      const StopSignalsHeld outer;
      {
        const StopSignalsHeld inner;
        ::raise(SIGTERM);
        if (pendingStopSignal() != 0) ::_exit(11);
      }
      if (pendingStopSignal() != 0) ::_exit(12);
    }
    if (pendingStopSignal() != SIGTERM) ::_exit(13);
    ::_exit(0);
  }
  EXPECT_EQ(waitChild(child), 0);
}

}  // namespace
}  // namespace velmora
