#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace velmora {
namespace {

// Random names to try before giving up: with 64 random bits a second
// collision in a row means something other than chance (a full folder).
constexpr int kTemporaryNameTries = 16;
// Created files get what the user's umask leaves of these permissions.
constexpr mode_t kFileMode = 0666;

std::string failure(const std::string& what, const std::string& path, int error) {
  return "cannot " + what + " " + path + ": " + std::strerror(error);
}

// 16 hexadecimal digits from the kernel's random source; from the library's
// random device when that call is not available.
std::string randomSuffix() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    std::random_device device;
    bits = static_cast<uint64_t>(device()) << 32 | device();
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (char& c : text) {
    c = kDigits[bits & 15];
    bits >>= 4;
  }
  return text;
}

// ".NAME.RANDOM.tmp" in the folder of path: hidden, and never the name of
// a file this program writes.
std::string temporaryName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + "." + randomSuffix() + ".tmp";
}

// Writes all bytes; the errno of a failure, 0 when all went.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {  // every pass writes at least one byte or fails
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// Renames from to to unless to exists, in one step. A file system without
// that rename gets a hard link, which refuses an existing name as well, and
// the temporary's name is then removed.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

StagedFile::StagedFile(std::string path, std::string_view bytes) : path_(std::move(path)) {
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameTries && fd < 0; ++attempt) {
    temporary_ = temporaryName(path_);
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error_ = failure("create a temporary file for", path_, errno);
    temporary_.clear();
    return;
  }
  const int writeError = writeAll(fd, bytes);
  const int closeError = ::close(fd) == 0 ? 0 : errno;
  if (writeError != 0 || closeError != 0) {
    error_ = failure("write", path_, writeError != 0 ? writeError : closeError);
    removeTemporary();
  }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      error_(std::move(other.error_)) {}

StagedFile::~StagedFile() { removeTemporary(); }

void StagedFile::removeTemporary() {
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::optional<std::string> StagedFile::commit(ExistingFile existing) {
  if (error_) return error_;
  if (temporary_.empty()) return "nothing staged for " + path_;
  // rename() takes over a link at the name itself, never the file it points to.
  const int error = existing == ExistingFile::kReplace
                        ? (::rename(temporary_.c_str(), path_.c_str()) == 0 ? 0 : errno)
                        : renameNoReplace(temporary_, path_);
  if (error == 0) {
    temporary_.clear();
    return std::nullopt;
  }
  removeTemporary();
  if (error == EEXIST) return path_ + " exists";
  return failure("write", path_, error);
}

std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes,
                                          ExistingFile existing) {
  StagedFile staged(path, bytes);
  if (staged.error()) return staged.error();
  return staged.commit(existing);
}

bool nameTaken(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace velmora
