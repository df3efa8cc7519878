#include "velmora_adapter.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "analysis/analysis_engine.h"
#include "analysis/exact_mle.h"
#include "batch/analyze_options.h"
#include "batch/batch_files.h"
#include "batch/batch_plots.h"
#include "batch/file_analysis.h"
#include "batch/result_records.h"
#include "input/csv_data.h"
#include "input/data_loading.h"
#include "input/options_form.h"
#include "model/file_choice.h"
#include "platform/frontend.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "platform/printer.h"
#include "platform/program_error.h"
#include "platform/serial_port.h"
#include "ranking/ranking.h"

namespace velmora::python {
namespace {

namespace fs = std::filesystem;

// The name of the in-memory data file the loaders read a sample from.
constexpr const char* kSampleFileName = "SAMPLE.DAT";
// The name stem of the plot files drawn for a sample's page.
constexpr const char* kPlotStem = "sample";
constexpr size_t kMenuNameWidth = 8;
constexpr char kEndOfFileMark = 0x1A;
// Longest shortest-digit text of a double, with sign and exponent.
constexpr size_t kNumberTextMax = 32;

// Loading never waits for a key; a wait would be a fault, ending the sample.
class NoKeysFrontend : public Frontend {
 public:
  PcKey waitKey(Machine&, WaitKind) override { throw ScriptExhausted(); }
  void discardPending() override {}
  void bell() override {}
  void buzz() override {}
  void present(Machine&) override {}
};

// The options of the command line these options would be written as; the
// command line's own checks and messages.
AnalyzeOptions commandOptions(const FitOptions& o, const std::vector<std::string>& files) {
  std::vector<std::string> args = {"--dist=" + o.distribution,
                                   "--confidence=" + std::to_string(o.confidence),
                                   "--percentile=" + std::to_string(o.percentile)};
  if (!o.xo.empty()) args.push_back("--xo=" + o.xo);
  args.push_back("--");
  args.insert(args.end(), files.begin(), files.end());
  AnalyzeOptions out;
  if (const std::optional<std::string> problem = parseAnalyzeOptions(args, out)) throw DataError(*problem);
  return out;
}

// The data's name in titles, as a file of that base name shows in the menu.
std::string menuTitle(const std::string& path) {
  std::string stem = fs::path(path).stem().string();
  std::string title = cp437FileName(stem).value_or(shownPath(stem));
  for (char& c : title)
    if (c == ' ') c = '_';
  title.resize(kMenuNameWidth, ' ');
  return title;
}

// The options form's field texts for a distribution, derived as the form
// derives them.
AnalysisOptions formOptions(ProgramState& state, const AnalyzeOptions& options, int16_t distCode) {
  static const char* const letters[] = {"", "N", "L", "W"};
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

// The location for the fits and its answer at the prompt, as the command
// line chooses them.
float chooseLocation(const AnalysisResult& result, const AnalyzeOptions& options, std::string& answer) {
  if (!result.asksLocation()) return 0;
  const float x1 = result.location->x1;
  switch (options.location) {
    case LocationChoice::Empty: answer.clear(); return 0;
    case LocationChoice::Value:
      answer = options.locationAnswer;
      return acceptedLocation(numericValue(answer), x1);
    case LocationChoice::Search:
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

// Whether an analysis is for a plot: only plots read the sample's plot
// points.
enum class PlotPoints { Skip, Fill };

// One distribution's analysis of the ranked sample, as the command line
// runs it (without the result screen's lines, which no record holds).
DistributionAnalysis analyse(const Sample& ranked, const AnalysisOptions& formDerived,
                             const AnalyzeOptions& options, PlotPoints points) {
  DistributionAnalysis a;
  a.distCode = formDerived.distCode;
  a.options = formDerived;
  a.sample = ranked;
  a.result = startAnalysis(a.sample, a.options);
  const float xo = chooseLocation(a.result, options, a.locationAnswer);
  a.locationSearched = a.result.asksLocation() && options.location == LocationChoice::Search;
  fitAtLocation(a.result, a.sample, a.options, xo);
  a.fit = plotFitResults(a.result);
  if (!a.result.stopped()) {
    if (points == PlotPoints::Fill) fillPlotPoints(a.sample, a.distCode, a.result.xo);
    if (a.options.analysisMode != 2) a.mle = exactFit(a.sample, a.distCode, a.result.xo);
  }
  return a;
}

// A data file's text held in memory, read by the direct path into `state`
// (not ranked). Throws DataError with the loader's message, named `name`.
void loadText(ProgramState& state, const std::string& text, const std::string& name,
              const std::string& title) {
  MemoryFileSystem files;
  files.files[kSampleFileName] = text;
  NoKeysFrontend frontend;
  NullPrinter printer;
  NullSerialPort serial;
  Machine machine(frontend, files, printer, serial);
  state.fileNames = {title};
  state.fileRealNames = {kSampleFileName};
  state.fileCount = 1;
  state.fileChoice = kDirectReadOffset + 1;
  try {
    loadDirect(state, machine);
  } catch (const BadData& bad) {
    std::string message = bad.message();
    const std::string shown = shownFileName(state, kSampleFileName);
    if (message.starts_with(shown)) message = message.substr(shown.size());
    throw DataError(name + (message.starts_with(" ") ? ":" : ": ") + message);
  } catch (const ProgramError& error) {
    throw DataError(name + ": error #" + std::to_string(error.code()) + " at line #" +
                    std::to_string(error.location()));
  }
}

// Items of a data file's text as loading reads them, counted up to `stop`.
size_t countItems(const std::string& text, size_t stop) {
  size_t count = 0;
  bool inItem = false;
  for (const char c : text) {  // one pass over the text
    if (c == kEndOfFileMark) return count;
    if (inItem) {
      inItem = c != ',' && c != '\r' && c != '\n';
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      if (++count >= stop) return count;
      inItem = c != ',';
    }
  }
  return count;
}

// A data file's text of the values: one per line, each in the shortest
// digits that give back the double (so 17.88 is written "17.88").
std::string valueListText(std::span<const double> values) {
  std::string text;
  text.reserve(values.size() * 12);
  char buffer[kNumberTextMax];
  for (const double v : values) {
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) throw DataError("a value cannot be written as a number");
    for (char* c = buffer; c != end; ++c)
      if (*c == 'e') *c = 'E';
    text.append(buffer, end);
    text += "\r\n";
  }
  return text;
}

// The analyses of a sample in memory; a sample the loading refuses gives
// analyses holding its message, as a file's would.
FileAnalysis analyseValues(std::span<const double> values, const std::string& name,
                           const AnalyzeOptions& options, PlotPoints points) {
  FileAnalysis file;
  file.path = name;
  file.title = menuTitle(name);
  auto state = std::make_unique<ProgramState>();
  std::vector<AnalysisOptions> perDistribution;
  for (int16_t code : options.distCodes) perDistribution.push_back(formOptions(*state, options, code));
  try {
    if (values.size() > kBatchReadLimit)
      throw DataError(name + " holds more than " + std::to_string(kBatchReadLimit) +
                      " values, the most a file may hold");
    // Loading reads the censoring options of the first distribution, the
    // same for all.
    state->options = perDistribution.front();
    loadText(*state, valueListText(values), name, file.title);
  } catch (const DataError& refused) {
    file.error = refused.what();
    for (const AnalysisOptions& o : perDistribution) {
      DistributionAnalysis a;
      a.distCode = o.distCode;
      a.options = o;
      a.result.distCode = o.distCode;
      file.analyses.push_back(std::move(a));
    }
    return file;
  }
  rankSample(state->sample, state->options.rightCensor, state->options.rightCensorFrac);
  for (const AnalysisOptions& o : perDistribution)
    file.analyses.push_back(analyse(state->sample, o, options, points));
  return file;
}

FitRecord record(const FileAnalysis& file, const DistributionAnalysis& a, const AnalyzeOptions& options,
                 RecordForm form) {
  FitRecord r;
  r.distribution = distributionName(a.distCode);
  const JsonValue json = analysisRecord(file, a, options);
  if (form == RecordForm::Csv) r.csvRow = csvRow(json);
  else r.json = json.text();
  r.error = analysisError(file, a);
  if (a.mle && a.mle->problem.empty()) {
    const ExactMle& m = *a.mle;
    r.mle = {.fitted = true,
             .xo = m.xo,
             .mu = m.mu,
             .sigma = m.sigma,
             .shape = m.shape,
             .scale = m.scale,
             .logLikelihood = m.logLikelihood,
             .aic = 2.0 * mleParameterCount(a) - 2 * m.logLikelihood,
             .converged = m.converged};
  }
  return r;
}

// The double a reader of the file means by a single value: the one of its
// shortest digits (17.88f gives 17.88, not 17.8799991607666).
double shortestDouble(float v) {
  char buffer[kNumberTextMax];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return v;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

// A folder of its own under the temporary folder, removed with the object.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmora-python-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw FileError("cannot make a temporary folder for the plot page");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

std::vector<FitRecord> fitValues(std::span<const double> values, const std::string& name,
                                 const FitOptions& options) {
  const AnalyzeOptions command = commandOptions(options, {name});
  const FileAnalysis file = analyseValues(values, name, command, PlotPoints::Skip);
  std::vector<FitRecord> records;
  for (const DistributionAnalysis& a : file.analyses)
    records.push_back(record(file, a, command, RecordForm::Json));
  return records;
}

std::vector<std::vector<FitRecord>> fitSamples(std::span<const double> values, std::span<const size_t> ends,
                                               const std::string& name, const FitOptions& options) {
  const AnalyzeOptions command = commandOptions(options, {name});
  std::vector<std::vector<FitRecord>> out;
  out.reserve(ends.size());
  size_t begin = 0;
  for (const size_t end : ends) {  // one pass per sample
    if (end < begin || end > values.size()) throw DataError("the samples' ends are out of order");
    const FileAnalysis file =
        analyseValues(values.subspan(begin, end - begin), name, command, PlotPoints::Skip);
    std::vector<FitRecord>& records = out.emplace_back();
    for (const DistributionAnalysis& a : file.analyses)
      records.push_back(record(file, a, command, RecordForm::Json));
    begin = end;
  }
  return out;
}

std::vector<FitRecord> analyzePaths(const std::vector<std::string>& paths, const FitOptions& options,
                                    RecordForm form) {
  const AnalyzeOptions command =
      commandOptions(options, paths.empty() ? std::vector<std::string>{"-"} : paths);
  std::vector<FitRecord> records;
  for (const std::string& path : paths) {
    const FileAnalysis file = analyzeFile(path, command);
    for (const DistributionAnalysis& a : file.analyses) records.push_back(record(file, a, command, form));
  }
  return records;
}

std::string csvHeaderLine() { return csvHeader(); }

std::vector<double> readData(const std::string& path) {
  std::string why;
  const std::optional<std::string> content = readWholeFile(path, why);
  if (!content) throw FileError("cannot read " + path + ": " + why);
  std::vector<float> values;
  if (isCsvFileName(path)) {
    CsvSample rows = readCsvSample(*content, path, kBatchReadLimit);
    if (!rows.error.empty()) throw DataError(rows.error);
    values = std::move(rows.values);
  } else {
    if (countItems(*content, kBatchReadLimit + 1) > kBatchReadLimit)
      throw DataError(path + " holds more than " + std::to_string(kBatchReadLimit) +
                      " values, the most a file may hold");
    auto state = std::make_unique<ProgramState>();
    loadText(*state, *content, path, menuTitle(path));
    values = std::move(state->sample.dataValues);
  }
  std::vector<double> out;
  out.reserve(values.size());
  for (const float v : values) out.push_back(shortestDouble(v));
  return out;
}

std::string probabilityPageSvg(std::span<const double> values, const std::string& name,
                               const FitOptions& options) {
  const AnalyzeOptions command = commandOptions(options, {name});
  if (command.distCodes.size() != 1) throw DataError("a plot page is drawn for one distribution, not all");
  const FileAnalysis file = analyseValues(values, name, command, PlotPoints::Fill);
  const DistributionAnalysis& a = file.analyses.front();
  if (const std::optional<std::string> error = analysisError(file, a)) throw DataError(*error);
  TemporaryFolder folder;
  // The pages are named for a fixed stem in a folder of their own: the
  // sample's name (any text) is only its title.
  FileAnalysis named = file;
  named.path = kPlotStem;
  const PlotNames names({named.path});
  if (const std::optional<std::string> problem = writePlots(named, a, names, folder.path().string()))
    throw FileError(*problem);
  std::string stem = std::string(kPlotStem) + "-";
  for (const char c : std::string(distributionName(a.distCode))) stem += static_cast<char>(std::tolower(c));
  const fs::path page = folder.path() / (stem + "-probability-page.svg");
  std::ifstream in(page, std::ios::binary);
  if (!in) throw FileError("cannot read the plot page " + page.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace velmora::python
