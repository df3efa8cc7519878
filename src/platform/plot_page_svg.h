// A plotter page as SVG: the A-size sheet in landscape with the plotting
// area centred on it, the strokes of each pen as paths, and each label a
// group of strokes whose <title> holds its text, so that the page can be
// searched and read aloud.
#pragma once

#include <string>
#include <string_view>

#include "platform/pen_table.h"
#include "platform/plot_page.h"

namespace velmora {

// The SVG document of a page; title names it, and skipped instructions are
// told in its description.
std::string plotPageSvg(const PlotPage& page, const PenTable& pens, std::string_view title);

}  // namespace velmora
