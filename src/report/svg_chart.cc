#include "report/svg_chart.h"

#include <algorithm>
#include <cstdio>

namespace velmora::chart {

std::string label(double v) {
  if (std::fabs(v) < 1e-12) v = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// 1-2-5 ticks of a log axis; the axis widened to the ticks around it.
std::vector<Tick> logTicks(Axis& axis) {
  static constexpr double kSteps[] = {1, 2, 5};
  const double first = std::floor(std::log10(axis.lo)), last = std::ceil(std::log10(axis.hi));
  std::vector<double> all;
  for (double k = first - 1; k <= last; ++k)
    for (double m : kSteps) all.push_back(m * std::pow(10.0, k));
  double lo = all.front(), hi = all.back();
  for (double v : all)
    if (v <= axis.lo * (1 + 1e-9)) lo = v;
  for (auto v = all.rbegin(); v != all.rend(); ++v)
    if (*v >= axis.hi * (1 - 1e-9)) hi = *v;
  axis.lo = lo;
  axis.hi = hi;
  const bool full = std::log10(hi / lo) <= kDecadesLabelledInFull;
  std::vector<Tick> ticks;
  for (double v : all) {
    if (v < lo * (1 - 1e-9) || v > hi * (1 + 1e-9)) continue;
    const double mantissa = v / std::pow(10.0, std::floor(std::log10(v) + 1e-9));
    ticks.push_back({v, full || std::fabs(mantissa - 1) < 1e-6});
  }
  return ticks;
}

// Ticks of a linear axis at a 1-2-5 step; the axis widened to them.
std::vector<Tick> linearTicks(Axis& axis) {
  const double raw = (axis.hi - axis.lo) / kLinearTicks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  axis.lo = std::floor(axis.lo / step + 1e-9) * step;
  axis.hi = std::ceil(axis.hi / step - 1e-9) * step;
  std::vector<Tick> ticks;
  for (double v = axis.lo; v <= axis.hi + step * 1e-6; v += step) ticks.push_back({v, true});
  return ticks;
}

// A path through the points, broken where one is not finite.
std::string pathOf(const std::vector<std::pair<double, double>>& xy) {
  std::string d;
  bool pen = false;
  for (const auto& [x, y] : xy) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      pen = false;
      continue;
    }
    d += (pen ? "L" : "M") + coordinate(x) + " " + coordinate(y);
    pen = true;
  }
  return d;
}

void drawLine(ChartWriter& w, const std::vector<std::pair<double, double>>& xy, const char* colour,
              const char* extra) {
  const std::string d = pathOf(xy);
  if (!d.empty()) w.raw("<path d=\"" + d + "\" fill=\"none\" stroke=\"" + colour + "\" " + extra + "/>\n");
}

// The band between two lines: shaded where both are there, each edge
// dashed.
void drawBand(ChartWriter& w, const std::vector<std::pair<double, double>>& lower,
              const std::vector<std::pair<double, double>>& upper) {
  auto finite = [](const std::vector<std::pair<double, double>>& xy) {
    return std::all_of(xy.begin(), xy.end(),
                       [](const auto& p) { return std::isfinite(p.first) && std::isfinite(p.second); });
  };
  if (!lower.empty() && finite(lower) && finite(upper)) {
    std::vector<std::pair<double, double>> ring = upper;
    ring.insert(ring.end(), lower.rbegin(), lower.rend());
    w.raw("<path d=\"" + pathOf(ring) + "Z\" fill=\"" + kBandColour +
          "\" fill-opacity=\"0.3\" stroke=\"none\"/>\n");
  }
  drawLine(w, lower, kFitColour, "stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
  drawLine(w, upper, kFitColour, "stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
}

std::string circle(double x, double y) {
  return "<circle cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) +
         "\" r=\"3.6\" fill=\"#FFFFFF\" stroke=\"" + kDataColour + "\" stroke-width=\"1.6\"/>";
}

std::string diamond(double x, double y) {
  return "<path d=\"M" + coordinate(x) + " " + coordinate(y - 5.5) + "L" + coordinate(x + 5.5) + " " +
         coordinate(y) + "L" + coordinate(x) + " " + coordinate(y + 5.5) + "L" + coordinate(x - 5.5) + " " +
         coordinate(y) + "Z\" fill=\"" + kLifeColour + "\" stroke=\"#000000\" stroke-width=\"0.8\"/>";
}

}  // namespace velmora::chart
