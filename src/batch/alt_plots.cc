/*
 * Draws two graphs for each usable fit of an accelerated life test and saves each graph as HP-GL,
 * SVG and PDF. The HP-GL text is the one source: it is interpreted once into a page, and both
 * renderings are made from that page. The first failure ends the work with its message, and
 * nothing here removes the files written before it.
 */
#include "batch/alt_plots.h"

#include <optional>

#include "batch/batch_plots.h"
#include "platform/cp437.h"
#include "platform/exclusive_file.h"
#include "platform/hershey_font.h"
#include "platform/hpgl_interpreter.h"
#include "platform/pen_table.h"
#include "platform/plot_page_pdf.h"
#include "platform/plot_page_svg.h"
#include "plot/alt_plot.h"

namespace velmora {

Status writeAltPlots(const AltRecord& record, std::span<const StressedObservation> units,
                     const std::string& stem, const std::string& dir, bool force) {
  if (Status prepared = preparePlotFolder(dir); !prepared.ok()) return prepared;
  const std::optional<HersheyFont> font = HersheyFont::load(kPlotterFontPath);
  const ExistingFile existing = force ? ExistingFile::kReplace : ExistingFile::kKeep;
  for (const AltFitRecord& f : record.fits) {
    // Passing over a fit with a problem is not a failure: the status can still be ok.
    if (!f.problem.empty()) continue;
    const std::string base = dir + "/" + stem + "-" + asciiLower(std::string(fittedName(f.distribution))) +
                             "-" + stats::lifeStressName(f.fit.relation) + "-";
    const std::pair<const char*, std::string> pages[] = {
        {"life-stress", altLifeStressHpgl(record, f, units)},
        {"probability", altProbabilityHpgl(record, f, units)}};
    for (const auto& [graph, hpgl] : pages) {
      const std::string path = base + graph + "-page";
      const std::string title = stem + " " + std::string(fittedName(f.distribution)) + " " +
                                stats::lifeStressName(f.fit.relation) + " " + graph;
      // The font is optional: when none was loaded, the interpreter gets a null pointer.
      const PlotPage page = interpretHpgl(hpgl, font ? &*font : nullptr);
      const std::string pdf = plotPagePdf(page, defaultPenTable(), title);
      // An empty PDF means the rendering failed. Testing it before the writes keeps such a graph
      // from leaving an HP-GL or SVG file behind.
      if (pdf.empty()) return Status::fileError("cannot render " + path + ".pdf");
      const std::pair<std::string, std::string> files[] = {
          {path + ".hpgl", hpgl},
          {path + ".svg", plotPageSvg(page, defaultPenTable(), title)},
          {path + ".pdf", pdf}};
      for (const auto& [name, bytes] : files)
        if (std::optional<std::string> failed = writeFileWhole(name, bytes, existing))
          return Status::fileError(*failed);
    }
  }
  return {};
}

}  // namespace velmora
