#include "plot/failure_mode_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "stats/turnbull.h"

namespace velmora {
namespace {

// The frame on the page, in plotter units (the A-size area is 10365 by
// 7962): room for the axis labels to the left and below, the legend above.
constexpr double kLeft = 1100, kRight = 9900, kBottom = 900, kTop = 6900;
// The curve's points across the frame.
constexpr int kCurveSteps = 200;
// F on the paper: from 0.1 % to 99.9 % unless the points need more.
constexpr double kLowestF = 0.001, kHighestF = 0.999;
// Half the width of a point's mark.
constexpr double kMark = 45;
// The pens of modes 1, 2, ... (pen 1, black, draws the frame and the fit).
constexpr int kModePens[] = {4, 2, 3, 5, 6};
// More units than this draw their points from every k-th unit.
constexpr size_t kMaxPoints = 2000;

double paperY(double f) { return std::log(-std::log1p(-f)); }

struct Point {
  double t, f;
  int mode;  // -1: none
};

// Johnson's adjusted ranks at Benard's positions (rank - 0.3) / (n + 0.4),
// a failure before a suspension at the same time.
std::vector<Point> rankedPoints(const FailureModeRecord& r, const FailureModeData& data) {
  struct Unit {
    double t;
    bool failed;
    int mode;
  };
  std::vector<std::string> names;
  for (const ModeFitRecord& m : r.modes) names.push_back(m.mode);
  std::vector<Unit> units;
  for (size_t i = 0; i < data.observations.size(); ++i) {
    const stats::Observation& o = data.observations[i];
    const bool failed = o.upper != stats::kUnbounded;
    int mode = -1;
    if (failed && r.modesKnown) {
      mode = static_cast<int>(std::find(names.begin(), names.end(), data.modes[i]) - names.begin());
    } else if (failed) {
      for (const FailureMembership& m : r.memberships)
        if (m.observation.lower == o.lower && m.observation.upper == o.upper)
          mode = m.modeOne >= 0.5 ? 0 : 1;
    }
    for (double k = 0; k < o.weight; ++k) units.push_back({o.lower, failed, mode});
  }
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
    return a.t != b.t ? a.t < b.t : a.failed > b.failed;
  });
  const double n = static_cast<double>(units.size());
  std::vector<Point> points;
  double rank = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (!units[i].failed) continue;
    rank += (n + 1 - rank) / (1 + n - static_cast<double>(i));
    points.push_back({units[i].t, (rank - 0.3) / (n + 0.4), units[i].mode});
  }
  if (points.size() > kMaxPoints) {
    std::vector<Point> every;
    const size_t step = (points.size() + kMaxPoints - 1) / kMaxPoints;
    for (size_t i = 0; i < points.size(); i += step) every.push_back(points[i]);
    points = std::move(every);
  }
  return points;
}

std::vector<Point> turnbullPoints(const FailureModeData& data) {
  std::vector<Point> points;
  const stats::TurnbullEstimate e = stats::turnbullEstimate(data.observations);
  for (const stats::TurnbullInterval& i : e.intervals)
    if (i.mass > 1e-9 && std::isfinite(i.right) && i.right > 0 && i.cdf < 1)
      points.push_back({i.right, i.cdf, -1});
  return points;
}

class Page {
 public:
  Page(double x0, double x1, double y0, double y1) : x0_(x0), x1_(x1), y0_(y0), y1_(y1) {}
  double x(double t) const { return kLeft + (std::log(t) - x0_) / (x1_ - x0_) * (kRight - kLeft); }
  double y(double f) const { return kBottom + (paperY(f) - y0_) / (y1_ - y0_) * (kTop - kBottom); }
  void pen(int p) { out_ += "SP" + std::to_string(p) + ";"; }
  void moveTo(double px, double py) { out_ += "PU" + xy(px, py) + ";"; }
  void lineTo(double px, double py) { out_ += "PD" + xy(px, py) + ";"; }
  void label(double px, double py, const std::string& text) {
    moveTo(px, py);
    out_ += "LB" + text + "\x03";
  }
  void raw(const std::string& s) { out_ += s; }
  // A curve of F(t) across the frame, clipped to the paper's range of F.
  template <typename F>
  void curve(F cdf) {
    bool down = false;
    for (int i = 0; i <= kCurveSteps; ++i) {
      const double lt = x0_ + (x1_ - x0_) * i / kCurveSteps;
      const double f = cdf(std::exp(lt));
      if (!(paperY(f) >= y0_ && paperY(f) <= y1_)) {
        down = false;
        continue;
      }
      const double px = kLeft + (kRight - kLeft) * i / kCurveSteps;
      if (down) lineTo(px, y(f));
      else moveTo(px, y(f));
      down = true;
    }
    out_ += "PU;";
  }
  std::string take() { return std::move(out_); }

 private:
  static std::string xy(double px, double py) {
    char b[48];
    std::snprintf(b, sizeof b, "%d,%d", static_cast<int>(std::lround(px)),
                  static_cast<int>(std::lround(py)));
    return b;
  }
  double x0_, x1_, y0_, y1_;
  std::string out_;
};

