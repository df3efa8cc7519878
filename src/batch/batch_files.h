// Files of the batch commands, read straight from the host's file system by
// their paths (the emulated PC's file operations work in the current folder
// and report failures through the interactive error trap).
#pragma once

#include <optional>
#include <string>

#include "input/csv_data.h"

namespace velmora {

// The CSV sample of the file at `path`, read piece by piece; nothing when the
// file cannot be read, with the reason in `why` ("No such file or
// directory", "not a plain file"). Bad rows are the sample's error.
std::optional<CsvSample> readCsvFile(const std::string& path, size_t limit, std::string& why);

}  // namespace velmora
