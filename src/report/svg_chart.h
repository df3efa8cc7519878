// The frame of the SVG charts of the HTML report: one chart's size, the
// Okabe-Ito colours, axes (log with 1-2-5 ticks, or linear), the frame with
// its grid and labels, a legend along the foot, lines, bands and markers.
// Each chart (report/life_charts.h and the analyses' charts) draws its
// curves on it.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "report/markup_text.h"

namespace velmora::chart {


// The chart's frame in SVG units (at 96 dpi about 17 cm by 12.7 cm, the
// width of an A4 page's text).
constexpr double kWidth = 640, kHeight = 480;
constexpr double kLeft = 76, kRight = 616, kTop = 46, kBottom = 376;
// The Okabe-Ito colours: blue for the fit, sky blue for its band,
// vermillion for the data, bluish green for the lives, grey for the grid.
constexpr const char* kFitColour = "#0072B2";
constexpr const char* kBandColour = "#56B4E9";
constexpr const char* kDataColour = "#D55E00";
constexpr const char* kLifeColour = "#009E73";
constexpr const char* kGridColour = "#C8C8C8";
// The percent-failed ticks of the paper, and its range.
constexpr double kPercentTicks[] = {0.1, 1, 5, 10, 20, 50, 63.2, 90, 99, 99.9};
constexpr double kPercentMinor[] = {0.2, 0.5, 2, 3, 30, 40, 60, 70, 80, 95, 99.5};
constexpr double kPaperLow = 0.001, kPaperHigh = 0.999;
// More decades than this label only the powers of ten.
constexpr double kDecadesLabelledInFull = 4;
// Linear axes take about this many ticks.
constexpr double kLinearTicks = 6;

std::string label(double v);

// An axis: the value's position in [from, to] of SVG units.
struct Axis {
  double lo = 0, hi = 1;
  bool log = false;
  double from = 0, to = 1;
  double at(double v) const {
    const double s =
        log ? (std::log(v) - std::log(lo)) / (std::log(hi) - std::log(lo)) : (v - lo) / (hi - lo);
    return from + s * (to - from);
  }
};

struct Tick {
  double value;
  bool labelled;
};

// 1-2-5 ticks of a log axis; the axis widened to the ticks around it.
std::vector<Tick> logTicks(Axis& axis);

// Ticks of a linear axis at a 1-2-5 step; the axis widened to them.
std::vector<Tick> linearTicks(Axis& axis);

class ChartWriter {
 public:
  ChartWriter(std::string id, std::string title, std::string summary) : id_(std::move(id)) {
    out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + coordinate(kWidth) +
           " " + coordinate(kHeight) + "\" width=\"" + coordinate(kWidth) + "\" height=\"" +
           coordinate(kHeight) + "\" role=\"img\" aria-labelledby=\"" + id_ + "-title " + id_ +
           "-desc\" aria-label=\"" + markupEscaped(title + ". " + summary) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n<title id=\"" + id_ + "-title\">" +
           markupEscaped(title) + "</title>\n<desc id=\"" + id_ + "-desc\">" + markupEscaped(summary) +
           "</desc>\n" + "<rect width=\"" + coordinate(kWidth) + "\" height=\"" + coordinate(kHeight) +
           "\" fill=\"#FFFFFF\"/>\n" + "<clipPath id=\"" + id_ + "-area\"><rect x=\"" + coordinate(kLeft) +
           "\" y=\"" + coordinate(kTop) + "\" width=\"" + coordinate(kRight - kLeft) + "\" height=\"" +
           coordinate(kBottom - kTop) + "\"/></clipPath>\n";
    text(kWidth / 2, 24, title, "middle", "font-size=\"15\" font-weight=\"bold\"");
  }

  void text(double x, double y, const std::string& s, const char* anchor, const std::string& extra = "") {
    out_ += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" text-anchor=\"" + anchor + "\"" +
            (extra.empty() ? "" : " " + extra) + ">" + markupEscaped(s) + "</text>\n";
  }
  void line(double x1, double y1, double x2, double y2, const std::string& style) {
    out_ += "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" + coordinate(x2) +
            "\" y2=\"" + coordinate(y2) + "\" " + style + "/>\n";
  }
  void raw(const std::string& s) { out_ += s; }
  void openData() { out_ += "<g clip-path=\"url(#" + id_ + "-area)\">\n"; }
  void closeGroup() { out_ += "</g>\n"; }
  // The frame, the grid and the ticks' labels of both axes.
  void frame(const Axis& x, const std::vector<Tick>& xTicks, const Axis& y, const std::vector<Tick>& yTicks,
             const std::vector<std::pair<double, std::string>>& yLabels, const std::string& xTitle,
             const std::string& yTitle, const std::vector<double>& yMinor = {}) {
    out_ += "<g aria-hidden=\"true\">\n";
    for (double v : yMinor)
      line(kLeft, y.at(v), kRight, y.at(v), "stroke=\"#E6E6E6\" stroke-width=\"0.6\"");
    for (const Tick& t : xTicks)
      line(x.at(t.value), kTop, x.at(t.value), kBottom,
           std::string("stroke=\"") + (t.labelled ? kGridColour : "#E6E6E6") + "\" stroke-width=\"0.8\"");
    for (const Tick& t : yTicks)
      line(kLeft, y.at(t.value), kRight, y.at(t.value),
           std::string("stroke=\"") + kGridColour + "\" stroke-width=\"0.8\"");
    out_ += "</g>\n";
    out_ += "<rect x=\"" + coordinate(kLeft) + "\" y=\"" + coordinate(kTop) + "\" width=\"" +
            coordinate(kRight - kLeft) + "\" height=\"" + coordinate(kBottom - kTop) +
            "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
    for (const Tick& t : xTicks)
      if (t.labelled) text(x.at(t.value), kBottom + 16, label(t.value), "middle");
    for (const auto& [value, s] : yLabels) text(kLeft - 6, y.at(value) + 4, s, "end");
    text((kLeft + kRight) / 2, kBottom + 36, xTitle, "middle", "font-size=\"13\"");
    text(18, (kTop + kBottom) / 2, yTitle, "middle",
         "font-size=\"13\" transform=\"rotate(-90 18 " + coordinate((kTop + kBottom) / 2) + ")\"");
  }
  // Legend entries along the foot: a sample drawn by `sample` at (x, y),
  // then its words.
  void legend(const std::vector<std::pair<std::function<void(double, double)>, std::string>>& entries) {
    double x = kLeft, y = kBottom + 62;
    for (const auto& [sample, words] : entries) {
      const double width = 34 + 6.2 * static_cast<double>(words.size());
      if (x + width > kWidth - 8 && x > kLeft) {
        x = kLeft;
        y += 20;
      }
      sample(x + 12, y - 4);
      text(x + 30, y, words, "start");
      x += width + 14;
    }
  }
  std::string finish() { return out_ + "</svg>\n"; }

 private:
  std::string id_;
  std::string out_;
};

// A path through the points, broken where one is not finite.
std::string pathOf(const std::vector<std::pair<double, double>>& xy);

void drawLine(ChartWriter& w, const std::vector<std::pair<double, double>>& xy, const char* colour,
              const char* extra);

// The band between two lines: shaded where both are there, each edge
// dashed.
void drawBand(ChartWriter& w, const std::vector<std::pair<double, double>>& lower,
              const std::vector<std::pair<double, double>>& upper);

// A data point: an open circle.
std::string circle(double x, double y);
// A life's mark: a filled diamond.
std::string diamond(double x, double y);

}  // namespace velmora::chart
