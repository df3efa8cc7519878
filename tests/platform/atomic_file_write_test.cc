#include "platform/atomic_file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/error_report.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "velmora_atomic_XXXXXX").string();
    dir_ = ::mkdtemp(templ.data());
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms(0755));
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Everything in the folder: a failed or finished write leaves no temporary file.
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

TEST_F(AtomicWrite, NewFileGetsTheUmaskModeAndAReplacedOneKeepsItsMode) {
  const mode_t mask = ::umask(022);
  EXPECT_EQ(writeFileAtomically(path("new"), "abc"), 0);
  EXPECT_EQ(read("new"), "abc");
  EXPECT_EQ(fs::status(dir_ / "new").permissions(), fs::perms(0644));
  fs::permissions(dir_ / "new", fs::perms(0600));
  EXPECT_EQ(writeFileAtomically(path("new"), "de", {ExistingFile::kReplace, true}), 0);
  EXPECT_EQ(read("new"), "de");
  EXPECT_EQ(fs::status(dir_ / "new").permissions(), fs::perms(0600));
  ::umask(mask);
  EXPECT_EQ(entries(), 1u);
}

// A link at the name is replaced as a name: nothing is written where it
// leads, dangling or not.
TEST_F(AtomicWrite, ALinkAtTheNameIsReplacedNotFollowed) {
  std::ofstream(dir_ / "target") << "kept";
  fs::create_symlink(dir_ / "target", dir_ / "link");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  EXPECT_EQ(writeFileAtomically(path("link"), "new"), 0);
  EXPECT_EQ(writeFileAtomically(path("dangling"), "new"), 0);
  EXPECT_EQ(read("target"), "kept");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  for (const char* name : {"link", "dangling"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / name))) << name;
    EXPECT_EQ(read(name), "new");
  }
}

// Failures: 0 or the errno, and nothing left behind, the old file intact.
TEST_F(AtomicWrite, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  std::ofstream(dir_ / "old") << "old";
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* name;
    ExistingFile existing;
    int error;
  };
  const Case cases[] = {
      {"old", ExistingFile::kKeep, EEXIST},
      {"folder", ExistingFile::kReplace, EISDIR},
      {"missing/x", ExistingFile::kReplace, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(writeFileAtomically(path(c.name), "new", {c.existing, false}), c.error);
  }
  EXPECT_EQ(read("old"), "old");
  EXPECT_EQ(entries(), 2u);
}

// The raising form: the error code of the errno, the location and the
// system's words.
TEST_F(AtomicWrite, TheRaisingFormCarriesCodeLocationAndReason) {
  try {
    writeFileAtomicallyOrRaise(path("missing/x"), "x", 42);
    FAIL() << "no error";
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.code(), err::kFileNotFound);
    EXPECT_EQ(error.location(), 42);
    EXPECT_EQ(error.reason(), "No such file or directory");
    EXPECT_EQ(errorReportWithReason(error), "error # 53  at line # 42 (No such file or directory)");
  }
}

}  // namespace
}  // namespace velmora
