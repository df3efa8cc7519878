#include "batch/batch_files.h"

#include <memory>

#include "platform/file_system.h"
#include "platform/program_error.h"

namespace velmora {

std::optional<CsvSample> readCsvFile(const std::string& path, size_t limit, std::string& why) {
  const std::unique_ptr<InputFile> file = openHostFile(path, 0, why);
  if (!file) return std::nullopt;
  try {
    return readCsvSample(*file, path, limit);
  } catch (const ProgramError& error) {
    why = "read error # " + std::to_string(error.code());
    return std::nullopt;
  }
}

}  // namespace velmora
