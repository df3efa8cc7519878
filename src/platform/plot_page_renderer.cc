#include "platform/plot_page_renderer.h"

#include <cerrno>
#include <utility>

#include "platform/atomic_file_write.h"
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

std::vector<PlotPageRenderer::PageFile> PlotPageRenderer::render(
    std::string_view stream, const std::string& base, const std::string& name,
    const std::function<std::string()>& sheetPath) {
  const auto write = [](const std::string& path, const std::string& bytes, ExistingFile existing) {
    return PageFile{path, bytes.empty() ? EIO : writeFileAtomically(path, bytes, {existing, false})};
  };
  PlotPage page = interpretHpgl(stream, font());
  std::vector<PageFile> files;
  files.push_back(write(base + ".svg", plotPageSvg(page, pens_, name), ExistingFile::kReplace));
  files.push_back(write(base + ".pdf", plotPagePdf(page, pens_, name), ExistingFile::kReplace));

  const PageHalf half = pageHalf(page);
  if (half == PageHalf::kBottom && topHalf_) {
    files.push_back(
        write(sheetPath(), sheetPdf(*topHalf_, page, pens_, topName_ + " + " + name), ExistingFile::kKeep));
  }
  topHalf_.reset();
  if (half == PageHalf::kTop) {
    topHalf_ = std::move(page);
    topName_ = name;
  }
  return files;
}

}  // namespace velmora
