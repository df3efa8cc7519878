#include "batch/batch_plots.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <map>

#include "model/program_state.h"
#include "platform/file_system.h"
#include "platform/frontend.h"
#include "platform/machine.h"
#include "platform/png_writer.h"
#include "platform/printer.h"
#include "platform/program_error.h"
#include "platform/serial_port.h"
#include "plot/plots.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The VGA graph screen of the default adapter, and the start-up colours.
constexpr int16_t kVgaScreenMode = 9;

// Answers each graph screen as a user asking for the plotter's whole page
// and then leaving: the first wait on a graph saves its image and plots,
// the second leaves.
class PlotKeysFrontend : public Frontend {
 public:
  explicit PlotKeysFrontend(std::vector<std::string> imagePaths) : imagePaths_(std::move(imagePaths)) {}

  PcKey waitKey(Machine& machine, WaitKind) override {
    // Only the two graph screens wait; anything else is a fault of this run.
    if (!machine.graphicsShown() || graph_ >= imagePaths_.size()) throw ScriptExhausted();
    if (!plotted_) {
      if (!writePng(imagePaths_[graph_], machine.graphics)) failed_ = true;
      plotted_ = true;
      return keys::extended(keys::kAltW);
    }
    plotted_ = false;
    ++graph_;
    return keys::kEsc;
  }
  void discardPending() override {}
  void bell() override {}
  void buzz() override {}
  void present(Machine&) override {}

  bool imageFailed() const { return failed_; }

 private:
  std::vector<std::string> imagePaths_;
  size_t graph_ = 0;
  bool plotted_ = false;
  bool failed_ = false;
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

PlotNames::PlotNames(const std::vector<std::string>& files) : files_(files) {
  std::map<std::string, int> uses;
  for (const std::string& f : files) ++uses[fs::path(f).stem().string()];
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string stem = fs::path(files[i]).stem().string();
    stems_.push_back(uses[stem] > 1 ? stem + "-" + std::to_string(i + 1) : stem);
  }
}

std::string PlotNames::stem(const std::string& path) const {
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i] == path) return stems_[i];
  return fs::path(path).stem().string();
}

std::optional<std::string> preparePlotFolder(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    return "cannot make the plot folder " + dir + (ec ? ": " + ec.message() : "");
  return std::nullopt;
}

std::optional<std::string> writePlots(const FileAnalysis& file, const DistributionAnalysis& a,
                                      const PlotNames& names, const std::string& dir) {
  const fs::path folder(dir);
  const std::string base = names.stem(file.path) + "-" + lower(std::string(distributionName(a.distribution))) + "-";
  // The plotter port numbers its pages in a folder of this run alone, so
  // that runs side by side never share a number.
  static std::atomic<unsigned> counter{0};
  const fs::path work =
      folder / (".velmora-plots-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  fs::create_directory(work, ec);
  if (ec) return "cannot make a folder in " + dir + ": " + ec.message();

  auto state = std::make_unique<ProgramState>();
  state->screenModeCode = kVgaScreenMode;
  state->plotParams(13) = kVgaScreenMode;
  state->plotParams(14) = state->colours.foreColour;
  state->plotParams(15) = state->colours.gridColour;
  state->formValues[2] = file.title;
  state->options = a.options;
  state->sample = a.sample;
  state->fit = a.fit;

  PlotKeysFrontend frontend(
      {(folder / (base + "probability.png")).string(), (folder / (base + "cdf.png")).string()});
  MemoryFileSystem files;
  NullPrinter printer;
  PlotFileSerialPort serial(work.string());
  Machine machine(frontend, files, printer, serial);
  std::optional<std::string> problem;
  try {
    runPlots(*state, machine);
  } catch (const ProgramError& error) {
    problem = "plotting failed: error #" + std::to_string(error.code()) + " at line #" +
              std::to_string(error.location());
  } catch (const ScriptExhausted&) {
    problem = "plotting asked for a key it was not given";
  }
  if (!problem && frontend.imageFailed()) problem = "cannot write a graph image in " + dir;
  // plot001 is the probability plot's page, plot002 the CDF plot's, each
  // with whatever renderings the port made beside it.
  for (const auto& entry : fs::directory_iterator(work, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string which = name.starts_with("plot001.")   ? "probability-page"
                              : name.starts_with("plot002.") ? "cdf-page"
                                                             : "";
    if (which.empty()) continue;
    fs::rename(entry.path(), folder / (base + which + entry.path().extension().string()), ec);
    if (ec && !problem)
      problem = "cannot write " + (folder / (base + which)).string() + ": " + ec.message();
  }
  fs::remove_all(work, ec);
  return problem;
}

}  // namespace velmora
