#include "plot/group_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velmora {
namespace {

// The page, in SVG user units, and the plot area inside its margins.
constexpr double kWidth = 800, kHeight = 600;
constexpr double kLeft = 80, kRight = 180, kTop = 50, kBottom = 60;
// Colours of the groups in turn, chosen to stay apart for most readers.
constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#000000"};
// Ticks at most, so that their labels do not run together.
constexpr int kMaxTicks = 12;
constexpr double kInnerMargin = 0.03;

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

std::string tickLabel(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

}  // namespace

std::vector<ChartTick> logTicks(double low, double high) {
  std::vector<ChartTick> ticks;
  if (!(low > 0) || !(high > low)) return ticks;
  const int first = static_cast<int>(std::floor(std::log10(low)));
  const int last = static_cast<int>(std::ceil(std::log10(high)));
  // Within a decade or two every digit, over five only the powers.
  const std::vector<double> steps = last - first <= 2   ? std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}
                                    : last - first <= 5 ? std::vector<double>{1, 2, 5}
                                                        : std::vector<double>{1};
  for (int e = first; e <= last; ++e)
    for (double m : steps) {
      const double v = m * std::pow(10.0, e);
      if (v >= low / 1.0001 && v <= high * 1.0001) ticks.push_back({std::log10(v), tickLabel(v)});
    }
  return ticks;
}

std::vector<ChartTick> linearTicks(double low, double high) {
  std::vector<ChartTick> ticks;
  if (!(high > low)) return ticks;
  const double raw = (high - low) / 6;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  const double step = raw / p < 2 ? 2 * p : raw / p < 5 ? 5 * p : 10 * p;
  for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9 && ticks.size() < kMaxTicks;
       v += step)
    ticks.push_back({v, tickLabel(std::abs(v) < step * 1e-9 ? 0 : v)});
  return ticks;
}

std::string chartSvg(const Chart& chart) {
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
  auto take = [&](const ChartPoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  };
  for (const ChartSeries& s : chart.series) {
    for (const ChartPoint& p : s.points) take(p);
    for (const ChartPoint& p : s.line) take(p);
    for (const ChartPoint& p : s.marks) take(p);
  }
  for (const ChartTick& t : chart.xTicks) x0 = std::min(x0, t.at), x1 = std::max(x1, t.at);
  for (const ChartTick& t : chart.yTicks) y0 = std::min(y0, t.at), y1 = std::max(y1, t.at);
  if (!(x1 > x0)) x0 -= 1, x1 += 1;
  if (!(y1 > y0)) y0 -= 1, y1 += 1;
  // A margin inside the frame, so that no curve runs along it.
  const double mx = (x1 - x0) * kInnerMargin, my = (y1 - y0) * kInnerMargin;
  x0 -= mx, x1 += mx, y0 -= my, y1 += my;
  const double w = kWidth - kLeft - kRight, h = kHeight - kTop - kBottom;
  auto px = [&](double x) { return kLeft + (x - x0) / (x1 - x0) * w; };
  auto py = [&](double y) { return kTop + (y1 - y) / (y1 - y0) * h; };
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      num(kWidth) + "\" height=\"" + num(kHeight) + "\" viewBox=\"0 0 " + num(kWidth) + " " + num(kHeight) +
      "\" font-family=\"sans-serif\" font-size=\"12\">\n<title>" + escaped(chart.title) +
      "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  out += "<text x=\"" + num(kWidth / 2) + "\" y=\"28\" text-anchor=\"middle\" font-size=\"16\">" +
         escaped(chart.title) + "</text>\n";
  for (const ChartTick& t : chart.xTicks) {
    out += "<line x1=\"" + num(px(t.at)) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(px(t.at)) +
           "\" y2=\"" + num(kTop + h) + "\" stroke=\"#dddddd\"/>\n";
    out += "<text x=\"" + num(px(t.at)) + "\" y=\"" + num(kTop + h + 16) + "\" text-anchor=\"middle\">" +
           escaped(t.label) + "</text>\n";
  }
  for (const ChartTick& t : chart.yTicks) {
    out += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(py(t.at)) + "\" x2=\"" + num(kLeft + w) +
           "\" y2=\"" + num(py(t.at)) + "\" stroke=\"#dddddd\"/>\n";
    out += "<text x=\"" + num(kLeft - 6) + "\" y=\"" + num(py(t.at) + 4) + "\" text-anchor=\"end\">" +
           escaped(t.label) + "</text>\n";
  }
  out += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(kTop) + "\" width=\"" + num(w) + "\" height=\"" +
         num(h) + "\" fill=\"none\" stroke=\"black\"/>\n";
  out += "<text x=\"" + num(kLeft + w / 2) + "\" y=\"" + num(kHeight - 18) + "\" text-anchor=\"middle\">" +
         escaped(chart.xLabel) + "</text>\n";
  out += "<text transform=\"translate(22 " + num(kTop + h / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
         escaped(chart.yLabel) + "</text>\n";
  for (size_t i = 0; i < chart.series.size(); ++i) {
    const ChartSeries& s = chart.series[i];
    const std::string colour = kColours[i % std::size(kColours)];
    std::string path;
    for (const ChartPoint& p : s.line) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      path += (path.empty() ? "M" : " L") + num(px(p.x)) + " " + num(py(p.y));
    }
    if (!path.empty())
      out += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
    for (const ChartPoint& p : s.points)
      if (std::isfinite(p.x) && std::isfinite(p.y))
        out += "<circle cx=\"" + num(px(p.x)) + "\" cy=\"" + num(py(p.y)) +
               "\" r=\"3\" fill=\"none\" stroke=\"" + colour + "\"/>\n";
    for (const ChartPoint& p : s.marks)
      if (std::isfinite(p.x) && std::isfinite(p.y))
        out += "<path d=\"M" + num(px(p.x) - 4) + " " + num(py(p.y)) + " h8 M" + num(px(p.x)) + " " +
               num(py(p.y) - 4) + " v8\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
    const double ly = kTop + 10 + 20 * static_cast<double>(i);
    out += "<line x1=\"" + num(kLeft + w + 15) + "\" y1=\"" + num(ly) + "\" x2=\"" + num(kLeft + w + 40) +
           "\" y2=\"" + num(ly) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
    out += "<text x=\"" + num(kLeft + w + 46) + "\" y=\"" + num(ly + 4) + "\">" + escaped(s.name) +
           "</text>\n";
  }
  return out + "</svg>\n";
}

}  // namespace velmora
