// Plotter pages as PDF through cairo, the only module that includes it: one
// page in landscape as the plotter holds the sheet, or the two halves of one
// sheet turned upright.
#pragma once

#include <string>

#include "platform/pen_table.h"
#include "platform/plot_page.h"

namespace velmora {

// The PDF document of the page on an 11 by 8.5 inch landscape sheet; empty
// when cairo fails.
std::string plotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& title);

// The PDF document of two pages drawn on one sheet (a top-half plot and a
// bottom-half plot) turned a quarter turn clockwise to an 8.5 by 11 inch
// portrait page, so that both graphs stand upright, the top half above.
std::string sheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                     const std::string& title);

// The documents above written whole to path (replacing a file there only by
// a complete one); false when the file cannot be written.
bool writePlotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& path,
                      const std::string& title);

bool writeSheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                   const std::string& path, const std::string& title);

}  // namespace velmora
