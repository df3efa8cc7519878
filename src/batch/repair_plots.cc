#include "batch/repair_plots.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "batch/batch_plots.h"
#include "platform/exclusive_file.h"
#include "platform/folder_lock.h"
#include "platform/hershey_font.h"
#include "platform/hpgl_interpreter.h"
#include "platform/pen_table.h"
#include "platform/plot_page_pdf.h"
#include "platform/plot_page_png.h"
#include "platform/plot_page_svg.h"

namespace velmora {
namespace {

// As long as `velmora analyze --plots` waits for another run's set.
constexpr std::chrono::seconds kFolderLockWait{10};

}  // namespace

Status writeRepairPage(const std::string& hpgl, const std::string& dir, const std::string& name,
                       const std::string& title, ExistingFile existing) {
  if (Status made = preparePlotFolder(dir); !made.ok()) return made;
  const std::string base = (std::filesystem::path(dir) / name).string();
  const std::vector<std::string> paths = {base + ".hpgl", base + ".svg", base + ".pdf", base + ".png"};
  if (existing == ExistingFile::kKeep) {
    const auto taken = std::find_if(paths.begin(), paths.end(), nameTaken);
    if (taken != paths.end()) return Status::fileError(*taken + " exists (--force replaces it)");
  }
  const std::optional<HersheyFont> font = HersheyFont::load(kPlotterFontPath);
  const PlotPage page = interpretHpgl(hpgl, font ? &*font : nullptr);
  const std::string pdf = plotPagePdf(page, defaultPenTable(), title);
  if (pdf.empty()) return Status::fileError("cannot render " + paths[2]);
  const std::string png = plotPagePng(page, defaultPenTable());
  if (png.empty()) return Status::fileError("cannot encode " + paths[3]);
  const std::string bytes[] = {hpgl, plotPageSvg(page, defaultPenTable(), title), pdf, png};
  const FolderLock lock(dir, kFolderLockWait);
  if (lock.error()) return Status::fileError(base + ": not written: " + *lock.error());
  // Every run stages its files under the lock, so temporaries of these names
  // found now are those of a run that died on the way.
  for (const std::string& path : paths)
    for (const std::string& temporary : temporariesOf(path)) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
    }
  // Staged all first, so that a failure leaves none of the three in place.
  std::vector<StagedFile> staged;
  for (size_t i = 0; i < paths.size(); ++i) {
    staged.emplace_back(paths[i], bytes[i]);
    if (staged.back().error()) return Status::fileError(*staged.back().error());
  }
  for (size_t i = 0; i < staged.size(); ++i) {
    if (std::optional<std::string> problem = staged[i].commit(existing)) {
      if (existing == ExistingFile::kKeep) {
        std::error_code ignored;
        for (size_t k = 0; k < i; ++k) std::filesystem::remove(staged[k].path(), ignored);
      }
      return Status::fileError(*problem);
    }
  }
  return {};
}

}  // namespace velmora
