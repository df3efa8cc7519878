// Files of the current directory, behind a narrow interface so that every
// module runs on an in-memory directory in tests. Every operation names the
// location number of the calling step; a failure throws ProgramError with the
// error code of the OS error at that location.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Names of the plain files of the current directory (any order).
  virtual std::vector<std::string> listFiles(int32_t location) = 0;
  // Whole content of a file.
  virtual std::string readFile(const std::string& name, int32_t location) = 0;
  // Writes a whole file; the old file is replaced only once the new one is
  // complete (temporary file, then rename), so a failed write loses nothing.
  virtual void writeFile(const std::string& name, std::string_view content, int32_t location) = 0;
  virtual void removeFile(const std::string& name, int32_t location) = 0;
  virtual bool exists(const std::string& name) = 0;
  // Free bytes of the file system and the directory's path, for the listing.
  virtual uint64_t freeSpace() = 0;
  virtual std::string currentPath() = 0;
};

// The real current directory.
class PosixFileSystem : public FileSystem {
 public:
  std::vector<std::string> listFiles(int32_t location) override;
  std::string readFile(const std::string& name, int32_t location) override;
  void writeFile(const std::string& name, std::string_view content, int32_t location) override;
  void removeFile(const std::string& name, int32_t location) override;
  bool exists(const std::string& name) override;
  uint64_t freeSpace() override;
  std::string currentPath() override;
};

// An in-memory directory for tests, with injectable faults.
class MemoryFileSystem : public FileSystem {
 public:
  std::vector<std::string> listFiles(int32_t location) override;
  std::string readFile(const std::string& name, int32_t location) override;
  void writeFile(const std::string& name, std::string_view content, int32_t location) override;
  void removeFile(const std::string& name, int32_t location) override;
  bool exists(const std::string& name) override;
  uint64_t freeSpace() override { return free; }
  std::string currentPath() override { return path; }

  std::map<std::string, std::string> files;
  std::optional<int16_t> listError;   // code thrown by listFiles
  std::optional<int16_t> writeError;  // code thrown by writeFile
  uint64_t free = 1234567;
  std::string path = "/data";
};

}  // namespace velmora
