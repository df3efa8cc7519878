#include "platform/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/program_error.h"

namespace velmora {
namespace {

// Tries at a temporary name: each collides only with a file another writer
// made at the same instant, so a handful is plenty; past them the folder is
// taken for one that refuses new files.
constexpr int kTemporaryNameTries = 64;
constexpr char kNameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kSuffixLength = 6;

// Creates ".NAME.XXXXXX" beside path, for writing; -1 with errno set when it
// cannot be made. O_EXCL | O_NOFOLLOW: never a file that is there already,
// nor one a link points to.
int createTemporary(const std::string& path, std::string& temporary) {
  const size_t slash = path.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::random_device seed;
  std::minstd_rand pick(seed());
  std::uniform_int_distribution<size_t> letter(0, sizeof kNameLetters - 2);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary = path.substr(0, base) + "." + path.substr(base) + ".";
    for (int i = 0; i < kSuffixLength; ++i) temporary += kNameLetters[letter(pick)];
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int writeAll(int fd, std::string_view content) {
  while (!content.empty()) {  // every pass writes at least one byte or fails
    const ssize_t put = ::write(fd, content.data(), content.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.remove_prefix(static_cast<size_t>(put));
  }
  return 0;
}

// Gives temporary the name path without replacing anything there; EINVAL
// from a file system without RENAME_NOREPLACE falls back to a hard link.
int renameWithoutReplacing(const std::string& temporary, const std::string& path) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(temporary.c_str(), path.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

int writeFileAtomically(const std::string& path, std::string_view content, AtomicWriteOptions options) {
  // lstat: a link at the name is replaced as a name, its target never touched.
  struct stat old {};
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  if (exists && options.existing == ExistingFile::kKeep) return EEXIST;
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  const bool replacingPlainFile = exists && S_ISREG(old.st_mode);
  // The rename would replace a file the user may not write: its own
  // permission decides, as a write into it would.
  if (replacingPlainFile && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;

  std::string temporary;
  const int fd = createTemporary(path, temporary);
  if (fd < 0) return errno;
  int error = writeAll(fd, content);
  if (error == 0 && options.flush && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (error == 0 && replacingPlainFile) ::fchmod(fd, old.st_mode & 07777);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    if (options.existing == ExistingFile::kKeep) {
      error = renameWithoutReplacing(temporary, path);
    } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
      error = errno;
    }
  }
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

void writeFileAtomicallyOrRaise(const std::string& path, std::string_view content, int32_t location,
                                AtomicWriteOptions options) {
  const int error = writeFileAtomically(path, content, options);
  if (error != 0) raiseErrnoError(error, location);
}

}  // namespace velmora
