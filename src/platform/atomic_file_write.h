// Files written whole: the bytes go into a temporary file created beside the
// target with exclusive creation (never through a link planted there), and
// the temporary file takes the target's name only once it is complete, so a
// failed write leaves no part of a file under the name and no file it
// replaced is lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// What happens to a file already at the target's name.
enum class ExistingFile {
  kReplace,  // the new file takes its place (a link there is replaced, not followed)
  kKeep,     // the write fails with EEXIST and the old file stays
};

struct AtomicWriteOptions {
  ExistingFile existing = ExistingFile::kReplace;
  // Flushed to the disk before the rename (a user's data file); off for
  // files the program writes again anyway (pages, images, scratch files).
  bool flush = false;
};

// Writes content to path as above. A new file gets mode 0666 less the umask;
// a replaced plain file keeps its mode, and one the user may not write is
// refused (EACCES) as a write into it would be. Returns 0, or the errno of
// the failure (the temporary file is then gone).
int writeFileAtomically(const std::string& path, std::string_view content, AtomicWriteOptions options = {});

// The same; a failure throws ProgramError at location with the error code of
// its errno and the system's words for it.
void writeFileAtomicallyOrRaise(const std::string& path, std::string_view content, int32_t location,
                                AtomicWriteOptions options = {});

}  // namespace velmora
