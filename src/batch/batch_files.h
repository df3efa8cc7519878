// Files of the batch commands, read straight from the host's file system by
// their paths (the emulated PC's file operations work in the current folder
// and report failures through the interactive error trap).
#pragma once

#include <optional>
#include <string>

namespace velmora {

// The whole content of a plain file; nothing when it cannot be read, with
// the reason in `why` ("No such file or directory", "not a plain file").
std::optional<std::string> readWholeFile(const std::string& path, std::string& why);

}  // namespace velmora
