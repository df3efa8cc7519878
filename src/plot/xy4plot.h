// XY4PLOT: the screen plotter. A frame set-up call scales both axes from a
// point set, prints titles, division values and factors, draws the grid and
// hands the frame back in plotParams; later calls draw further point sets in
// that frame as clipped lines, small circles or a smoothed curve.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "platform/graphics_adapter.h"

namespace velmora {

namespace loc {
inline constexpr int32_t kScaleAxisFactor = 5300;  // log of an all-zero axis
inline constexpr int32_t kScaleAxisStep = 5301;    // log of an axis without spread
inline constexpr int32_t kPlotScreenMode = 5302;   // plotParams(13) not 2, 3 or 9
inline constexpr int32_t kPlotPointCount = 5303;   // nPoints beyond the value arrays
inline constexpr int32_t kPlotCurveCount = 5304;   // smoothed curve too long for nPoints
}  // namespace loc

// Screen geometry of one graph-screen mode: pixel edges of the frame and the
// text grid of the character cells.
struct PlotGeometry {
  int16_t mode;
  int16_t textRows;
  int16_t middleRow;
  int16_t cellWidth;
  int16_t cellHeight;
  float left;
  float right;
  float bottom;
  float top;
};

// Geometry of mode 2, 3 or 9; any other mode goes to the error trap.
const PlotGeometry& plotGeometry(int mode);

// Text positions that follow from the frame (rows and columns from 1).
struct PlotTextLayout {
  int titleRow;        // rT
  int bottomValueRow;  // rB
  int valueColumn;     // cL
  int lastColumn;      // cR
};
PlotTextLayout plotTextLayout(const PlotGeometry& geometry);

// Tidy scaling of one axis: data = scaled value * factor.
struct AxisScale {
  float factor;
  float minimum;  // scaled
  float maximum;  // scaled
  float step;     // scaled
  int16_t divisions;
};

// Axis from the data's extremes with about `target` divisions. An axis of
// zeros, or of one value, takes the log of zero: Illegal function call.
AxisScale scaleAxis(float low, float high, float target);

// Frame edges in pixels (top is the smaller row number).
struct PlotFrame {
  float left;
  float right;
  float top;
  float bottom;
};

// Cohen-Sutherland clipping of the segment from start (xs, ys) to end
// (xe, ye) to the frame; false when nothing of it is inside. The ends come
// back moved onto the frame and possibly exchanged.
bool clipSegment(float& xs, float& ys, float& xe, float& ye, const PlotFrame& frame);

// Smoothing basis, [matrix][point P(k-1)..P(k+2)][power t^3, t^2, t, 1];
// the curve coefficient is the sum of point * entry divided by 6. Matrices:
// first interval, interior intervals (uniform cubic B-spline), last interval.
inline constexpr int kFirstInterval = 0;
inline constexpr int kInteriorInterval = 1;
inline constexpr int kLastInterval = 2;
inline constexpr std::array<std::array<std::array<int16_t, 4>, 4>, 3> splineBasis = {{
    {{{0, 0, 0, 0}, {1, 0, -6, 6}, {-2, 0, 6, 0}, {1, 0, 0, 0}}},
    {{{-1, 3, -3, 1}, {3, -6, 0, 4}, {-3, 3, 3, 1}, {1, 0, 0, 0}}},
    {{{-1, 3, -3, 1}, {2, -6, 0, 4}, {-1, 3, 3, 1}, {0, 0, 0, 0}}},
}};

inline constexpr const char* kNoGridMessage = "No grid drawn, CHECK Qflg parameter";

// The screen plotter. Qflg: 1 frame set-up; 0 or less set-up and unclipped
// polyline; 2 clipped polyline; 3 circles; 4 (and 6 or more) circles then a
// smoothed curve of 6 * (nPoints - 1) points drawn as in mode 2, with nPoints,
// Qflg (2) and the value arrays rewritten; 5 as 4, also appending each curve
// point to *file1 as a plot-file point record. xValues and yValues hold
// element k at index k - 1. REQUIRES: graphics in the mode of plotParams(13).
void XY4PLOT(int16_t& nPoints, std::vector<float>& xValues, std::vector<float>& yValues, int16_t& Qflg,
             const std::string& topTitle, const std::string& xTitle, const std::string& yTitle,
             PlotParams& plotParams, Xy4PlotState& kept, GraphicsAdapter& graphics, std::string* file1);

}  // namespace velmora
