#include "batch/failure_mode_file.h"

#include <memory>

#include "input/csv_data.h"
#include "input/interval_csv.h"
#include "input/labelled_csv.h"
#include "input/sample_reader.h"
#include "platform/file_system.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

constexpr size_t kReadChunk = 1 << 16;

// The whole of a file's bytes; nothing, with why, when it cannot be opened.
std::optional<std::string> fileText(const std::string& path, const FileOpener& open, Status& status) {
  std::string why;
  const std::unique_ptr<InputFile> file = open(why);
  if (!file) {
    status = Status::fileError("cannot read " + path + ": " + why);
    return std::nullopt;
  }
  std::string text;
  char buffer[kReadChunk];
  while (const size_t n = file->read(buffer, sizeof buffer)) text.append(buffer, n);
  return text;
}

FileOpener memoryOpener(const std::string& text) {
  return [&text](std::string&) { return std::make_unique<MemoryInputFile>(text); };
}

}  // namespace

FailureModeData readFailureModeData(const std::string& path, const FileOpener& open, Status& status) {
  FailureModeData data;
  std::optional<std::string> text;
  try {
    text = fileText(path, open, status);
  } catch (const ProgramError& error) {
    status = Status::fileError("cannot read " + path + ": read error # " + std::to_string(error.code()));
  }
  if (!text) return data;
  if (isCsvFileName(path)) {
    if (csvHeaderNames(*text, "mode")) {
      const LabelledSample read = readLabelledCsv(*text, path, "mode");
      if (!read.status.ok()) {
        status = read.status;
        return data;
      }
      data.modesKnown = true;
      for (const LabelledRow& row : read.rows) {
        data.observations.push_back(row.observation);
        data.modes.push_back(row.label);
      }
      return data;
    }
    const IntervalSample intervals = readIntervalCsv(*text, path);
    if (intervals.intervalLayout) {
      if (!intervals.error.empty()) status = Status::badData(intervals.error);
      for (const IntervalRow& row : intervals.rows) data.observations.push_back(row.observation);
      return data;
    }
  }
  // Values as the engine's exact fit reads them: the file's own digits.
  AnalysisRequest plain;
  const std::optional<Sample> sample = readSample(path, memoryOpener(*text), readingOptions(plain), status);
  if (!sample) return data;
  for (double v : sample->writtenValues)
    data.observations.push_back(v < 0 ? stats::rightCensored(-v) : stats::exactFailure(v));
  return data;
}

FailureModeRecord analyzeFailureModeFile(const std::string& path, const FailureModeRequest& request) {
  return analyzeFailureModeInput(
      path, [&path](std::string& why) { return openHostFile(path, 0, why); }, request);
}

FailureModeRecord analyzeFailureModeInput(const std::string& path, const FileOpener& open,
                                          const FailureModeRequest& request) {
  Status status;
  const FailureModeData data = readFailureModeData(path, open, status);
  if (!status.ok()) {
    FailureModeRecord r;
    r.path = path;
    r.model = request.model;
    r.status = status;
    return r;
  }
  return analyzeFailureModes(path, data, request);
}

}  // namespace velmora
