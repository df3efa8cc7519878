#include "batch/batch_plots.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "analysis/analysis_engine.h"
#include "analysis/life_curves.h"
#include "model/program_state.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/folder_lock.h"
#include "platform/graphics_adapter.h"
#include "platform/hershey_font.h"
#include "platform/hpgl_interpreter.h"
#include "platform/pen_table.h"
#include "platform/plot_page_pdf.h"
#include "platform/plot_page_svg.h"
#include "platform/png_writer.h"
#include "platform/program_error.h"
#include "platform/serial_port.h"
#include "platform/stop_signals.h"
#include "plot/hp7475a.h"
#include "plot/plots.h"
#include "plot/probability_plot.h"
#include "report/life_charts.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The VGA graph screen of the default adapter.
constexpr int16_t kVgaScreenMode = 9;

// The plotter's serial line: the bytes of the last plot, kept in memory. A
// plot stopped before it drew anything leaves none.
class PlotBytesPort : public SerialPort {
 public:
  void open(int32_t) override { bytes_.clear(); }
  void write(std::string_view bytes, int32_t) override { bytes_.append(bytes); }
  void close() override {}
  void discard() override { bytes_.clear(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::string graphName(PlotGraph graph) { return graph == PlotGraph::Cdf ? "CDF plot" : "probability plot"; }

// The graph on the screen and its plot file drawn on the plotter's whole
// page, as Alt-W draws it: the screen's PNG, the page's HP-GL and its
// renderings, appended to outputs; the message when any of it failed. A
// page the plotter refuses leaves the screen's PNG in outputs.
std::optional<std::string> keepGraph(const GraphicsAdapter& graphics, const std::string& plotFileName,
                                     FileSystem& files, PlotterState& plotterState, const HersheyFont* font,
                                     const std::string& base, const std::string& graphName,
                                     const std::string& title, std::vector<PlotOutput>& outputs) {
  std::string png = encodePng(graphics);
  if (png.empty()) return "cannot encode the graph screen of " + base + ".png";
  outputs.push_back({base + ".png", std::move(png)});
  PlotBytesPort port;
  std::string stopMessage;
  HP7475A(kWholePage, plotFileName, stopMessage, files, port, plotterState);
  if (!stopMessage.empty())
    return "the plotter stopped the page of the " + graphName + ": " + stopMessage + "; " +
           fs::path(base).filename().string() + "-page.hpgl, .svg and .pdf not written";
  const PlotPage page = interpretHpgl(port.bytes(), font);
  std::string svg = plotPageSvg(page, defaultPenTable(), title);
  std::string pdf = plotPagePdf(page, defaultPenTable(), cp437ToUtf8(title));
  if (pdf.empty()) return "cannot render " + base + "-page.pdf";
  outputs.push_back({base + "-page.hpgl", port.bytes()});
  outputs.push_back({base + "-page.svg", std::move(svg)});
  outputs.push_back({base + "-page.pdf", std::move(pdf)});
  return std::nullopt;
}

// How long a run waits while another puts its plots in the same folder;
// each holds the lock for a set's eight writes and renames only.
constexpr std::chrono::seconds kFolderLockWait{10};

// The pages of the exact fit beside the plotter's: base + "life-" + the
// chart's name + ".svg".
constexpr LifeChart kLifePages[] = {LifeChart::Probability, LifeChart::Reliability, LifeChart::Hazard};

std::string lifePagePath(const std::string& base, LifeChart chart) {
  return base + "life-" + lifeChartName(chart) + ".svg";
}

// The names of the set of base, in the order plotFiles draws them: the
// eight of the graphs and their pages, then the exact fit's three.
std::vector<std::string> setPaths(const std::string& base) {
  std::vector<std::string> paths;
  for (const char* graph : {"probability", "cdf"})
    for (const char* ending : {".png", "-page.hpgl", "-page.svg", "-page.pdf"})
      paths.push_back(base + graph + ending);
  for (LifeChart chart : kLifePages) paths.push_back(lifePagePath(base, chart));
  return paths;
}

// Removes the temporaries of the set's names and tells how many there were.
// REQUIRES: the folder's lock held: every run stages and renames its set
// under it, so the temporaries found are those of a run that died on the
// way (a SIGKILL, a power cut), never a live run's.
size_t removeOrphanedTemporaries(const std::vector<std::string>& paths) {
  size_t removed = 0;
  for (const std::string& path : paths) {
    for (const std::string& temporary : temporariesOf(path)) {
      std::error_code ignored;
      if (fs::remove(temporary, ignored)) ++removed;
    }
  }
  return removed;
}

std::string existsMessage(const std::string& path) { return path + " exists (--force replaces it)"; }

// Puts every file in place, or none: each staged first; a failure removes
// the temporaries and, when nothing was to be replaced, the files already
// put in place.
std::optional<std::string> placeAll(const std::vector<PlotOutput>& outputs, ExistingFile existing) {
  std::vector<StagedFile> staged;
  staged.reserve(outputs.size());
  for (const PlotOutput& output : outputs) {
    throwIfStopRequested();
    staged.emplace_back(output.path, output.bytes);
    if (staged.back().error()) return staged.back().error();
  }
  throwIfStopRequested();
  for (size_t i = 0; i < staged.size(); ++i) {
    if (auto problem = staged[i].commit(existing)) {
      if (existing == ExistingFile::kKeep) {
        std::error_code ignored;
        for (size_t k = 0; k < i; ++k) fs::remove(staged[k].path(), ignored);
        // Another run took the name since the check.
        if (nameTaken(staged[i].path())) return existsMessage(staged[i].path());
      }
      return problem;
    }
  }
  return std::nullopt;
}

}  // namespace

PlotNames::PlotNames(const std::vector<std::string>& files) {
  std::map<std::string, int> uses;
  for (const std::string& f : files) ++uses[fs::path(f).stem().string()];
  // A stem made with an argument number can be another file's own stem
  // (A.DAT twice and A-1.DAT): such a name takes the argument number once
  // more, until no two files share one.
  std::set<std::string> taken;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string stem = fs::path(files[i]).stem().string();
    std::string name = uses[stem] > 1 ? stem + "-" + std::to_string(i + 1) : stem;
    // Each pass makes a longer name; at most one pass per file before it.
    for (size_t pass = 0; taken.count(name) && pass <= i; ++pass) name += "-" + std::to_string(i + 1);
    taken.insert(name);
    stems_.push_back(name);
  }
}

Status preparePlotFolder(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    return Status::fileError("cannot make the plot folder " + dir + (ec ? ": " + ec.message() : ""));
  return {};
}

std::string plotPageTitle(const SampleRecord& file, const DistributionRecord& analysis, PlotGraph graph) {
  std::string name = file.title;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + " " + std::string(distributionName(analysis.distribution)) + " " + graphName(graph);
}

Status plotFiles(const SampleRecord& file, const DistributionRecord& a, const std::string& base,
                 std::vector<PlotOutput>& outputs) {
  // Interval data draws the fit through Turnbull's points; without a fit or
  // a point below F = 1 there is nothing to draw.
  if (a.interval && !a.plotOptions) return Status::noFit("no plots: there is no exact fit to draw");
  if (a.interval && a.sample.pointCount == 0)
    return Status::noFit("no plots: the nonparametric estimate has no step below F = 1 to draw");
  // The paper's time axis spans the estimate's steps: one time alone gives
  // it no width.
  if (a.interval && std::adjacent_find(a.sample.pointValues.begin(), a.sample.pointValues.end(),
                                       std::not_equal_to<>()) == a.sample.pointValues.end())
    return Status::noFit(
        "no plots: the nonparametric estimate has one step below F = 1; the plots need two at different "
        "times");
  const std::unique_ptr<ProgramState> state =
      plotStateOf(kVgaScreenMode, file.title, a.plotOptions.value_or(a.options), a.sample, a.fit);
  // Only the plots read the points (interval data comes with Turnbull's).
  if (a.result.ordinates) fillPlotPoints(state->sample, *a.result.ordinates, a.result.xo);
  GraphicsAdapter graphics;
  MemoryFileSystem files;
  const std::optional<HersheyFont> font = HersheyFont::load(kPlotterFontPath);
  std::optional<std::string> problem;
  try {
    setUpGraphScreen(*state, graphics);
    // Every graph that can be drawn is kept; each refusal is said.
    drawPlots(*state, graphics, files, [&](PlotGraph graph, const std::string& plotFileName) {
      throwIfStopRequested();
      std::optional<std::string> refused =
          keepGraph(graphics, plotFileName, files, state->plotterState, font ? &*font : nullptr,
                    base + (graph == PlotGraph::Cdf ? "cdf" : "probability"), graphName(graph),
                    plotPageTitle(file, a, graph), outputs);
      if (refused) problem = problem ? *problem + "; " + *refused : *refused;
    });
  } catch (const ProgramError& error) {
    problem = "plotting failed: error #" + std::to_string(error.code()) + " at line #" +
              std::to_string(error.location());
  }
  // The exact fit's own paper, R(t) and h(t), where it has a fit to draw.
  if (const std::optional<LifeCurves> curves = lifeCurves(file, a)) {
    std::string name = file.title;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (LifeChart chart : kLifePages)
      outputs.push_back({lifePagePath(base, chart), lifeChartDocument(*curves, chart, cp437ToUtf8(name))});
  }
  return problem ? Status::badData(*problem) : Status();
}

Status writePlots(const SampleRecord& file, const DistributionRecord& a, const std::string& stem,
                  const std::string& dir, ExistingFile existing) {
  const std::string base =
      (fs::path(dir) / (stem + "-" + asciiLower(std::string(distributionName(a.distribution))) + "-"))
          .string();
  const std::vector<std::string> paths = setPaths(base);
  if (existing == ExistingFile::kKeep) {
    const auto taken = std::find_if(paths.begin(), paths.end(), nameTaken);
    if (taken != paths.end()) {
      // A set left half renamed by a run that died is told apart by its
      // temporaries; they are of no use to anyone and go.
      const FolderLock lock(dir, kFolderLockWait);
      if (lock.error()) return Status::fileError(base + ": not written: " + *lock.error());
      if (removeOrphanedTemporaries(paths) > 0) {
        const auto found = std::count_if(paths.begin(), paths.end(), nameTaken);
        return Status::fileError(base + ": an incomplete set (" + std::to_string(found) + " of " +
                                 std::to_string(paths.size()) +
                                 " files, left by a run that stopped); --force replaces it");
      }
      return Status::fileError(existsMessage(*taken));
    }
  }
  std::vector<PlotOutput> outputs;
  // What was drawn is written, even beside a page the plotter refused.
  const Status drawn = plotFiles(file, a, base, outputs);
  // Nothing drawn replaces nothing: an old set stays as it was.
  if (outputs.empty()) return drawn;
  // One run at a time stages and renames a set in the folder: the files of
  // a set on disk are always one run's.
  const FolderLock lock(dir, kFolderLockWait);
  if (lock.error()) return Status::fileError(base + ": not written: " + *lock.error());
  removeOrphanedTemporaries(paths);
  if (std::optional<std::string> problem = placeAll(outputs, existing)) return Status::fileError(*problem);
  if (existing == ExistingFile::kReplace) {
    // A page not drawn this time is not left from the set it replaced.
    for (const std::string& path : paths) {
      if (std::none_of(outputs.begin(), outputs.end(),
                       [&](const PlotOutput& o) { return o.path == path; })) {
        std::error_code ignored;
        fs::remove(path, ignored);
      }
    }
  }
  return drawn;
}

std::optional<std::string> placePlotOutputs(const std::vector<PlotOutput>& outputs, ExistingFile existing) {
  return placeAll(outputs, existing);
}

}  // namespace velmora
