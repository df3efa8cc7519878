#include "platform/plot_page_pdf.h"

#include "platform/atomic_file_write.h"
#include "platform/page_encoders.h"

namespace velmora {

std::string plotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& title) {
  const PageEncoders* encoders = pageEncoders();
  if (encoders == nullptr) return {};
  return encoders->pagePdf(page, pens, title);
}

std::string sheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                     const std::string& title) {
  const PageEncoders* encoders = pageEncoders();
  if (encoders == nullptr) return {};
  return encoders->sheetPdf(top, bottom, pens, title);
}

bool writePlotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& path,
                      const std::string& title) {
  const std::string bytes = plotPagePdf(page, pens, title);
  return !bytes.empty() && writeFileAtomically(path, bytes) == 0;
}

bool writeSheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                   const std::string& path, const std::string& title) {
  const std::string bytes = sheetPdf(top, bottom, pens, title);
  return !bytes.empty() && writeFileAtomically(path, bytes) == 0;
}

}  // namespace velmora
