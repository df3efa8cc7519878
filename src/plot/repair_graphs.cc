#include "plot/repair_graphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/number_format.h"
#include "platform/plot_page.h"

namespace velmora {
namespace {

// The frame of the graph in plotter units, room left for the value labels
// and the title.
constexpr double kLeft = 1300, kRight = 9800, kBottom = 1100, kTop = 6900;
// Characters of 0.19 by 0.27 cm (SI), about 75 by 106 plotter units; a
// character cell is 1.5 widths.
constexpr double kCharCell = 1.5 * 0.19 * 400;
// Points of a drawn curve.
constexpr int kCurvePoints = 200;
// Most decades a log axis spans; a wider range keeps the top ones.
constexpr int kMaxDecades = 8;

struct Axis {
  bool log = false;
  double low = 0, high = 1;  // data units (log axes: powers of ten)
  double place(double v, double from, double to) const {
    const double f = log ? (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low))
                         : (v - low) / (high - low);
    return from + f * (to - from);
  }
};

// A log axis over whole decades around [low, high].
Axis logAxis(double low, double high) {
  double a = std::floor(std::log10(low)), b = std::ceil(std::log10(high));
  if (b <= a) b = a + 1;
  if (b - a > kMaxDecades) a = b - kMaxDecades;
  return {true, std::pow(10.0, a), std::pow(10.0, b)};
}

// A linear axis from 0 to a round value at or above high, with its step.
Axis linearAxis(double high, double& step) {
  if (!(high > 0)) high = 1;
  const double raw = high / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
  return {false, 0, std::ceil(high / step - 1e-9) * step};
}

class Page {
 public:
  Page(Axis x, Axis y) : x_(x), y_(y) { out_ = "IN;SP1;SI.19,.27;"; }

  double px(double v) const { return x_.place(v, kLeft, kRight); }
  double py(double v) const { return y_.place(v, kBottom, kTop); }

  void pen(int p) { out_ += "SP" + std::to_string(p) + ";"; }
  void lineType(int t) { out_ += t == 0 ? "LT;" : "LT" + std::to_string(t) + ",1;"; }
  // The points in whole plotter units: a point at the place of the one
  // before is left out, and so is the middle of three on one vertical or
  // horizontal line that lies between the other two, so that the steps of a large fleet cost the page's
  // resolution, not their number.
  void polyline(const std::vector<PlotPoint>& points) {
    std::vector<PlotPoint> kept;
    for (const PlotPoint& p : points) {
      const PlotPoint q{std::round(p.x), std::round(p.y)};
      if (!kept.empty() && kept.back() == q) continue;
      if (kept.size() >= 2) {
        const PlotPoint& a = kept[kept.size() - 2];
        const PlotPoint& b = kept.back();
        const auto between = [](double u, double v, double w) {
          return (u <= v && v <= w) || (w <= v && v <= u);
        };
        if ((a.x == b.x && b.x == q.x && between(a.y, b.y, q.y)) ||
            (a.y == b.y && b.y == q.y && between(a.x, b.x, q.x)))
          kept.pop_back();
      }
      kept.push_back(q);
    }
    if (kept.size() < 2) return;
    out_ += "PU" + at(kept[0]) + ";PD";
    for (size_t i = 1; i < kept.size(); ++i) out_ += (i > 1 ? "," : "") + at(kept[i]);
    out_ += ";PU;";
  }
  void circle(PlotPoint p) { out_ += "PU" + at(p) + ";CI40;"; }
  // A label whose left end (align 0), middle (0.5) or right end (1) is at p.
  void label(PlotPoint p, const std::string& text, double align = 0) {
    p.x -= align * kCharCell * static_cast<double>(text.size());
    out_ += "PU" + at(p) + ";LB" + text + "\x03;";
  }
  void verticalLabel(PlotPoint p, const std::string& text) {
    p.y -= 0.5 * kCharCell * static_cast<double>(text.size());
    out_ += "DI0,1;PU" + at(p) + ";LB" + text + "\x03;DI;";
  }
  // Curves are clipped to the frame.
  void clipToFrame() { out_ += "IW" + at({kLeft, kBottom}) + "," + at({kRight, kTop}) + ";"; }
  void noClip() { out_ += "IW;"; }

