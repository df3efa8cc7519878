// Files of the current directory, behind a narrow interface so that every
// module runs on an in-memory directory in tests. Every operation names the
// location number of the calling step; a failure throws ProgramError with the
// error code of the OS error at that location.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A file open for reading, piece by piece, so that a reader that stops
// early never holds the rest of the file.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Up to `size` next bytes into buffer; 0 at the end of the file. A failed
  // read throws ProgramError at the location of the open.
  virtual size_t read(char* buffer, size_t size) = 0;
};

// A file's bytes held in memory, read as a file is.
class MemoryInputFile : public InputFile {
 public:
  explicit MemoryInputFile(std::string content) : content_(std::move(content)) {}
  size_t read(char* buffer, size_t size) override;

 private:
  std::string content_;
  size_t pos_ = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens a file for reading piece by piece.
  virtual std::unique_ptr<InputFile> openForReading(const std::string& name, int32_t location) = 0;
  // Names of the plain files of the current directory (any order).
  virtual std::vector<std::string> listFiles(int32_t location) = 0;
  // Whole content of a file.
  virtual std::string readFile(const std::string& name, int32_t location) = 0;
  // Writes a whole file; the old file is replaced only once the new one is
  // complete (temporary file, then rename), so a failed write loses nothing.
  virtual void writeFile(const std::string& name, std::string_view content, int32_t location) = 0;
  // Writes a file the program deletes again before it ends (the plot file):
  // replaced the same way, but not flushed to the disk.
  virtual void writeScratchFile(const std::string& name, std::string_view content, int32_t location) {
    writeFile(name, content, location);
  }
  virtual void removeFile(const std::string& name, int32_t location) = 0;
  // Whether anything is at the name (a link too, even one that leads nowhere).
  virtual bool exists(const std::string& name) = 0;
  // Free bytes of the file system and the directory's path, for the listing.
  virtual uint64_t freeSpace() = 0;
  virtual std::string currentPath() = 0;
  // The name of `name` in the program's private temporary folder, for a file
  // the current directory cannot take; the operations above accept it. The
  // folder is made at the first call and goes with this object; empty when
  // it cannot be made.
  virtual std::string privateName(const std::string& name) = 0;
};

// A name of one folder, with nothing that leads out of it: not empty, no
// "/", not "." or "..".
bool isPlainName(std::string_view name);

// Opens a plain file anywhere on the host, by its path, for reading piece by
// piece (the files a batch command is given); nothing when it cannot be
// opened or is no plain file, with the reason in `why`. A failed read throws
// ProgramError at `location`.
std::unique_ptr<InputFile> openHostFile(const std::string& path, int32_t location, std::string& why);

// The real current directory.
class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() = default;
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  std::unique_ptr<InputFile> openForReading(const std::string& name, int32_t location) override;
  std::vector<std::string> listFiles(int32_t location) override;
  std::string readFile(const std::string& name, int32_t location) override;
  void writeFile(const std::string& name, std::string_view content, int32_t location) override;
  void writeScratchFile(const std::string& name, std::string_view content, int32_t location) override;
  void removeFile(const std::string& name, int32_t location) override;
  bool exists(const std::string& name) override;
  uint64_t freeSpace() override;
  std::string currentPath() override;
  std::string privateName(const std::string& name) override;

 private:
  // A name of the current directory, or of the private folder.
  void checkName(const std::string& name, int32_t location) const;
  // Temporary file beside the target, then rename; flush: fsync before the rename.
  void writeReplacing(const std::string& name, std::string_view content, int32_t location, bool flush);

  std::string privateFolder_;  // absolute; empty until the first privateName
};

// A directory held in memory: where the batch commands run the program
// off-screen, and the directory of the tests (whose double adds faults).
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputFile> openForReading(const std::string& name, int32_t location) override;
  std::vector<std::string> listFiles(int32_t location) override;
  std::string readFile(const std::string& name, int32_t location) override;
  void writeFile(const std::string& name, std::string_view content, int32_t location) override;
  void removeFile(const std::string& name, int32_t location) override;
  bool exists(const std::string& name) override;
  uint64_t freeSpace() override { return free; }
  std::string currentPath() override { return path; }
  // kPrivatePrefix + name.
  std::string privateName(const std::string& name) override;

  static constexpr const char* kPrivatePrefix = "/private/";

  std::map<std::string, std::string> files;
  uint64_t free = 0;
  std::string path = "/";

 protected:
  // Throws 64 (Bad file name) for a name neither of the directory nor of its
  // private folder; true for a name of the private folder.
  bool checkWriteName(const std::string& name, int32_t location) const;
};

}  // namespace velmora
