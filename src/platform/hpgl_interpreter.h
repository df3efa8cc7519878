// An HP-GL interpreter that carries out a plotter stream as the HP 7475A
// does on A-size paper and records what its pens draw: strokes clipped to
// the input window, labels in the plotter's stroke lettering with the text
// they carry. Unknown or malformed instructions are skipped with a warning.
#pragma once

#include <string_view>

#include "platform/hershey_font.h"
#include "platform/plot_page.h"

namespace velmora {

// Pens of the plotter's carousel, numbered 1 to 6; pen 0 is no pen.
inline constexpr int kPlotterPenCount = 6;

// Draws the stream on a fresh page. Without a font the labels are recorded
// with their text and place but no strokes.
PlotPage interpretHpgl(std::string_view stream, const HersheyFont* font);

}  // namespace velmora
