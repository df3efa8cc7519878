#include "batch/file_analysis.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "analysis/analysis_engine.h"
#include "analysis/result_screen.h"
#include "batch/batch_files.h"
#include "input/csv_data.h"
#include "input/data_loading.h"
#include "input/options_form.h"
#include "model/file_choice.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/frontend.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "platform/printer.h"
#include "platform/program_error.h"
#include "platform/serial_port.h"
#include "ranking/ranking.h"

namespace velmora {
namespace {

constexpr char kEndOfFileMark = 0x1A;
constexpr size_t kMenuNameWidth = 8;
// Rows of the off-screen result screen: more than any result needs, so that
// nothing scrolls away.
constexpr int kOffScreenRows = 43;

// Loading shows its progress on the screen and never waits; a wait would be
// a fault of this front, so it ends the run of this file.
class NoKeysFrontend : public Frontend {
 public:
  PcKey waitKey(Machine&, WaitKind) override { throw ScriptExhausted(); }
  void discardPending() override {}
  void bell() override {}
  void buzz() override {}
  void present(Machine&) override {}
};

// Items of a data file as loading reads them (commas and line ends separate
// them, blanks before an item and blank lines hold none, Ctrl-Z ends the
// file), counted up to `stop` as the file is read piece by piece.
size_t countItems(InputFile& file, size_t stop) {
  std::string piece(64 * 1024, '\0');
  size_t count = 0;
  bool inItem = false;
  for (;;) {  // every pass reads a piece; the file's end ends the loop
    const size_t got = file.read(piece.data(), piece.size());
    if (got == 0) return count;
    for (size_t i = 0; i < got; ++i) {
      const char c = piece[i];
      if (c == kEndOfFileMark) return count;
      if (inItem) {
        inItem = c != ',' && c != '\r' && c != '\n';
      } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        if (++count >= stop) return count;
        inItem = c != ',';  // a comma here closes an empty item
      }
    }
  }
}

// The loaders open the data file by its name in the current folder; this
// gives them the batch's file from its path on the host, read piece by
// piece as the interactive program reads it, and keeps other files in memory.
class HostFileByName : public MemoryFileSystem {
 public:
  HostFileByName(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
  std::unique_ptr<InputFile> openForReading(const std::string& name, int32_t location) override {
    if (name != name_ || path_.empty()) return MemoryFileSystem::openForReading(name, location);
    std::string why;
    std::unique_ptr<InputFile> file = openHostFile(path_, location, why);
    if (!file) raiseError(err::kFileNotFound, location);
    return file;
  }

 private:
  std::string name_;
  std::string path_;
};

// A data file's text for the direct path from CSV rows: one value per line,
// in the rows' own digits.
std::string valueListText(const CsvSample& sample) {
  std::string text;
  for (size_t i = 0; i < sample.values.size(); ++i) {
    text += (sample.values[i] < 0 ? "-" : "") + sample.texts[i] + "\r\n";
  }
  return text;
}

std::string menuTitle(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  std::string title = cp437FileName(stem).value_or(shownPath(stem));
  for (char& c : title)
    if (c == ' ') c = '_';
  title.resize(kMenuNameWidth, ' ');
  return title;
}

std::string trimmedRow(const TextScreen& text, int row) {
  std::string line = cp437ToUtf8(text.rowText(row));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The form's field texts for the options and a distribution, derived as the
// options form derives them.
AnalysisOptions formOptions(ProgramState& state, const AnalyzeOptions& options, int16_t distCode) {
  static const char* letters[] = {"", "N", "L", "W"};
  state.formValues[1] = letters[distCode];
  state.formValues[2] = options.confidenceField;
  state.formValues[3] = options.percentileField;
  state.formValues[4] = options.extraField;
  state.formValues[5] = options.censorField;
  state.formValues[6] = options.rightCensorField;
  state.formValues[7] = options.rightCensorPctField;
  state.formValues[8] = options.preRanked ? "X" : "N";
  deriveAnalysisOptions(state);
  return state.options;
}

// The location for the fits and its answer at the prompt.
float chooseLocation(const AnalysisResult& result, const AnalyzeOptions& options, std::string& answer) {
  if (!result.asksLocation()) return 0;
  const float x1 = result.location->x1;
  switch (options.location) {
    case LocationChoice::Empty: answer.clear(); return 0;
    case LocationChoice::Value:
      answer = options.locationAnswer;
      return acceptedLocation(numericValue(answer), x1);
    case LocationChoice::Search:
      // The suggestion as the screen shows it, typed at the prompt: the
      // same run by hand gives the same lines.
      answer = generalNumber(result.location->suggestion);
      answer.erase(0, answer.find_first_not_of(' '));
      answer.erase(answer.find_last_not_of(' ') + 1);
      return acceptedLocation(numericValue(answer), x1);
  }
  return 0;
}

ExactMle exactFit(const Sample& sample, int16_t distCode, float xo) {
  std::vector<double> failures, suspensions;
  const size_t n = static_cast<size_t>(sample.pointCount);
  for (size_t j = 0; j < n && j < sample.pointValues.size(); ++j) failures.push_back(sample.pointValues[j]);
  for (float v : sample.dataValues)
    if (v < 0) suspensions.push_back(-static_cast<double>(v));
  return exactMaxLikelihood(distCode, failures, suspensions, xo);
}

DistributionAnalysis analyse(const Sample& ranked, const AnalysisOptions& formDerived,
                             const AnalyzeOptions& options) {
  DistributionAnalysis a;
  a.distCode = formDerived.distCode;
  a.options = formDerived;
  a.sample = ranked;
  a.result = startAnalysis(a.sample, a.options);
  const float xo = chooseLocation(a.result, options, a.locationAnswer);
  a.locationSearched = a.result.asksLocation() && options.location == LocationChoice::Search;
  fitAtLocation(a.result, a.sample, a.options, xo);

  TextScreen text;
  text.setRows(kOffScreenRows);
  printResultLines(text, a.result, a.options, a.locationAnswer);
  int last = text.cursorCol() == 1 ? text.cursorRow() - 1 : text.cursorRow();
  while (last > 0 && trimmedRow(text, last).empty()) --last;
  for (int row = 1; row <= last; ++row) a.screenLines.push_back(trimmedRow(text, row));

  a.fit = plotFitResults(a.result);
  if (!a.result.stopped()) {
    fillPlotPoints(a.sample, a.distCode, a.result.xo);
    if (a.options.analysisMode != 2) a.mle = exactFit(a.sample, a.distCode, a.result.xo);
    if (a.options.analysisMode != 2 && mleQuestionsAsked(options.mle)) {
      std::vector<double> failures, suspensions;
      const size_t n = static_cast<size_t>(a.sample.pointCount);
      for (size_t j = 0; j < n && j < a.sample.pointValues.size(); ++j)
        failures.push_back(a.sample.pointValues[j]);
      for (float v : a.sample.dataValues)
        if (v < 0) suspensions.push_back(-static_cast<double>(v));
      a.mleReport = exactFitReport(failures, suspensions, a.distCode, a.result.xo, options.mle,
                                   a.options.confidencePct / 100.0, a.locationSearched);
    }
  }
  return a;
}

}  // namespace

const char* distributionName(int16_t distCode) {
  return distCode == 1 ? "Normal" : distCode == 2 ? "Lognormal" : "Weibull";
}

std::optional<std::string> analysisError(const FileAnalysis& file, const DistributionAnalysis& analysis) {
  if (!file.error.empty()) return file.error;
  if (analysis.result.stopped()) return std::string(analysis.result.stop);
  return std::nullopt;
}

int mleParameterCount(const DistributionAnalysis& analysis) { return analysis.locationSearched ? 3 : 2; }

FileAnalysis analyzeFile(const std::string& path, const AnalyzeOptions& options) {
  FileAnalysis file;
  file.path = path;
  file.title = menuTitle(path);

  auto state = std::make_unique<ProgramState>();
  std::vector<AnalysisOptions> perDistribution;
  for (int16_t code : options.distCodes) perDistribution.push_back(formOptions(*state, options, code));

  auto failWith = [&](const std::string& message) {
    file.error = message;
    for (const AnalysisOptions& o : perDistribution) {
      DistributionAnalysis a;
      a.distCode = o.distCode;
      a.options = o;
      a.result.distCode = o.distCode;
      file.analyses.push_back(std::move(a));
    }
    return file;
  };

  const std::string realName = std::filesystem::path(path).filename().string();
  std::string why;
  std::unique_ptr<HostFileByName> files;
  if (isCsvFileName(path)) {
    if (options.preRanked) return failWith(path + ": a CSV file holds observations, not pre-ranked points");
    const std::optional<std::string> content = readWholeFile(path, why);
    if (!content) return failWith("cannot read " + path + ": " + why);
    const CsvSample rows = readCsvSample(*content, path, kBatchReadLimit);
    if (!rows.error.empty()) return failWith(rows.error);
    files = std::make_unique<HostFileByName>(realName, "");
    files->files[realName] = valueListText(rows);
  } else {
    // A file over the limit is refused, not cut: its items are counted first.
    const size_t limit = options.preRanked ? 2 * kBatchReadLimit : kBatchReadLimit;
    std::unique_ptr<InputFile> counted = openHostFile(path, 0, why);
    if (!counted) return failWith("cannot read " + path + ": " + why);
    size_t items = 0;
    try {
      items = countItems(*counted, limit + 1);
    } catch (const ProgramError&) {
      return failWith("cannot read " + path);
    }
    if (items > limit)
      return failWith(path + " holds more than " + std::to_string(kBatchReadLimit) +
                      (options.preRanked ? " points" : " values") + ", the most a file may hold");
    files = std::make_unique<HostFileByName>(realName, path);
  }

  NoKeysFrontend frontend;
  NullPrinter printer;
  NullSerialPort serial;
  Machine machine(frontend, *files, printer, serial);
  state->fileNames = {file.title};
  state->fileRealNames = {realName};
  state->fileCount = 1;
  state->fileChoice = kDirectReadOffset + 1;
  // Loading reads the options of the first distribution: the censoring
  // fields are the same for all.
  state->options = perDistribution.front();
  try {
    if (options.preRanked) {
      loadPreRanked(*state, machine);
    } else {
      loadDirect(*state, machine);
      rankSample(state->sample, state->options.rightCensor, state->options.rightCensorFrac);
    }
  } catch (const BadData& bad) {
    std::string message = bad.message();
    // The message names the file by its menu name; the path says more.
    const std::string shown = shownFileName(*state, realName);
    if (message.starts_with(shown)) message = message.substr(shown.size());
    return failWith(path + (message.starts_with(" ") ? ":" : ": ") + message);
  } catch (const ProgramError& error) {
    return failWith(path + ": error #" + std::to_string(error.code()) + " at line #" +
                    std::to_string(error.location()));
  }
  for (const AnalysisOptions& o : perDistribution)
    file.analyses.push_back(analyse(state->sample, o, options));
  return file;
}

}  // namespace velmora