std::string shortNumber(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4g", v);
  return b;
}

}  // namespace

std::string failureModePlotHpgl(const FailureModeRecord& r, const FailureModeData& data,
                                std::string_view title) {
  if (!r.report) return "";
  const bool intervals = std::any_of(data.observations.begin(), data.observations.end(), [](const auto& o) {
    return o.upper != stats::kUnbounded && o.lower != o.upper;
  });
  const std::vector<Point> points = intervals ? turnbullPoints(data) : rankedPoints(r, data);
  // The modes' own lines: (scale, shape) of each.
  std::vector<std::pair<double, double>> modes;
  if (r.modesKnown) {
    for (const ModeFitRecord& m : r.modes) {
      double scale = 0, shape = 0;
      for (const stats::NamedEstimate& p : m.report->parameters)
        (p.name == "scale" ? scale : shape) = p.value.estimate;
      modes.push_back({scale, shape});
    }
  } else {
    modes = {{r.fit->natural[0], r.fit->natural[1]}, {r.fit->natural[2], r.fit->natural[3]}};
  }
  auto fitted = [&](double t) {
    if (!r.modesKnown) return stats::twoWeibullCdf(r.fit->model, r.fit->natural, t);
    double h = 0;
    for (const auto& [scale, shape] : modes) h += std::pow(t / scale, shape);
    return -std::expm1(-h);
  };
  double lo = stats::kUnbounded, hi = 0;
  for (const stats::Observation& o : data.observations) {
    for (double t : {o.lower, o.upper})
      if (t > 0 && std::isfinite(t)) {
        lo = std::min(lo, t);
        hi = std::max(hi, t);
      }
  }
  double fLow = kLowestF, fHigh = kHighestF;
  for (const Point& p : points) {
    fLow = std::min(fLow, p.f);
    fHigh = std::max(fHigh, p.f);
  }
  const double x0 = std::floor(std::log10(lo)) * std::log(10.0),
               x1 = std::ceil(std::log10(hi)) * std::log(10.0);
  Page page(x0, x1 > x0 ? x1 : x0 + std::log(10.0), paperY(fLow), paperY(fHigh));
  page.raw("IN;SP1;");
  // Frame, decades across with their values, F up at the usual percentages.
  page.moveTo(kLeft, kBottom);
  page.lineTo(kRight, kBottom);
  page.lineTo(kRight, kTop);
  page.lineTo(kLeft, kTop);
  page.lineTo(kLeft, kBottom);
  page.raw("SI0.15,0.22;");
  for (double d = std::round(x0 / std::log(10.0)); d <= std::round(x1 / std::log(10.0)); ++d) {
    const double px = page.x(std::pow(10.0, d));
    page.moveTo(px, kBottom);
    page.lineTo(px, kTop);
    page.label(px - 150, kBottom - 300, shortNumber(std::pow(10.0, d)));
  }
  for (double f : {0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.5, 0.632, 0.8, 0.9, 0.99, 0.999}) {
    if (f < fLow || f > fHigh) continue;
    page.moveTo(kLeft, page.y(f));
    page.lineTo(kLeft + 120, page.y(f));
    page.label(kLeft - 700, page.y(f) - 60, shortNumber(100 * f) + "%");
  }
  page.label(kLeft + 3000, kBottom - 650, "time (log scale)");
  page.label(kLeft, kTop + 900, std::string(title));
  // The modes' lines and the fit.
  for (size_t j = 0; j < modes.size(); ++j) {
    page.pen(kModePens[j % std::size(kModePens)]);
    const double scale = modes[j].first, shape = modes[j].second;
    page.curve([scale, shape](double t) { return -std::expm1(-std::pow(t / scale, shape)); });
    const std::string name = r.modesKnown ? "mode " + r.modes[j].mode : "mode " + std::to_string(j + 1);
    page.label(kLeft + 4400 * static_cast<double>(j % 2), kTop + 400 - 250 * static_cast<double>(j / 2),
               name + ": scale " + shortNumber(scale) + ", shape " + shortNumber(shape));
  }
  page.pen(1);
  page.curve(fitted);
  page.label(kLeft, kTop + 650,
             r.model == FailureModeModel::Mixture
                 ? "mixture S = p S1 + (1 - p) S2, p = " + shortNumber(r.fit->natural[4])
                 : "system S = product of the modes' S");
  // The points: a cross for each, in its mode's pen.
  for (const Point& p : points) {
    if (!(p.t > 0) || !(p.f > 0 && p.f < 1)) continue;
    page.pen(p.mode >= 0 ? kModePens[p.mode % std::size(kModePens)] : 1);
    const double px = page.x(p.t), py = page.y(p.f);
    page.moveTo(px - kMark, py - kMark);
    page.lineTo(px + kMark, py + kMark);
    page.moveTo(px - kMark, py + kMark);
    page.lineTo(px + kMark, py - kMark);
  }
  page.raw("PU;SP0;");
  return page.take();
}

}  // namespace velmora