  void frameAndAxes(double xStep, double yStep) {
    pen(1);
    polyline({{kLeft, kBottom}, {kRight, kBottom}, {kRight, kTop}, {kLeft, kTop}, {kLeft, kBottom}});
    ticks(x_, xStep, true);
    ticks(y_, yStep, false);
  }

  std::string finish() { return out_ + "PU;SP0;"; }

 private:
  static std::string at(PlotPoint p) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.0f,%.0f", p.x, p.y);
    return buffer;
  }

  void tick(bool onX, double v, double length, bool labelled) {
    if (onX) {
      const double x = px(v);
      polyline({{x, kBottom}, {x, kBottom + length}});
      if (labelled) label({x, kBottom - 220}, sixDigits(v), 0.5);
    } else {
      const double y = py(v);
      polyline({{kLeft, y}, {kLeft + length, y}});
      if (labelled) label({kLeft - 80, y - 50}, sixDigits(v), 1);
    }
  }

  void ticks(const Axis& a, double step, bool onX) {
    if (a.log) {
      for (double decade = a.low; decade <= a.high * 1.0001; decade *= 10) {
        tick(onX, decade, 120, true);
        for (int m = 2; m <= 9 && decade * m < a.high; ++m) tick(onX, decade * m, 60, false);
      }
    } else {
      for (double v = a.low; v <= a.high + step / 2; v += step) tick(onX, v, 120, true);
    }
  }

  Axis x_, y_;
  std::string out_;
};

// n + 1 points of f over [a, b], spaced evenly on the axis's own scale.
std::vector<PlotPoint> curve(const Page& page, const Axis& x, double a, double b,
                             const std::function<double(double)>& f) {
  std::vector<PlotPoint> points;
  for (int i = 0; i <= kCurvePoints; ++i) {
    const double s = static_cast<double>(i) / kCurvePoints;
    const double t = x.log ? a * std::pow(b / a, s) : a + s * (b - a);
    const double y = f(t);
    if (std::isfinite(y) && y > 0) points.push_back({page.px(t), page.py(y)});
  }
  return points;
}

void titles(Page& page, const std::string& title, const std::string& xName, const std::string& yName) {
  page.pen(1);
  page.label({(kLeft + kRight) / 2, kTop + 350}, title, 0.5);
  page.label({(kLeft + kRight) / 2, kBottom - 500}, xName, 0.5);
  page.verticalLabel({kLeft - 900, (kBottom + kTop) / 2}, yName);
}

}  // namespace

std::string growthGraphHpgl(const GrowthRecord& r, const std::string& title) {
  const std::vector<double>& t = r.request.times;
  // The cumulative MTBF is t^a / c for both models.
  const double a = r.growthRate;
  const double c = r.crowAmsaa ? r.crowAmsaa->lambda.estimate : r.duane->A;
  const double instFactor = r.crowAmsaa ? 1 / r.crowAmsaa->beta.estimate : 1 / (1 - r.duane->alpha);
  const auto cumulative = [&](double x) { return std::pow(x, a) / c; };
  const auto instantaneous = [&](double x) { return cumulative(x) * instFactor; };
  double xHigh = r.end;
  for (const std::optional<double>& when : {r.timeToTarget.cumulative, r.timeToTarget.instantaneous})
    if (when && std::isfinite(*when)) xHigh = std::max(xHigh, std::min(*when, 1000 * r.end));
  double yLow = cumulative(t.front()), yHigh = std::max(cumulative(xHigh), instantaneous(xHigh));
  for (size_t i = 0; i < t.size(); ++i) {
    yLow = std::min({yLow, t[i] / static_cast<double>(i + 1), cumulative(t[i])});
    yHigh = std::max(yHigh, t[i] / static_cast<double>(i + 1));
  }
  if (r.request.targetMtbf) {
    yLow = std::min(yLow, *r.request.targetMtbf);
    yHigh = std::max(yHigh, *r.request.targetMtbf);
  }
  const Axis x = logAxis(t.front(), xHigh), y = logAxis(yLow, yHigh);
  Page page(x, y);
  page.frameAndAxes(0, 0);
  titles(page, title, "Cumulative time", "MTBF");
  page.clipToFrame();
  page.pen(2);
  for (size_t i = 0; i < t.size(); ++i)
    page.circle({page.px(t[i]), page.py(t[i] / static_cast<double>(i + 1))});
  page.pen(3);
  page.polyline(curve(page, x, t.front(), xHigh, cumulative));
  page.pen(4);
  page.lineType(2);
  page.polyline(curve(page, x, t.front(), xHigh, instantaneous));
  page.lineType(0);
  if (r.request.targetMtbf) {
    page.pen(5);
    page.lineType(1);
    const double yt = page.py(*r.request.targetMtbf);
    page.polyline({{kLeft, yt}, {kRight, yt}});
    page.lineType(0);
  }
  page.noClip();
  // The key, above the frame's right end.
  const std::string model = r.crowAmsaa ? "Crow-AMSAA" : "Duane";
  page.pen(2);
  page.label({kLeft, kTop + 120}, "o t/i");
  page.pen(3);
  page.label({kLeft + 800, kTop + 120}, "cumulative MTBF (" + model + ")");
  page.pen(4);
  page.label({kLeft + 4300, kTop + 120}, "instantaneous (dashed)");
  if (r.request.targetMtbf) {
    page.pen(5);
    page.label({kLeft + 7000, kTop + 120}, "target " + sixDigits(*r.request.targetMtbf));
  }
  return page.finish();
}

