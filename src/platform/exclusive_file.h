// Files written whole or not at all, never through a name that was there
// before: the bytes go to a temporary beside the target, created exclusively
// (O_CREAT | O_EXCL | O_NOFOLLOW) under a random name, and the temporary is
// renamed into place only once all of it is written. Every failure, and a
// staged file that is dropped, removes the temporary.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file_write.h"

namespace velmora {

// One file written to its temporary and waiting to be put in place.
class StagedFile {
 public:
  // Writes bytes to a new temporary beside path; error() tells a failure
  // (nothing is then left behind).
  StagedFile(std::string path, std::string_view bytes);
  // Removes the temporary when it was not put in place.
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Why the file could not be staged; nothing once it is.
  const std::optional<std::string>& error() const { return error_; }
  const std::string& path() const { return path_; }
  // The temporary's path; empty when there is none.
  const std::string& temporaryPath() const { return temporary_; }

  // Renames the temporary to path (with kKeep, only when nothing is there,
  // checked in the same step; with kReplace whatever the old file's
  // permissions, unlike writeFileAtomically, which keeps them). The message
  // of a failure, the temporary then
  // removed. REQUIRES: staged without error, not committed yet.
  std::optional<std::string> commit(ExistingFile existing);

 private:
  void removeTemporary();

  std::string path_;
  std::string temporary_;
  std::optional<std::string> error_;
};

// Writes bytes to path through a StagedFile; the message of a failure.
std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes,
                                          ExistingFile existing);

// The temporaries of path that a StagedFile still has or that one left
// behind when its process died before putting them in place (named
// ".NAME.RANDOM.tmp" beside path, RANDOM 16 hexadecimal digits), sorted;
// none when the folder cannot be read.
std::vector<std::string> temporariesOf(const std::string& path);

// True when something (a file, a folder, a link, even a dangling one) has
// the name path; false also when the folder cannot be searched.
bool nameTaken(const std::string& path);

}  // namespace velmora
