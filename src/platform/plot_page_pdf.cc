#include "platform/plot_page_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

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

// Runs draw on a one-page PDF surface, which it finishes and destroys.
template <typename Draw>
bool drawPdf(cairo_surface_t* surface, const std::string& title, Draw draw) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "VELMORA");
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_show_page(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return drawn && written;
}

// Runs draw on a one-page PDF of the given size in points.
template <typename Draw>
bool writePdf(const std::string& path, double width, double height, const std::string& title, Draw draw) {
  return drawPdf(cairo_pdf_surface_create(path.c_str(), width, height), title, draw);
}

// cairo's output appended to a string; a failed append stops the output.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Plotter units, y upwards, the plotting area centred on the landscape sheet.
void drawLandscape(cairo_t* cr, const PlotPage& page, const PenTable& pens) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, kPointsPerUnit, 0, 0, -kPointsPerUnit, kAreaLeft * kPointsPerUnit,
                    (kSheetHeight - kAreaBottom) * kPointsPerUnit);
  cairo_set_matrix(cr, &m);
  drawPage(cr, page, pens);
}

}  // namespace

bool writePlotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& path,
                      const std::string& title) {
  return writePdf(path, kSheetWidth * kPointsPerUnit, kSheetHeight * kPointsPerUnit, title,
                  [&](cairo_t* cr) { drawLandscape(cr, page, pens); });
}

std::string plotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& title) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      appendBytes, &bytes, kSheetWidth * kPointsPerUnit, kSheetHeight * kPointsPerUnit);
  if (!drawPdf(surface, title, [&](cairo_t* cr) { drawLandscape(cr, page, pens); })) return {};
  return bytes;
}

bool writeSheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                   const std::string& path, const std::string& title) {
  return writePdf(path, kSheetHeight * kPointsPerUnit, kSheetWidth * kPointsPerUnit, title,
                  [&](cairo_t* cr) {
                    // The landscape sheet turned clockwise: plotter x runs down the page,
                    // plotter y to the right, so the left (top-half) side comes on top.
                    cairo_matrix_t m;
                    cairo_matrix_init(&m, 0, kPointsPerUnit, kPointsPerUnit, 0,
                                      kAreaBottom * kPointsPerUnit, kAreaLeft * kPointsPerUnit);
                    cairo_set_matrix(cr, &m);
                    drawPage(cr, top, pens);
                    drawPage(cr, bottom, pens);
                  });
}

}  // namespace velmora
