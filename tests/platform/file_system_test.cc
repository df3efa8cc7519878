#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/program_error.h"

namespace velmora {
namespace {

class PosixFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("velmora_fs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    ::chmod(dir_.c_str(), 0755);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, old_;
  PosixFileSystem fs_;
};

int16_t codeOf(auto&& action) {
  try {
    action();
  } catch (const ProgramError& e) {
    return e.code();
  }
  return 0;
}

TEST_F(PosixFiles, WriteReadListRemove) {
  fs_.writeFile("RUN1.DAT", "10       \r\n", 2000);
  fs_.writeFile("RUN1.DAT", "20       \r\n", 2000);
  EXPECT_EQ(fs_.readFile("RUN1.DAT", 2000), "20       \r\n");
  EXPECT_EQ(fs_.listFiles(1010), std::vector<std::string>{"RUN1.DAT"});  // no temporary left
  fs_.removeFile("RUN1.DAT", 2000);
  EXPECT_FALSE(fs_.exists("RUN1.DAT"));
  EXPECT_EQ(codeOf([&] { fs_.readFile("RUN1.DAT", 7); }), 53);
  EXPECT_EQ(codeOf([&] { fs_.writeFile("../x", "", 7); }), 64);
}

TEST_F(PosixFiles, AFailedWriteKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  fs_.writeFile("KEEP.DAT", "old", 1);
  ::chmod(dir_.c_str(), 0555);
  EXPECT_EQ(codeOf([&] { fs_.writeFile("KEEP.DAT", "new", 1); }), 70);
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(fs_.readFile("KEEP.DAT", 1), "old");
}

// A replaced file keeps its own mode; one its owner may not write (0444) is
// refused with "Permission denied" and left as it was (root may write it).
TEST_F(PosixFiles, AReplacedFileKeepsItsModeAndAReadOnlyOneIsRefused) {
  fs_.writeFile("OWN.DAT", "old", 1);
  ::chmod("OWN.DAT", 0640);
  fs_.writeFile("OWN.DAT", "new", 1);
  EXPECT_EQ(fs_.readFile("OWN.DAT", 1), "new");
  struct stat info {};
  ASSERT_EQ(::stat("OWN.DAT", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
  ::chmod("OWN.DAT", 0444);
  EXPECT_EQ(codeOf([&] { fs_.writeFile("OWN.DAT", "newer", 1); }), 70);
  EXPECT_EQ(fs_.readFile("OWN.DAT", 1), "new");
}

// The private folder: made at the first call for this user alone, taken by
// every operation, and gone with the object; other paths stay refused.
TEST_F(PosixFiles, PrivateFolderForFilesTheCurrentFolderCannotTake) {
  std::string folder;
  {
    PosixFileSystem files;
    const std::string name = files.privateName("erase-me.plt");
    ASSERT_FALSE(name.empty());
    folder = std::filesystem::path(name).parent_path().string();
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(files.privateName("other"), folder + "/other");
    files.writeFile(name, "plot", 5700);
    EXPECT_EQ(files.readFile(name, 5400), "plot");
    EXPECT_EQ(codeOf([&] { files.writeFile(folder + "/../x", "", 7); }), 64);
    EXPECT_EQ(codeOf([&] { files.writeFile("/tmp/x", "", 7); }), 64);
    EXPECT_EQ(files.privateName("a/b"), "");
    files.removeFile(name, 5600);
    files.writeFile(folder + "/left", "", 7);
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(fs_.listFiles(1010).empty());  // nothing in the current folder
}

TEST(ErrnoCodes, OnePlaceForTheMapping) {
  struct Case {
    int errnoValue;
    int16_t code;
  };
  const Case cases[] = {{ENOENT, 53}, {ENOSPC, 61},       {EACCES, 70}, {EPERM, 70},  {EROFS, 70},
                        {EIO, 57},    {ENAMETOOLONG, 64}, {EINVAL, 64}, {ENOTDIR, 76}};
  for (const Case& c : cases) EXPECT_EQ(errorCodeFromErrno(c.errnoValue), c.code) << c.errnoValue;
}

}  // namespace
}  // namespace velmora
