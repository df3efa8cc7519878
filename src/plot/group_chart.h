// A page of several groups' curves and points in one SVG picture: the
// groups on one probability plot, or their likelihood contours. The caller
// puts every point on the chart's own scales (logs, the paper's y); the
// chart draws axes with the tick labels it is given.
#pragma once

#include <string>
#include <vector>

namespace velmora {

struct ChartPoint {
  double x = 0, y = 0;
};

struct ChartSeries {
  std::string name;                // in the legend
  std::vector<ChartPoint> points;  // drawn as marks
  std::vector<ChartPoint> line;    // drawn as a polyline (one curve)
  std::vector<ChartPoint> marks;   // single marked points (a fit's top)
};

struct ChartTick {
  double at = 0;      // on the chart's scale
  std::string label;  // as shown
};

struct Chart {
  std::string title;
  std::string xLabel, yLabel;
  std::vector<ChartTick> xTicks, yTicks;
  std::vector<ChartSeries> series;
};

// The chart as an SVG document; the axes span the ticks and every point.
std::string chartSvg(const Chart& chart);

// Ticks at 1, 2, 5 times the powers of ten over [low, high] on a log10
// scale (low, high > 0), or at round steps on a linear one.
std::vector<ChartTick> logTicks(double low, double high);
std::vector<ChartTick> linearTicks(double low, double high);

}  // namespace velmora
