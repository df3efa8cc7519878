#include "platform/exclusive_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(ExclusiveFile, WritesANewFileWholeWithTheUmasksPermissions) {
  e2e::Folder folder;
  const std::string path = (folder.path() / "page.svg").string();
  const std::string bytes(100000, 'x');
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(writeFileWhole(path, bytes, ExistingFile::kKeep), std::nullopt);
  EXPECT_EQ(folder.read("page.svg"), bytes);
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"page.svg"});
  struct stat info;
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// Whatever has the name already, with Refuse it stays as it was: a file, a
// read-only one, a link (and the file it points to), a dangling link, a
// folder. No temporary is left behind.
TEST(ExclusiveFile, RefusesEveryKindOfNameAlreadyTaken) {
  struct Case {
    const char* name;
    void (*plant)(const e2e::Folder&);
  };
  const Case cases[] = {
      {"file", [](const e2e::Folder& f) { f.write("out.png", "old"); }},
      {"read-only file",
       [](const e2e::Folder& f) {
         f.write("out.png", "old");
         fs::permissions(f.path() / "out.png", fs::perms::owner_read);
       }},
      {"link to a file",
       [](const e2e::Folder& f) {
         f.write("victim", "old");
         fs::create_symlink(f.path() / "victim", f.path() / "out.png");
       }},
      {"dangling link",
       [](const e2e::Folder& f) { fs::create_symlink(f.path() / "victim", f.path() / "out.png"); }},
      {"folder", [](const e2e::Folder& f) { fs::create_directory(f.path() / "out.png"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Folder folder;
    c.plant(folder);
    const std::set<std::string> before = namesIn(folder.path());
    const std::string path = (folder.path() / "out.png").string();
    EXPECT_TRUE(nameTaken(path));
    EXPECT_EQ(writeFileWhole(path, "new", ExistingFile::kKeep), path + " exists");
    EXPECT_EQ(namesIn(folder.path()), before);
    if (folder.exists("victim")) {
      EXPECT_EQ(folder.read("victim"), "old");
    }
    if (fs::is_regular_file(fs::symlink_status(path))) {
      EXPECT_EQ(folder.read("out.png"), "old");
    }
  }
}

// Replace takes over the name itself: a read-only file is replaced, a link
// is replaced by the new file and the file it pointed to is untouched.
TEST(ExclusiveFile, ReplaceTakesOverTheNameNotWhatALinkPointsTo) {
  e2e::Folder folder;
  folder.write("ro.png", "old");
  fs::permissions(folder.path() / "ro.png", fs::perms::owner_read);
  folder.write("victim", "old");
  fs::create_symlink(folder.path() / "victim", folder.path() / "link.png");
  for (const char* name : {"ro.png", "link.png"}) {
    SCOPED_TRACE(name);
    const std::string path = (folder.path() / name).string();
    EXPECT_EQ(writeFileWhole(path, "new", ExistingFile::kReplace), std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(folder.read(name), "new");
  }
  EXPECT_EQ(folder.read("victim"), "old");
  EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"ro.png", "link.png", "victim"}));
}

TEST(ExclusiveFile, AFolderThatIsNotThereMakesNothing) {
  e2e::Folder folder;
  const std::string path = (folder.path() / "missing" / "out.png").string();
  const auto error = writeFileWhole(path, "new", ExistingFile::kReplace);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "cannot create a temporary file for " + path + ": No such file or directory");
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

// A disk that fills up in the middle of the file: here the file-size limit,
// which fails a write as a full disk does once part of it went. The
// temporary goes, and no file of the name appears. In a child process, so
// that the limit holds for it alone.
TEST(ExclusiveFile, AWriteThatFailsHalfWayLeavesNothing) {
  e2e::Folder folder;
  const std::string path = (folder.path() / "out.pdf").string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto error = writeFileWhole(path, std::string(100000, 'x'), ExistingFile::kKeep);
    const bool reported = error && *error == "cannot write " + path + ": File too large";
    ::_exit(reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not reported as expected";
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

// A staged file sits under a hidden random name beside its target until
// committed; one that is dropped leaves nothing.
TEST(ExclusiveFile, StagedFilesWaitUnderHiddenRandomNames) {
  e2e::Folder folder;
  const std::string path = (folder.path() / "out.hpgl").string();
  {
    StagedFile first(path, "one"), second(path, "two");
    ASSERT_EQ(first.error(), std::nullopt);
    ASSERT_EQ(second.error(), std::nullopt);
    EXPECT_NE(first.temporaryPath(), second.temporaryPath());
    for (const StagedFile* staged : {&first, &second}) {
      const fs::path temporary(staged->temporaryPath());
      EXPECT_EQ(temporary.parent_path(), folder.path());
      EXPECT_TRUE(temporary.filename().string().starts_with(".out.hpgl."));
      EXPECT_TRUE(fs::is_regular_file(temporary));
    }
    EXPECT_FALSE(folder.exists("out.hpgl"));
    EXPECT_EQ(first.commit(ExistingFile::kKeep), std::nullopt);
    EXPECT_EQ(first.temporaryPath(), "");
    // The second finds the name taken; its temporary goes at once.
    EXPECT_EQ(second.commit(ExistingFile::kKeep), path + " exists");
    EXPECT_EQ(second.temporaryPath(), "");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"out.hpgl"});
    StagedFile dropped(path, "three");
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
  }
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"out.hpgl"});
  EXPECT_EQ(folder.read("out.hpgl"), "one");
}

// temporariesOf finds a staged file's temporary, and one a dead process left
// under a name of the same form, but nothing that only resembles one.
TEST(ExclusiveFile, TemporariesOfANameAreThoseOfItsStagedFiles) {
  e2e::Folder folder;
  const std::string path = (folder.path() / "out.hpgl").string();
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {".out.hpgl.0123456789abcdef.tmp", true},   // a dead process's
      {".out.hpgl.0123456789abcdeF.tmp", false},  // not a digit the stager writes
      {".out.hpgl.0123456789abcde.tmp", false},   // one digit short
      {".out.hpgl.0123456789abcdef0.tmp", false},
      {".out.hpgl.tmp", false},
      {"out.hpgl.0123456789abcdef.tmp", false},
      {".out.hpgl.0123456789abcdef.tmp~", false},
      {".xout.hpgl.0123456789abcdef.tmp", false},
      {".out.hpgl2.0123456789abcdef.tmp", false},  // another name's
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    folder.write(c.name, "x");
    if (c.found) expected.push_back((folder.path() / c.name).string());
  }
  const StagedFile staged(path, "bytes");
  ASSERT_EQ(staged.error(), std::nullopt);
  expected.push_back(staged.temporaryPath());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(temporariesOf(path), expected);
  EXPECT_EQ(temporariesOf((folder.path() / "none" / "out.hpgl").string()), std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora
