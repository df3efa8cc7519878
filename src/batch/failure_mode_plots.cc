/*
 * Turns a fitted failure-mode record into one plotter program, interprets that into a page, and
 * renders the page as SVG and PDF, so the three outputs share one drawing. Everything is rendered
 * in memory first; the folder lock is taken only for placing the files.
 */
#include "batch/failure_mode_plots.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "batch/batch_plots.h"
#include "platform/folder_lock.h"
#include "platform/hershey_font.h"
#include "platform/hpgl_interpreter.h"
#include "platform/pen_table.h"
#include "platform/plot_page_pdf.h"
#include "platform/plot_page_svg.h"
#include "plot/failure_mode_plot.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// As long as the other plot sets wait for the folder.
constexpr std::chrono::seconds kFolderLockWait{10};

}  // namespace

Status writeFailureModePlots(const FailureModeRecord& record, const FailureModeData& data,
                             const std::string& stem, const std::string& dir, ExistingFile existing) {
  // With dir "out" and stem "pump" the three names start with out/pump-, then the model's name, so
  // plots of two differently named models of one file do not collide.
  const std::string base = (fs::path(dir) / (stem + "-" + failureModeModelName(record.model))).string();
  const std::string title = fs::path(record.path).filename().string() + " " +
                            failureModeModelName(record.model) + " probability plot";
  const std::string hpgl = failureModePlotHpgl(record, data, title);
  const std::optional<HersheyFont> font = HersheyFont::load(kPlotterFontPath);
  // When the font does not load, the interpreter gets a null pointer and the page is still made.
  const PlotPage page = interpretHpgl(hpgl, font ? &*font : nullptr);
  const std::string pdf = plotPagePdf(page, defaultPenTable(), title);
  if (pdf.empty()) return Status::fileError("cannot render " + base + "-probability-page.pdf");
  const std::vector<PlotOutput> outputs = {
      {base + "-probability-page.hpgl", hpgl},
      {base + "-probability-page.svg", plotPageSvg(page, defaultPenTable(), title)},
      {base + "-probability-page.pdf", pdf}};
  // Held until the function returns, so it covers the whole placing step.
  const FolderLock lock(dir, kFolderLockWait);
  if (lock.error()) return Status::fileError(base + ": not written: " + *lock.error());
  if (std::optional<std::string> problem = placePlotOutputs(outputs, existing))
    return Status::fileError(*problem);
  return {};
}

}  // namespace velmora
