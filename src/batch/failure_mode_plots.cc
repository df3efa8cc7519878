#include "batch/failure_mode_plots.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/hershey_font.h"
#include "platform/hpgl_interpreter.h"
#include "platform/pen_table.h"
#include "platform/plot_page_pdf.h"
#include "platform/plot_page_svg.h"
#include "platform/stop_signals.h"
#include "plot/failure_mode_plot.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// As long as the other plot sets wait for the folder.
constexpr std::chrono::seconds kFolderLockWait{10};

}  // namespace

Status writeFailureModePlots(const FailureModeRecord& record, const FailureModeData& data,
                             const std::string& stem, const std::string& dir, ExistingFile existing) {
  const std::string base = (fs::path(dir) / (stem + "-" + failureModeModelName(record.model))).string();
  const std::string title = fs::path(record.path).filename().string() + " " +
                            failureModeModelName(record.model) + " probability plot";
  const std::string hpgl = failureModePlotHpgl(record, data, title);
  const std::optional<HersheyFont> font = HersheyFont::load(kPlotterFontPath);
  const PlotPage page = interpretHpgl(hpgl, font ? &*font : nullptr);
  const std::string pdf = plotPagePdf(page, defaultPenTable(), title);
  if (pdf.empty()) return Status::fileError("cannot render " + base + "-probability-page.pdf");
  const std::vector<std::pair<std::string, std::string>> outputs = {
      {base + "-probability-page.hpgl", hpgl},
      {base + "-probability-page.svg", plotPageSvg(page, defaultPenTable(), title)},
      {base + "-probability-page.pdf", pdf}};
  const FolderLock lock(dir, kFolderLockWait);
  if (lock.error()) return Status::fileError(base + ": not written: " + *lock.error());
  std::vector<StagedFile> staged;
  for (const auto& [path, bytes] : outputs) {
    throwIfStopRequested();
    staged.emplace_back(path, bytes);
    if (staged.back().error()) return Status::fileError(*staged.back().error());
  }
  for (size_t i = 0; i < staged.size(); ++i) {
    if (std::optional<std::string> problem = staged[i].commit(existing)) {
      // None of the set stays when a part of it cannot be put in place.
      std::error_code ignored;
      if (existing == ExistingFile::kKeep)
        for (size_t k = 0; k < i; ++k) fs::remove(staged[k].path(), ignored);
      return Status::fileError(*problem);
    }
  }
  return {};
}

}  // namespace velmora
