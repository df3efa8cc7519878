// Data files through the engine as `velmora analyze` takes them: a data file
// read as the direct path reads it (or as pre-ranked points), a CSV file of
// values or of inspection intervals, each turned into a sample and handed
// to the engine with the request.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_request.h"
#include "analysis/sample_record.h"
#include "input/sample_reader.h"
#include "model/program_state.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace velmora {

// Opens the bytes of a file to read; nothing, with why in the string, when
// it cannot.
using FileOpener = std::function<std::unique_ptr<InputFile>(std::string& why)>;

// The record of the file at `path`.
SampleRecord analyzeFile(const std::string& path, const AnalysisRequest& request);

// The same for the bytes `open` gives, named `path` (its ending chooses the
// layout): a file in memory as analyzeFile takes one on disk.
SampleRecord analyzeInput(const std::string& path, const FileOpener& open, const AnalysisRequest& request);

// The sample of a data file (read as the file menu's number plus 100 reads
// it, or as pre-ranked points) or of a CSV file, ranked, with the options'
// units not in the file; nothing, with why in `status`, when it cannot be
// read or analysed. A file holding more than the read limit is refused.
// `warnings` takes what a data file's reader noticed (values joined by a
// comma).
std::optional<Sample> readSample(const std::string& path, const FileOpener& open,
                                 const AnalysisOptions& options, Status& status,
                                 std::vector<std::string>* warnings = nullptr);

// A bad-data message as batch gives it: the path, then what is wrong.
std::string badDataMessage(const std::string& path, const BadData& bad);

}  // namespace velmora
