// A plotter page as a PNG image: the A-size sheet in landscape, white, with
// every stroke of the page (labels' included) drawn in its pen's colour, as
// the SVG and PDF renderings place them, for viewers that show no vector
// page.
#pragma once

#include <string>

#include "platform/pen_table.h"
#include "platform/plot_page.h"

namespace velmora {

// Pixels across the sheet of a page image: 100 to the inch.
inline constexpr int kPlotPagePngWidth = 1100;

// The PNG file of the page, `width` pixels across; empty on failure.
// REQUIRES: width > 0.
std::string plotPagePng(const PlotPage& page, const PenTable& pens, int width = kPlotPagePngWidth);

}  // namespace velmora
