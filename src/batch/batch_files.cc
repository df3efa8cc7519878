#include "batch/batch_files.h"

#include <memory>

#include "platform/file_system.h"
#include "platform/program_error.h"

namespace velmora {

std::optional<std::string> readWholeFile(const std::string& path, std::string& why) {
  const std::unique_ptr<InputFile> file = openHostFile(path, 0, why);
  if (!file) return std::nullopt;
  std::string content;
  std::string piece(64 * 1024, '\0');
  try {
    while (const size_t got = file->read(piece.data(), piece.size())) content.append(piece, 0, got);
  } catch (const ProgramError& error) {
    why = "read error # " + std::to_string(error.code());
    return std::nullopt;
  }
  return content;
}

}  // namespace velmora
