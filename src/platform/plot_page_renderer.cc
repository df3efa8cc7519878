#include "platform/plot_page_renderer.h"

#include <fstream>
#include <utility>

#include "platform/hpgl_interpreter.h"
#include "platform/plot_page_pdf.h"
#include "platform/plot_page_svg.h"

namespace velmora {

PageHalf pageHalf(const PlotPage& page) {
  if (page.strokes.empty()) return PageHalf::kNone;
  const double middle = kPlotAreaWidth / 2;
  bool left = true, right = true;
  for (const PlotStroke& stroke : page.strokes) {
    left = left && stroke.window.right < middle;
    right = right && stroke.window.left > middle;
  }
  return left ? PageHalf::kTop : right ? PageHalf::kBottom : PageHalf::kNone;
}

PlotPageRenderer::PlotPageRenderer(PenTable pens, std::string fontPath)
    : pens_(pens), fontPath_(std::move(fontPath)) {}

const HersheyFont* PlotPageRenderer::font() {
  if (!fontRead_) font_ = HersheyFont::load(fontPath_);
  fontRead_ = true;
  return font_ ? &*font_ : nullptr;
}

void PlotPageRenderer::render(std::string_view stream, const std::string& base, const std::string& name,
                              const std::function<std::string()>& sheetPath) {
  PlotPage page = interpretHpgl(stream, font());
  {
    std::ofstream svg(base + ".svg", std::ios::binary | std::ios::trunc);
    svg << plotPageSvg(page, pens_, name);
  }
  writePlotPagePdf(page, pens_, base + ".pdf", name);

  const PageHalf half = pageHalf(page);
  if (half == PageHalf::kBottom && topHalf_) {
    writeSheetPdf(*topHalf_, page, pens_, sheetPath(), topName_ + " + " + name);
  }
  topHalf_.reset();
  if (half == PageHalf::kTop) {
    topHalf_ = std::move(page);
    topName_ = name;
  }
}

}  // namespace velmora
