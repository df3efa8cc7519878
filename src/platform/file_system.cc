#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file_write.h"
#include "platform/program_error.h"

namespace velmora {

bool isPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
         name != "." && name != "..";
}

namespace {

// A name inside the current directory, or one in the folder `privateFolder`
// (when that is not empty).
void checkFolderName(const std::string& name, const std::string& privateFolder, int32_t location) {
  std::string_view plain = name;
  const std::string prefix = privateFolder + "/";
  if (!privateFolder.empty() && plain.substr(0, prefix.size()) == prefix)
    plain.remove_prefix(prefix.size());
  if (!isPlainName(plain)) raiseError(err::kBadFileName, location);
}

}  // namespace

PosixFileSystem::~PosixFileSystem() {
  if (privateFolder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(privateFolder_, ignored);
}

void PosixFileSystem::checkName(const std::string& name, int32_t location) const {
  checkFolderName(name, privateFolder_, location);
}

std::string PosixFileSystem::privateName(const std::string& name) {
  if (!isPlainName(name)) return "";
  if (privateFolder_.empty()) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return "";
    // mkdtemp makes the folder for this user alone (mode 0700).
    std::string templ = (base / "velmora-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) return "";
    privateFolder_ = templ;
  }
  return privateFolder_ + "/" + name;
}

namespace {

class PosixInputFile : public InputFile {
 public:
  PosixInputFile(int fd, int32_t location) : fd_(fd), location_(location) {}
  ~PosixInputFile() override { ::close(fd_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  size_t read(char* buffer, size_t size) override {
    for (;;) {  // again only after a signal
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) raiseErrno(location_);
    }
  }

 private:
  int fd_;
  int32_t location_;
};

}  // namespace

size_t MemoryInputFile::read(char* buffer, size_t size) {
  const size_t n = std::min(size, content_.size() - pos_);
  content_.copy(buffer, n, pos_);
  pos_ += n;
  return n;
}

std::unique_ptr<InputFile> openHostFile(const std::string& path, int32_t location, std::string& why) {
  // Opened without blocking, so that a FIFO or a device is refused instead of
  // waited on; a plain file then reads as usual.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a plain file";
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixInputFile>(fd, location);
}

std::unique_ptr<InputFile> PosixFileSystem::openForReading(const std::string& name, int32_t location) {
  checkName(name, location);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raiseErrno(location);
  return std::make_unique<PosixInputFile>(fd, location);
}

std::vector<std::string> PosixFileSystem::listFiles(int32_t location) {
  DIR* dir = opendir(".");
  if (dir == nullptr) raiseErrno(location);
  std::vector<std::string> names;
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    errno = 0;
  }
  const int readError = errno;
  closedir(dir);
  if (readError != 0) {
    errno = readError;
    raiseErrno(location);
  }
  return names;
}

std::string PosixFileSystem::readFile(const std::string& name, int32_t location) {
  checkName(name, location);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raiseErrno(location);
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      raiseErrno(location);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

void PosixFileSystem::writeFile(const std::string& name, std::string_view content, int32_t location) {
  writeReplacing(name, content, location, true);
}

void PosixFileSystem::writeScratchFile(const std::string& name, std::string_view content,
                                       int32_t location) {
  writeReplacing(name, content, location, false);
}

void PosixFileSystem::writeReplacing(const std::string& name, std::string_view content, int32_t location,
                                     bool flush) {
  checkName(name, location);
  writeFileAtomicallyOrRaise(name, content, location, {ExistingFile::kReplace, flush});
}

void PosixFileSystem::removeFile(const std::string& name, int32_t location) {
  checkName(name, location);
  if (::unlink(name.c_str()) != 0) raiseErrno(location);
}

bool PosixFileSystem::exists(const std::string& name) {
  // A link counts, dangling or not: writing at its name would replace it.
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

uint64_t PosixFileSystem::freeSpace() {
  struct statvfs info {};
  if (::statvfs(".", &info) != 0) return 0;
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

std::string PosixFileSystem::currentPath() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

std::unique_ptr<InputFile> MemoryFileSystem::openForReading(const std::string& name, int32_t location) {
  return std::make_unique<MemoryInputFile>(readFile(name, location));
}

std::vector<std::string> MemoryFileSystem::listFiles(int32_t) {
  std::vector<std::string> names;
  for (const auto& [name, content] : files) names.push_back(name);
  return names;
}

std::string MemoryFileSystem::readFile(const std::string& name, int32_t location) {
  const auto it = files.find(name);
  if (it == files.end()) raiseError(err::kFileNotFound, location);
  return it->second;
}

std::string MemoryFileSystem::privateName(const std::string& name) {
  return isPlainName(name) ? kPrivatePrefix + name : "";
}

bool MemoryFileSystem::checkWriteName(const std::string& name, int32_t location) const {
  const std::string prefix = kPrivatePrefix;
  const bool inPrivateFolder = name.rfind(prefix, 0) == 0;
  checkFolderName(name, inPrivateFolder ? prefix.substr(0, prefix.size() - 1) : "", location);
  return inPrivateFolder;
}

void MemoryFileSystem::writeFile(const std::string& name, std::string_view content, int32_t location) {
  checkWriteName(name, location);
  files[name] = std::string(content);
}

void MemoryFileSystem::removeFile(const std::string& name, int32_t location) {
  if (files.erase(name) == 0) raiseError(err::kFileNotFound, location);
}

bool MemoryFileSystem::exists(const std::string& name) { return files.count(name) != 0; }

}  // namespace velmora
