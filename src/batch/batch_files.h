// Files of the batch commands, read and written straight from the host's
// file system (the emulated PC's file operations report failures through
// the interactive error trap instead).
#pragma once

#include <optional>
#include <string>

namespace velmora {

// The whole content of a plain file; nothing when it cannot be read, with
// the reason in `why` ("No such file or directory", "not a plain file").
std::optional<std::string> readWholeFile(const std::string& path, std::string& why);

// Writes the content to a new file beside `path` and renames it over `path`,
// so that a failure leaves no part-written file. False on failure.
bool writeFileReplacing(const std::string& path, const std::string& content);

}  // namespace velmora