std::string mcfGraphHpgl(const McfRecord& r, const std::string& title) {
  double xMax = 0;
  for (const stats::SystemHistory& h : r.histories) xMax = std::max(xMax, h.end);
  double yMax = 0;
  for (const stats::McfStep& s : r.rows) yMax = std::max(yMax, std::isfinite(s.upper) ? s.upper : s.mcf);
  const bool parametric = r.parametric.converged;
  if (parametric) {
    const stats::BoundedValue atEnd = stats::powerLawMeanCumulative(r.parametric, xMax, r.confidence);
    yMax = std::max(yMax, atEnd.estimate);
  }
  double xStep = 0, yStep = 0;
  const Axis x = linearAxis(xMax, xStep), y = linearAxis(yMax, yStep);
  Page page(x, y);
  page.frameAndAxes(xStep, yStep);
  titles(page, title, "Age", "Mean cumulative number of failures");
  page.clipToFrame();
  // The steps of a column of the rows, from 0 at age 0 to the last end.
  const auto steps = [&](double (*value)(const stats::McfStep&), bool fromZero) {
    std::vector<PlotPoint> points;
    double level = 0;
    if (fromZero) points.push_back({page.px(0), page.py(0)});
    for (const stats::McfStep& s : r.rows) {
      const double v = value(s);
      if (!std::isfinite(v)) continue;
      if (points.empty()) points.push_back({page.px(s.t), page.py(v)});
      else {
        points.push_back({page.px(s.t), page.py(level)});
        points.push_back({page.px(s.t), page.py(v)});
      }
      level = v;
    }
    if (!points.empty()) points.push_back({page.px(xMax), page.py(level)});
    return points;
  };
  page.pen(2);
  page.polyline(steps([](const stats::McfStep& s) { return s.mcf; }, true));
  page.pen(4);
  page.lineType(2);
  page.polyline(steps([](const stats::McfStep& s) { return s.lower; }, false));
  page.polyline(steps([](const stats::McfStep& s) { return s.upper; }, false));
  page.lineType(0);
  if (parametric) {
    page.pen(3);
    const double shape = r.parametric.shape.estimate, scale = r.parametric.scale.estimate;
    page.polyline(curve(page, x, 0, xMax, [&](double t) { return std::pow(t / scale, shape); }));
  }
  page.noClip();
  page.pen(2);
  page.label({kLeft, kTop + 120}, "MCF (Nelson)");
  page.pen(4);
  page.label({kLeft + 1550, kTop + 120},
             std::to_string(static_cast<int>(std::lround(r.confidence * 100))) + " % log bounds (dashed)");
  if (parametric) {
    page.pen(3);
    // Three digits: the key has the room of the frame's width.
    char key[80];
    std::snprintf(key, sizeof key, "power law, shape %.3g, scale %.3g", r.parametric.shape.estimate,
                  r.parametric.scale.estimate);
    page.label({kLeft + 4450, kTop + 120}, key);
  }
  return page.finish();
}

}  // namespace velmora
