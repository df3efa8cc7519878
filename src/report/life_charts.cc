#include "report/life_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "report/markup_text.h"

namespace velmora {
namespace {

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
// The hazard's axis reaches at most this far above the largest estimate,
// so that a band that opens at the ends does not flatten the curve.
constexpr double kHazardBandReach = 2.5;

std::string label(double v) {
  if (std::fabs(v) < 1e-12) v = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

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

std::string bandWords(const LifeCurves& c) {
  const std::string sides = c.settings.sides == stats::BoundSides::Two     ? "two-sided"
                            : c.settings.sides == stats::BoundSides::Lower ? "lower one-sided"
                                                                           : "upper one-sided";
  const std::string method = c.cdfBandMethod == "lr"         ? "likelihood ratio"
                             : c.cdfBandMethod == "weibayes" ? "Weibayes chi-square"
                                                             : "Fisher matrix";
  return shownNumber(100 * c.settings.confidence) + " % " + sides + " band (" + method + ")";
}

std::string timeTitle(const LifeCurves& c) {
  if (c.logTime && c.xo != 0)
    return "Time above the location x0 = " + shownNumber(c.xo) + " (the data's units)";
  return "Time (the data's units)";
}

// A life in the data's times; on an axis of time above a location, also
// where it stands on that axis.
std::string lifeWords(const LifeCurves& c, const stats::LifeAnswer& l) {
  std::string s = "B" + shownNumber(l.percent) + " = " + shownNumber(l.estimate);
  if (std::isfinite(l.lower) || std::isfinite(l.upper))
    s += " [" + shownNumber(l.lower) + ", " + shownNumber(l.upper) + "]";
  if (c.logTime && c.xo != 0) s += " (" + shownNumber(l.estimate - c.xo) + " above x0)";
  return s;
}

std::string probabilityChart(const LifeCurves& c, const std::string& dataName, const std::string& id) {
  const std::string family(fittedName(c.fitted));
  const std::string title = dataName + ": " + family + " probability plot";
  std::string summary =
      std::to_string(c.points.size()) + " data points (" + c.pointsName + ") on " + family +
      " probability paper, time on a " + (c.logTime ? "log" : "linear") +
      " axis, percent failed from 0.1 to 99.9; the exact maximum-likelihood fit's line with its " +
      bandWords(c);
  for (const stats::LifeAnswer& l : c.lives) summary += "; " + lifeWords(c, l);
  ChartWriter w(id, title, summary + ".");
  Axis x{c.tMin - c.xo, c.tMax - c.xo, c.logTime, kLeft, kRight};
  for (const PlottingPosition& p : c.points) {
    x.lo = std::min(x.lo, p.t - c.xo);
    x.hi = std::max(x.hi, p.t - c.xo);
  }
  const std::vector<Tick> xTicks = c.logTime ? logTicks(x) : linearTicks(x);
  const Axis y{paperOrdinate(c, kPaperLow), paperOrdinate(c, kPaperHigh), false, kBottom, kTop};
  std::vector<Tick> yTicks;
  std::vector<std::pair<double, std::string>> yLabels;
  for (double p : kPercentTicks) {
    yTicks.push_back({paperOrdinate(c, p / 100), true});
    yLabels.push_back({yTicks.back().value, label(p)});
  }
  std::vector<double> minor;
  for (double p : kPercentMinor) minor.push_back(paperOrdinate(c, p / 100));
  w.frame(x, xTicks, y, yTicks, yLabels, timeTitle(c), "Percent failed", minor);
  auto position = [&](double t, double f) {
    const double ordinate = f > 0 && f < 1 ? paperOrdinate(c, f) : NAN;
    return std::pair<double, double>{x.at(t - c.xo), y.at(ordinate)};
  };
  std::vector<std::pair<double, double>> fit, lower, upper;
  for (const LifeCurvePoint& p : c.curve) {
    fit.push_back(position(p.t, p.cdf));
    lower.push_back(position(p.t, p.cdfLower));
    upper.push_back(position(p.t, p.cdfUpper));
  }
  w.openData();
  drawBand(w, lower, upper);
  drawLine(w, fit, kFitColour, "stroke-width=\"2.2\"");
  for (const stats::LifeAnswer& l : c.lives) {
    if (!(l.estimate > c.xo || !c.logTime)) continue;
    const auto [px, py] = position(l.estimate, l.percent / 100);
    w.line(kLeft, py, px, py,
           std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"");
    w.line(px, py, px, kBottom,
           std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"");
    if (std::isfinite(l.lower) && std::isfinite(l.upper) && (!c.logTime || l.lower > c.xo)) {
      const double a = position(l.lower, l.percent / 100).first,
                   b = position(l.upper, l.percent / 100).first;
      w.line(a, py, b, py, std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"2.4\"");
      w.line(a, py - 5, a, py + 5, std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"1.6\"");
      w.line(b, py - 5, b, py + 5, std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"1.6\"");
    }
    w.raw("<g>" + diamond(px, py) + "<title>" + markupEscaped(lifeWords(c, l)) + "</title></g>\n");
  }
  // The data over the marks, so that no point hides under a life.
  w.raw("<g aria-label=\"data points\">\n");
  for (const PlottingPosition& p : c.points) {
    const auto [px, py] = position(p.t, p.fraction);
    w.raw("<g>" + circle(px, py) + "<title>t = " + markupEscaped(shownNumber(p.t)) + ", " +
          markupEscaped(shownNumber(100 * p.fraction)) + " % failed</title></g>\n");
  }
  w.raw("</g>\n");
  // The lives' words over everything, each on the side of its mark with
  // room for it.
  for (const stats::LifeAnswer& l : c.lives) {
    if (!(l.estimate > c.xo || !c.logTime)) continue;
    const auto [px, py] = position(l.estimate, l.percent / 100);
    const bool right = px < (kLeft + kRight) / 2;
    w.text(
        right ? px + 8 : px - 8, py - 8, lifeWords(c, l), right ? "start" : "end",
        "font-weight=\"bold\" fill=\"#000000\" stroke=\"#FFFFFF\" stroke-width=\"3\" paint-order=\"stroke\"");
  }
  w.closeGroup();
  w.legend({{[&](double lx, double ly) {
               w.line(lx - 10, ly, lx + 10, ly,
                      std::string("stroke=\"") + kFitColour + "\" stroke-width=\"2.2\"");
             },
             "exact ML fit, " + family},
            {[&](double lx, double ly) {
               w.line(lx - 10, ly, lx + 10, ly,
                      std::string("stroke=\"") + kFitColour +
                          "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
             },
             bandWords(c)},
            {[&](double lx, double ly) { w.raw(circle(lx, ly) + "\n"); }, "data: " + c.pointsName},
            {[&](double lx, double ly) { w.raw(diamond(lx, ly) + "\n"); }, "B-life with its bounds"}});
  return w.finish();
}

// R(t) or h(t) against time.
std::string timeChart(const LifeCurves& c, bool hazard, const std::string& dataName,
                      const std::string& id) {
  const std::string family(fittedName(c.fitted));
  const std::string what = hazard ? "hazard h(t)" : "reliability R(t)";
  const std::string title = dataName + ": " + family + " " + what;
  auto value = [&](const LifeCurvePoint& p, int side) {
    if (hazard) return side < 0 ? p.hazardLower : side > 0 ? p.hazardUpper : p.hazard;
    // The bounds of R are those of F swapped.
    return side < 0 ? 1 - p.cdfUpper : side > 0 ? 1 - p.cdfLower : 1 - p.cdf;
  };
  double top = 1;
  if (hazard) {
    double most = 0, band = 0;
    for (const LifeCurvePoint& p : c.timeCurve) {
      if (std::isfinite(p.hazard)) most = std::max(most, p.hazard);
      if (std::isfinite(p.hazardUpper)) band = std::max(band, p.hazardUpper);
    }
    top = std::max(most, std::min(band, kHazardBandReach * most));
    if (!(top > 0)) top = 1;
  }
  const LifeCurvePoint& last = c.timeCurve.back();
  std::string summary = "The exact fit's " + what + " against time from " +
                        shownNumber(c.logTime ? c.xo : c.tMin) + " to " + shownNumber(c.tMax) +
                        " with its " + bandWords(c) + (hazard ? " (hazard band: Fisher matrix)" : "") +
                        "; at " + shownNumber(last.t) + " it is " + shownNumber(value(last, 0));
  ChartWriter w(id, title, summary + ".");
  Axis x{c.logTime ? c.xo : c.tMin, c.tMax, false, kLeft, kRight};
  const std::vector<Tick> xTicks = linearTicks(x);
  Axis y{0, top, false, kBottom, kTop};
  const std::vector<Tick> yTicks = linearTicks(y);
  std::vector<std::pair<double, std::string>> yLabels;
  for (const Tick& t : yTicks) yLabels.push_back({t.value, label(t.value)});
  w.frame(x, xTicks, y, yTicks, yLabels, "Time (the data's units)",
          hazard ? "Hazard h(t), failures per unit time" : "Reliability R(t)");
  std::vector<std::pair<double, double>> mid, lower, upper;
  if (!hazard && c.logTime) {
    // R is 1 at the location.
    for (auto* line : {&mid, &lower, &upper}) line->push_back({x.at(c.xo), y.at(1)});
  }
  for (const LifeCurvePoint& p : c.timeCurve) {
    mid.push_back({x.at(p.t), y.at(value(p, 0))});
    lower.push_back({x.at(p.t), y.at(value(p, -1))});
    upper.push_back({x.at(p.t), y.at(value(p, 1))});
  }
  w.openData();
  drawBand(w, lower, upper);
  drawLine(w, mid, kFitColour, "stroke-width=\"2.2\"");
  w.closeGroup();
  w.legend({{[&](double lx, double ly) {
               w.line(lx - 10, ly, lx + 10, ly,
                      std::string("stroke=\"") + kFitColour + "\" stroke-width=\"2.2\"");
             },
             "exact ML fit, " + family},
            {[&](double lx, double ly) {
               w.line(lx - 10, ly, lx + 10, ly,
                      std::string("stroke=\"") + kFitColour +
                          "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
             },
             hazard ? shownNumber(100 * c.settings.confidence) + " % band (Fisher matrix, delta method)"
                    : bandWords(c)}});
  return w.finish();
}

}  // namespace

const char* lifeChartName(LifeChart chart) {
  switch (chart) {
    case LifeChart::Probability: return "probability";
    case LifeChart::Reliability: return "reliability";
    case LifeChart::Hazard: return "hazard";
  }
  return "probability";
}

std::string lifeChartSvg(const LifeCurves& curves, LifeChart chart, const std::string& dataName,
                         const std::string& idPrefix) {
  if (chart == LifeChart::Probability) return probabilityChart(curves, dataName, idPrefix);
  return timeChart(curves, chart == LifeChart::Hazard, dataName, idPrefix);
}

std::string lifeChartDocument(const LifeCurves& curves, LifeChart chart, const std::string& dataName) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         lifeChartSvg(curves, chart, dataName, std::string("velmora-") + lifeChartName(chart));
}

}  // namespace velmora
