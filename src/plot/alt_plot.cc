// Both pages share a frame in plotter units with decade ticks on the log
// axes; the curves are polylines of many points, the Arrhenius and Eyring
// lines being curved on a log stress axis.
#include "plot/alt_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "stats/likelihood_bounds.h"
#include "stats/location_scale_model.h"

namespace velmora {
namespace {

constexpr double kLeft = 1500, kRight = 9800, kBottom = 1200, kTop = 7300;
constexpr int kCurvePoints = 120;
// Pens: 1 frame and text, 2 the fitted line and its bounds (dashed), 3 the
// use stress, 4 the units; on the probability plot 2 up, the levels.
constexpr int kLevelPens = 5;

struct Axis {
  double low, high;  // on the drawn scale (log10 or the ordinate itself)
  double at(double v, double from, double to) const {
    return from + (v - low) / (high - low) * (to - from);
  }
};

std::string hpglNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", v);
  return buffer;
}

std::string g4(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

std::string g6(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

class Page {
 public:
  Page() { out_ = "IN;SI0.19,0.27;"; }
  void pen(int p) { out_ += "SP" + std::to_string(p) + ";"; }
  void dashed(bool on) { out_ += on ? "LT2,2;" : "LT;"; }
  void line(std::span<const std::pair<double, double>> points) {
    bool down = false;
    for (const auto& [x, y] : points) {
      if (!std::isfinite(x) || !std::isfinite(y) || x < kLeft - 1 || x > kRight + 1 || y < kBottom - 1 ||
          y > kTop + 1) {
        down = false;
        continue;
      }
      out_ += (down ? "PD" : "PU") + hpglNumber(x) + "," + hpglNumber(y) + ";";
      down = true;
    }
    out_ += "PU;";
  }
  void segment(double x0, double y0, double x1, double y1) {
    const std::pair<double, double> p[] = {{x0, y0}, {x1, y1}};
    line(p);
  }
  // A point: a small cross, or a circle for a unit still running.
  void mark(double x, double y, bool open) {
    if (x < kLeft || x > kRight || y < kBottom || y > kTop) return;
    if (open) {
      out_ += "PU" + hpglNumber(x) + "," + hpglNumber(y) + ";CI45;PU;";
    } else {
      segment(x - 50, y - 50, x + 50, y + 50);
      segment(x - 50, y + 50, x + 50, y - 50);
    }
  }
  void label(double x, double y, const std::string& text) {
    out_ += "PU" + hpglNumber(x) + "," + hpglNumber(y) + ";LB" + text + "\x03;";
  }
  void frame() {
    pen(1);
    const std::pair<double, double> box[] = {
        {kLeft, kBottom}, {kRight, kBottom}, {kRight, kTop}, {kLeft, kTop}, {kLeft, kBottom}};
    line(box);
  }
  std::string take() { return out_ + "PU;SP0;"; }

 private:
  std::string out_;
};

// The values of the ticks of a log10 axis: 1-2-5 in each decade over two
// decades or more, else a round step of the values themselves.
std::vector<std::pair<double, bool>> tickValues(const Axis& axis) {
  std::vector<std::pair<double, bool>> ticks;  // log10 value, labelled
  if (axis.high - axis.low < 1) {
    const double low = std::pow(10.0, axis.low), high = std::pow(10.0, axis.high);
    const double rough = (high - low) / 5;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    const double step = rough / decade < 2 ? decade : rough / decade < 5 ? 2 * decade : 5 * decade;
    for (double v = std::ceil(low / step) * step; v <= high; v += step)
      ticks.push_back({std::log10(v), true});
    return ticks;
  }
  for (int d = static_cast<int>(std::floor(axis.low)); d <= static_cast<int>(std::ceil(axis.high)); ++d)
    for (double m : {1.0, 2.0, 5.0}) {
      const double v = d + std::log10(m);
      if (v >= axis.low && v <= axis.high) ticks.push_back({v, m == 1 || axis.high - axis.low < 2});
    }
  return ticks;
}

// Ticks of a log10 axis, labelled.
void logTicks(Page& page, const Axis& axis, bool horizontal) {
  for (const auto& [v, major] : tickValues(axis)) {
    const double len = major ? 120 : 60;
    if (horizontal) {
      const double x = axis.at(v, kLeft, kRight);
      page.segment(x, kBottom, x, kBottom + len);
      if (major) page.label(x - 150, kBottom - 300, g4(std::pow(10.0, v)));
    } else {
      const double y = axis.at(v, kBottom, kTop);
      page.segment(kLeft, y, kLeft + len, y);
      if (major) page.label(kLeft - 1100, y - 60, g4(std::pow(10.0, v)));
    }
  }
}

Axis padded(double low, double high) {
  if (!(high > low)) {
    low -= 0.5;
    high += 0.5;
  }
  const double pad = 0.05 * (high - low);
  return {low - pad, high + pad};
}

// The time a unit shows on the plots: its failure time (an interval's
// midpoint, a left-censored unit's end), or where it was suspended.
double shownTime(const stats::Observation& o) {
  if (o.upper == stats::kUnbounded) return o.lower;
  if (o.lower == -stats::kUnbounded || o.lower <= 0) return o.upper;
  return 0.5 * (o.lower + o.upper);
}

std::string title(const AltRecord& record, const AltFitRecord& f, const std::string& what) {
  return std::string(fittedName(f.distribution)) + " " + stats::lifeStressName(f.fit.relation) + " " +
         what + (record.path.empty() ? "" : ": " + record.path);
}

}  // namespace

double altPlottedPercent(const AltRecord& record) {
  return record.request.lives.empty() ? 50 : record.request.lives.front();
}

std::string altLifeStressHpgl(const AltRecord& record, const AltFitRecord& f,
                              std::span<const StressedObservation> units) {
  const double percent = altPlottedPercent(record);
  const double zp = stats::standardQuantile(f.fit.model.family, percent / 100);
  auto lifeAt = [&](double stress) {
    return std::exp(f.fit.muAt(relationStress(f.fit.relation, stress, record.request.celsius)) +
                    zp * f.fit.sigma);
  };
  // The stresses drawn must be positive on a log axis.
  double sLow = std::numeric_limits<double>::infinity(), sHigh = 0;
  for (const AltRecord::Level& l : record.levels)
    if (l.stress > 0) sLow = std::min(sLow, l.stress), sHigh = std::max(sHigh, l.stress);
  const bool useShown = f.use && f.use->stress > 0;
  if (useShown) sLow = std::min(sLow, f.use->stress), sHigh = std::max(sHigh, f.use->stress);
  double tLow = std::numeric_limits<double>::infinity(), tHigh = 0;
  auto widen = [&](double t) {
    if (t > 0 && std::isfinite(t)) tLow = std::min(tLow, t), tHigh = std::max(tHigh, t);
  };
  for (const StressedObservation& u : units) widen(shownTime(u.observation));
  widen(lifeAt(sLow));
  widen(lifeAt(sHigh));
  const stats::LifeAnswer* life = nullptr;
  if (f.use && !f.use->lives.empty()) {
    life = &f.use->lives.front();
    widen(life->estimate);
    widen(life->lower);
    widen(life->upper);
  }
  Page page;
  page.frame();
  if (!(sHigh > 0) || !(tHigh > 0)) return page.take();
  const Axis x = padded(std::log10(sLow), std::log10(sHigh));
  const Axis y = padded(std::log10(tLow), std::log10(tHigh));
  logTicks(page, x, true);
  logTicks(page, y, false);
  page.label(kLeft, kTop + 250, title(record, f, "life against stress"));
  page.label(0.5 * (kLeft + kRight) - 300, kBottom - 650, "stress");
  page.label(kLeft - 1100, kTop + 250, "time");
  page.pen(4);
  for (const StressedObservation& u : units)
    if (u.stress > 0)
      page.mark(x.at(std::log10(u.stress), kLeft, kRight),
                y.at(std::log10(shownTime(u.observation)), kBottom, kTop),
                u.observation.upper == stats::kUnbounded);
  page.pen(2);
  std::vector<std::pair<double, double>> curve;
  for (int i = 0; i <= kCurvePoints; ++i) {
    const double v = x.low + (x.high - x.low) * i / kCurvePoints;
    curve.push_back({x.at(v, kLeft, kRight), y.at(std::log10(lifeAt(std::pow(10.0, v))), kBottom, kTop)});
  }
  page.line(curve);
  page.label(kRight - 2600, kBottom + 200, g4(percent) + " % life, fitted");
  // Its bounds at every stress, dashed.
  const stats::LocationScaleLikelihood none(f.fit.model, {});
  std::vector<std::pair<double, double>> lower, upper;
  for (int i = 0; i <= kCurvePoints; ++i) {
    const double v = x.low + (x.high - x.low) * i / kCurvePoints;
    const stats::LocationScaleFit at =
        f.fit.at(relationStress(f.fit.relation, std::pow(10.0, v), record.request.celsius));
    const stats::BoundedValue b =
        stats::LikelihoodBounds(none, at, record.request.bounds).life(percent / 100);
    lower.push_back({x.at(v, kLeft, kRight), b.lower > 0 ? y.at(std::log10(b.lower), kBottom, kTop) : NAN});
    upper.push_back(
        {x.at(v, kLeft, kRight), std::isfinite(b.upper) ? y.at(std::log10(b.upper), kBottom, kTop) : NAN});
  }
  page.dashed(true);
  page.line(lower);
  page.line(upper);
  page.dashed(false);
  if (useShown && life) {
    page.pen(3);
    const double ux = x.at(std::log10(f.use->stress), kLeft, kRight);
    page.segment(ux, kBottom, ux, kTop);
    const double lo = y.at(std::log10(life->lower), kBottom, kTop),
                 hi = y.at(std::log10(life->upper), kBottom, kTop);
    page.segment(ux - 80, lo, ux + 80, lo);
    page.segment(ux - 80, hi, ux + 80, hi);
    page.mark(ux, y.at(std::log10(life->estimate), kBottom, kTop), true);
    page.label(ux + 100, std::min(hi, kTop - 300) + 80, "use " + g6(f.use->stress));
  }
  return page.take();
}

std::string altProbabilityHpgl(const AltRecord& record, const AltFitRecord& f,
                               std::span<const StressedObservation> units) {
  const stats::Family family = f.fit.model.family;
  Page page;
  page.frame();
  page.label(kLeft, kTop + 250, title(record, f, "probability plot"));
  page.label(0.5 * (kLeft + kRight) - 300, kBottom - 650, "time");
  // Each level's Benard positions among its own units.
  struct LevelPoints {
    double stress;
    stats::BenardSteps steps;
  };
  std::vector<LevelPoints> levels;
  double tLow = std::numeric_limits<double>::infinity(), tHigh = 0;
  for (const AltRecord::Level& l : record.levels) {
    std::vector<stats::Observation> rows;
    for (const StressedObservation& u : units)
      if (u.stress == l.stress) {
        stats::Observation o = u.observation;
        if (o.lower != o.upper && o.upper != stats::kUnbounded) o.lower = o.upper = shownTime(o);
        rows.push_back(o);
      }
    for (const stats::Observation& o : rows)
      if (shownTime(o) > 0) tLow = std::min(tLow, shownTime(o)), tHigh = std::max(tHigh, shownTime(o));
    levels.push_back({l.stress, stats::benardSteps(rows)});
  }
  if (!(tHigh > 0)) return page.take();
  const Axis x = padded(std::log10(tLow), std::log10(tHigh));
  // The ordinate: the standard variate of F, from 0.1 % to 99.9 %.
  const Axis y{stats::standardQuantile(family, 0.001), stats::standardQuantile(family, 0.999)};
  logTicks(page, x, true);
  for (double p : {0.001, 0.01, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.999}) {
    const double yy = y.at(stats::standardQuantile(family, p), kBottom, kTop);
    page.segment(kLeft, yy, kLeft + 100, yy);
    page.label(kLeft - 900, yy - 60, g4(100 * p) + " %");
  }
  for (size_t k = 0; k < levels.size(); ++k) {
    page.pen(2 + static_cast<int>(k % kLevelPens));
    const LevelPoints& l = levels[k];
    for (size_t i = 0; i < l.steps.times.size(); ++i)
      if (l.steps.times[i] > 0)
        page.mark(x.at(std::log10(l.steps.times[i]), kLeft, kRight),
                  y.at(stats::standardQuantile(family, l.steps.positions[i]), kBottom, kTop), false);
    // The fit at this level: z = (ln t - mu) / sigma, straight on this paper.
    const double mu = f.fit.muAt(relationStress(f.fit.relation, l.stress, record.request.celsius));
    std::vector<std::pair<double, double>> fitted;
    for (int i = 0; i <= kCurvePoints; ++i) {
      const double v = x.low + (x.high - x.low) * i / kCurvePoints;
      const double z = (v * std::log(10.0) - mu) / f.fit.sigma;
      fitted.push_back({x.at(v, kLeft, kRight), y.at(z, kBottom, kTop)});
    }
    page.line(fitted);
    page.label(kLeft + 200, kTop - 300 - 300 * static_cast<double>(k), "stress " + g6(l.stress));
  }
  return page.take();
}

}  // namespace velmora
