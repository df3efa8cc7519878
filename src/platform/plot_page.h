// The record of one plotter page: every stroke the pens drew, in plotter
// units, and every label with the text it carries. Written by the HP-GL
// interpreter, read by the SVG and PDF writers and by tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

// The HP 7475A's plotting area on A-size paper, in plotter units of
// 0.025 mm (1016 to the inch), and the sheet around it: 11 by 8.5 inches,
// the area centred on it.
inline constexpr double kPlotAreaWidth = 10365;
inline constexpr double kPlotAreaHeight = 7962;
inline constexpr double kSheetWidth = 11 * 1016.0;
inline constexpr double kSheetHeight = 8.5 * 1016.0;
inline constexpr double kPlotterUnitsPerInch = 1016;
// Pen tip width drawn for every pen: a 0.3 mm fibre tip.
inline constexpr double kPenWidth = 12;

struct PlotPoint {
  double x = 0, y = 0;
  bool operator==(const PlotPoint&) const = default;
};

// A rectangle in plotter units, edges included.
struct PlotWindow {
  double left = 0, bottom = 0, right = kPlotAreaWidth, top = kPlotAreaHeight;
  bool contains(PlotPoint p, double slack = 1e-6) const {
    return p.x >= left - slack && p.x <= right + slack && p.y >= bottom - slack && p.y <= top + slack;
  }
  bool operator==(const PlotWindow&) const = default;
};

// A polyline drawn with one pen, already clipped to the window that was in
// force; a single point drawn twice is a dot.
struct PlotStroke {
  int pen = 1;
  PlotWindow window;
  std::vector<PlotPoint> points;
};

// One label as the reader sees it: the characters of consecutive LB
// instructions joined only by character moves (CP), which is how sub- and
// superscripts arrive. Its strokes are strokes[firstStroke ..
// firstStroke + strokeCount) of the page.
struct PlotLabel {
  std::string text;  // printable characters in the order drawn
  int pen = 1;
  PlotPoint origin;      // pen position when the first character came
  PlotPoint direction;   // unit vector along the baseline
  double charWidth = 0;  // character body, plotter units
  double charHeight = 0;
  size_t firstStroke = 0;
  size_t strokeCount = 0;
  bool clipped = false;  // some of its strokes fell outside the window
};

struct PlotPage {
  std::vector<PlotStroke> strokes;
  std::vector<PlotLabel> labels;
  int skippedInstructions = 0;        // unknown or malformed, with a warning each
  std::vector<std::string> warnings;  // the first few, for the reader of the page
};

}  // namespace velmora
