// Plotter pages as PDF through cairo, the only module that includes it: one
// page in landscape as the plotter holds the sheet, or the two halves of one
// sheet turned upright.
#pragma once

#include <string>

#include "platform/pen_table.h"
#include "platform/plot_page.h"

namespace velmora {

// Writes the page on an 11 by 8.5 inch landscape sheet; false when the file
// cannot be written.
bool writePlotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& path,
                      const std::string& title);

// The PDF file writePlotPagePdf writes, as bytes; empty when cairo fails.
std::string plotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& title);

// Writes two pages drawn on one sheet (a top-half plot and a bottom-half
// plot) turned a quarter turn clockwise to an 8.5 by 11 inch portrait page,
// so that both graphs stand upright, the top half above.
bool writeSheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                   const std::string& path, const std::string& title);

}  // namespace velmora
