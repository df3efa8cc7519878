// `velmora import FILE.csv [NAME] [--force]`: turns a CSV sample into the
// data file NAME.DAT in the current folder, as the data entry form writes
// them, so that the interactive program lists it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

class FileSystem;

// Runs the command on the arguments after "import"; returns the exit status:
// 0 written, 1 not written (a bad row, an existing file, a write failure),
// 2 a bad command line, 128 + N stopped by signal N (before the file was
// replaced, or after it was and the words say so).
int runImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same, writing NAME.DAT through `files` (the current folder's).
int runImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     FileSystem& files);

std::string importUsageText();

}  // namespace velmora
