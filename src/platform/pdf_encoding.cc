// The PDF writer of the page library (cairo): one page in landscape as the
// plotter holds the sheet, or the two halves of one sheet turned upright.
#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/page_encoders.h"

namespace velmora {
namespace {

constexpr double kPointsPerUnit = 72.0 / kPlotterUnitsPerInch;
constexpr double kAreaLeft = (kSheetWidth - kPlotAreaWidth) / 2;  // sheet units
constexpr double kAreaBottom = (kSheetHeight - kPlotAreaHeight) / 2;

void drawPage(cairo_t* cr, const PlotPage& page, const PenTable& pens) {
  cairo_set_line_width(cr, kPenWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  int pen = -1;
  for (const PlotStroke& stroke : page.strokes) {
    if (stroke.pen != pen) {
      if (pen >= 0) cairo_stroke(cr);
      pen = stroke.pen;
      const PenColour c = pens[static_cast<size_t>(pen)];
      cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    }
    // A stroke of two equal points is a dot: cairo draws its round cap.
    cairo_move_to(cr, stroke.points[0].x, stroke.points[0].y);
    for (size_t k = 1; k < stroke.points.size(); ++k)
      cairo_line_to(cr, stroke.points[k].x, stroke.points[k].y);
  }
  if (pen >= 0) cairo_stroke(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    // No exception through cairo's C frames: the failure ends the document.
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Runs draw on a one-page PDF of the given size in points; the document's
// bytes, or nothing when cairo fails.
template <typename Draw>
std::string pdfBytes(double width, double height, const std::string& title, Draw draw) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "VELMORA");
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_show_page(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!drawn || !finished) return {};
  return bytes;
}

}  // namespace

namespace pages {

std::string plotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& title) {
  return pdfBytes(kSheetWidth * kPointsPerUnit, kSheetHeight * kPointsPerUnit, title, [&](cairo_t* cr) {
    // Plotter units, y upwards, the plotting area centred on the sheet.
    cairo_matrix_t m;
    cairo_matrix_init(&m, kPointsPerUnit, 0, 0, -kPointsPerUnit, kAreaLeft * kPointsPerUnit,
                      (kSheetHeight - kAreaBottom) * kPointsPerUnit);
    cairo_set_matrix(cr, &m);
    drawPage(cr, page, pens);
  });
}

std::string sheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                     const std::string& title) {
  return pdfBytes(kSheetHeight * kPointsPerUnit, kSheetWidth * kPointsPerUnit, title, [&](cairo_t* cr) {
    // The landscape sheet turned clockwise: plotter x runs down the page,
    // plotter y to the right, so the left (top-half) side comes on top.
    cairo_matrix_t m;
    cairo_matrix_init(&m, 0, kPointsPerUnit, kPointsPerUnit, 0, kAreaBottom * kPointsPerUnit,
                      kAreaLeft * kPointsPerUnit);
    cairo_set_matrix(cr, &m);
    drawPage(cr, top, pens);
    drawPage(cr, bottom, pens);
  });
}

}  // namespace pages
}  // namespace velmora
