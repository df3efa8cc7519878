#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

namespace velmora {
namespace {

// Random names to try before giving up: with 64 random bits a second
// collision in a row means something other than chance (a full folder).
constexpr int kTemporaryNameTries = 16;
// Created files get what the user's umask leaves of these permissions.
constexpr mode_t kFileMode = 0666;
// The random part of a temporary's name and the name's end.
constexpr size_t kSuffixDigits = 16;
constexpr std::string_view kTemporaryEnding = ".tmp";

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
  std::string text(kSuffixDigits, '0');
  for (char& c : text) {
    c = kDigits[bits & 15];
    bits >>= 4;
  }
  return text;
}

// The folder of path (with its slash, empty for none) and its name.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// ".NAME.RANDOM.tmp" in the folder of path: hidden, and never the name of
// a file this program writes.
std::string temporaryName(const std::string& path) {
  const auto [folder, name] = splitPath(path);
  return folder + "." + name + "." + randomSuffix() + std::string(kTemporaryEnding);
}

// True for a name temporaryName gives name.
bool isTemporaryName(std::string_view candidate, const std::string& name) {
  const size_t length = 1 + name.size() + 1 + kSuffixDigits + kTemporaryEnding.size();
  if (candidate.size() != length || candidate[0] != '.' || candidate.substr(1, name.size()) != name ||
      candidate[1 + name.size()] != '.' || !candidate.ends_with(kTemporaryEnding))
    return false;
  const std::string_view digits = candidate.substr(2 + name.size(), kSuffixDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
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

std::vector<std::string> temporariesOf(const std::string& path) {
  const auto [folder, name] = splitPath(path);
  std::vector<std::string> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string candidate = entry->path().filename().string();
    if (isTemporaryName(candidate, name)) found.push_back(folder + candidate);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool nameTaken(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace velmora
