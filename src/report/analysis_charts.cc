#include "report/analysis_charts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <tuple>

#include "report/markup_text.h"
#include "report/svg_chart.h"
#include "stats/likelihood_bounds.h"
#include "stats/location_scale_model.h"
#include "stats/power_law_process.h"
#include "stats/standard_normal.h"
#include "stats/survival_table.h"
#include "stats/turnbull.h"
#include "stats/two_weibull_likelihood.h"

namespace velmora {
namespace {

using namespace chart;
using XY = std::vector<std::pair<double, double>>;

// Points of the curves drawn across a chart.
constexpr int kCurveSteps = 120;
// The second series' colour and the third's (Okabe-Ito orange and
// reddish purple), after the fit's blue and the data's vermillion.
constexpr const char* kSeriesColours[] = {kFitColour, kDataColour, kLifeColour, "#E69F00", "#CC79A7",
                                          "#000000"};
constexpr const char* kSeriesDashes[] = {"", "stroke-dasharray=\"9 4\"", "stroke-dasharray=\"2 3\"",
                                         "stroke-dasharray=\"9 3 2 3\"", "stroke-dasharray=\"4 4\"",
                                         "stroke-dasharray=\"12 3 2 3 2 3\""};
constexpr size_t kSeries = std::size(kSeriesColours);

struct Range {
  double lo = std::numeric_limits<double>::infinity(), hi = 0;
  void widen(double v) {
    if (v > 0 && std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  }
  // A log axis over the range (a decade around one value).
  Axis axis(double from, double to) const {
    if (!(hi > 0)) return {1, 10, true, from, to};
    if (!(hi > lo)) return {lo / 3, hi * 3, true, from, to};
    return {lo, hi, true, from, to};
  }
};

std::vector<std::pair<double, std::string>> tickLabels(const std::vector<Tick>& ticks) {
  std::vector<std::pair<double, std::string>> out;
  for (const Tick& t : ticks)
    if (t.labelled) out.push_back({t.value, label(t.value)});
  return out;
}

void sampleLine(ChartWriter& w, double x, double y, size_t series, const char* width = "2") {
  w.line(x - 10, y, x + 10, y,
         std::string("stroke=\"") + kSeriesColours[series % kSeries] + "\" stroke-width=\"" + width + "\" " +
             kSeriesDashes[series % kSeries]);
}

void seriesLine(ChartWriter& w, const XY& xy, size_t series, const char* width = "2") {
  drawLine(w, xy, kSeriesColours[series % kSeries],
           (std::string("stroke-width=\"") + width + "\" " + kSeriesDashes[series % kSeries]).c_str());
}

// A step function through (t, v) from `start`: flat to each t, then up or
// down to its value.
XY steps(const Axis& x, const Axis& y, double startT, double startV, const std::vector<std::pair<double, double>>& tv,
         double endT) {
  XY out{{x.at(startT), y.at(startV)}};
  double v = startV;
  for (const auto& [t, next] : tv) {
    out.push_back({x.at(t), y.at(v)});
    out.push_back({x.at(t), y.at(next)});
    v = next;
  }
  out.push_back({x.at(endT), y.at(v)});
  return out;
}

std::string pointMark(double x, double y, const std::string& words) {
  return "<g>" + circle(x, y) + "<title>" + markupEscaped(words) + "</title></g>\n";
}

double weibullPaper(double f) { return std::log(-std::log1p(-f)); }

}  // namespace

std::string failureModePaperSvg(const FailureModeRecord& r, const FailureModeData& data,
                                const std::string& dataName, const std::string& id) {
  const bool intervals = std::any_of(data.observations.begin(), data.observations.end(), [](const auto& o) {
    return o.upper != stats::kUnbounded && o.lower != o.upper;
  });
  // The points: F just after each failure.
  std::vector<std::pair<double, double>> points;
  std::string pointsName;
  if (intervals) {
    pointsName = "Turnbull's nonparametric estimate";
    for (const stats::TurnbullInterval& i : stats::turnbullEstimate(data.observations).intervals)
      if (i.mass > 1e-9 && std::isfinite(i.right) && i.right > 0 && i.cdf < 1) points.push_back({i.right, i.cdf});
  } else {
    pointsName = "Kaplan-Meier";
    const stats::SurvivalTable table = stats::survivalTable(
        data.observations, stats::SurvivalMethod::KaplanMeier, stats::SurvivalBounds::LogLog, 0.95);
    for (const stats::SurvivalRow& row : table.rows)
      if (row.failed > 0 && row.R > 0 && row.t > 0) points.push_back({row.t, 1 - row.R});
  }
  // Each mode's (scale, shape).
  std::vector<std::pair<std::string, std::pair<double, double>>> modes;
  if (r.modesKnown) {
    for (const ModeFitRecord& m : r.modes) {
      if (!m.report) continue;
      double scale = 0, shape = 0;
      for (const stats::NamedEstimate& p : m.report->parameters)
        (p.name == "scale" ? scale : shape) = p.value.estimate;
      modes.push_back({"mode " + m.mode, {scale, shape}});
    }
  } else if (r.fit) {
    modes = {{"mode 1", {r.fit->natural[0], r.fit->natural[1]}}, {"mode 2", {r.fit->natural[2], r.fit->natural[3]}}};
  }
  auto fitted = [&](double t) {
    if (!r.modesKnown) return stats::twoWeibullCdf(r.fit->model, r.fit->natural, t);
    double h = 0;
    for (const auto& [name, m] : modes) h += std::pow(t / m.first, m.second);
    return -std::expm1(-h);
  };
  Range times;
  for (const stats::Observation& o : data.observations)
    for (double t : {o.lower, o.upper}) times.widen(t);
  Axis x = times.axis(kLeft, kRight);
  const std::vector<Tick> xTicks = logTicks(x);
  const Axis y{weibullPaper(kPaperLow), weibullPaper(kPaperHigh), false, kBottom, kTop};
  std::vector<Tick> yTicks;
  std::vector<std::pair<double, std::string>> yLabels;
  for (double p : kPercentTicks) {
    yTicks.push_back({weibullPaper(p / 100), true});
    yLabels.push_back({yTicks.back().value, label(p)});
  }
  std::vector<double> minor;
  for (double p : kPercentMinor) minor.push_back(weibullPaper(p / 100));
  const std::string whole = r.model == FailureModeModel::Mixture ? "mixture" : "system";
  const std::string title = dataName + ": " + failureModeModelName(r.model) + " on Weibull probability paper";
  std::string summary = std::to_string(points.size()) + " data points (" + pointsName +
                        ") on Weibull paper, time on a log axis, percent failed from 0.1 to 99.9; the " +
                        whole + "'s F(t)";
  for (const auto& [name, m] : modes)
    summary += "; " + name + " Weibull scale " + shownNumber(m.first) + ", shape " + shownNumber(m.second);
  ChartWriter w(id, title, summary + ".");
  w.frame(x, xTicks, y, yTicks, yLabels, "Time (the data's units)", "Percent failed", minor);
  auto curve = [&](auto cdf) {
    XY xy;
    for (int i = 0; i <= kCurveSteps; ++i) {
      const double t = std::exp(std::log(x.lo) + (std::log(x.hi) - std::log(x.lo)) * i / kCurveSteps);
      const double f = cdf(t);
      xy.push_back({x.at(t), f > 0 && f < 1 ? y.at(weibullPaper(f)) : NAN});
    }
    return xy;
  };
  w.openData();
  for (size_t k = 0; k < modes.size(); ++k) {
    // Copies, not a structured binding: the lambda takes them, which clang
    // before 16 refuses for bindings.
    const double scale = modes[k].second.first, shape = modes[k].second.second;
    seriesLine(w, curve([&](double t) { return -std::expm1(-std::pow(t / scale, shape)); }), k + 2, "1.6");
  }
  seriesLine(w, curve(fitted), 0, "2.4");
  w.raw("<g aria-label=\"data points\">\n");
  for (const auto& [t, f] : points)
    w.raw(pointMark(x.at(t), y.at(weibullPaper(f)),
                    "t = " + shownNumber(t) + ", " + shownNumber(100 * f) + " % failed"));
  w.raw("</g>\n");
  w.closeGroup();
  std::vector<std::pair<std::function<void(double, double)>, std::string>> legend{
      {[&](double lx, double ly) { sampleLine(w, lx, ly, 0, "2.4"); }, "the " + whole + ", F(t)"}};
  for (size_t k = 0; k < modes.size(); ++k)
    legend.push_back({[&w, k](double lx, double ly) { sampleLine(w, lx, ly, k + 2, "1.6"); },
                      modes[k].first + " (Weibull)"});
  legend.push_back({[&](double lx, double ly) { w.raw(circle(lx, ly) + "\n"); }, "data: " + pointsName});
  w.legend(legend);
  return w.finish();
}

std::string altLifeStressSvg(const AltRecord& record, const AltFitRecord& f,
                             std::span<const StressedObservation> units, const std::string& dataName,
                             const std::string& id) {
  const double percent = record.request.lives.empty() ? 50 : record.request.lives.front();
  const double zp = stats::standardQuantile(f.fit.model.family, percent / 100);
  const bool celsius = record.request.celsius;
  auto lifeAt = [&](double stress) {
    return std::exp(f.fit.muAt(relationStress(f.fit.relation, stress, celsius)) + zp * f.fit.sigma);
  };
  Range stresses, times;
  for (const AltRecord::Level& l : record.levels) stresses.widen(l.stress);
  const bool useShown = f.use && f.use->stress > 0;
  if (useShown) stresses.widen(f.use->stress);
  for (const StressedObservation& u : units)
    times.widen(u.observation.upper == stats::kUnbounded ? u.observation.lower : u.observation.upper);
  times.widen(lifeAt(stresses.lo));
  times.widen(lifeAt(stresses.hi));
  const stats::LifeAnswer* life = useShown && !f.use->lives.empty() ? &f.use->lives.front() : nullptr;
  if (life) times.widen(life->estimate), times.widen(life->lower), times.widen(life->upper);
  Axis x = stresses.axis(kLeft, kRight);
  Axis y = times.axis(kBottom, kTop);
  const std::vector<Tick> xTicks = logTicks(x), yTicks = logTicks(y);
  const std::string what = std::string(fittedName(f.distribution)) + " " + stats::lifeStressName(f.fit.relation);
  const std::string title = dataName + ": " + what + " life against stress";
  std::string summary = "The B" + shownNumber(percent) + " life of the " + what +
                        " fit against stress on log scales, with its bounds, and the " +
                        std::to_string(units.size()) + " units at their stresses";
  if (life)
    summary += "; at the use stress " + shownNumber(f.use->stress) + " B" + shownNumber(percent) + " = " +
               shownNumber(life->estimate) + " [" + shownNumber(life->lower) + ", " + shownNumber(life->upper) + "]";
  ChartWriter w(id, title, summary + ".");
  w.frame(x, xTicks, y, yTicks, tickLabels(yTicks),
          std::string("Stress") + (celsius ? " (degrees Celsius)" : ""), "Time (the data's units)");
  XY fit, lower, upper;
  const stats::LocationScaleLikelihood none(f.fit.model, {});
  for (int i = 0; i <= kCurveSteps; ++i) {
    const double s = std::exp(std::log(x.lo) + (std::log(x.hi) - std::log(x.lo)) * i / kCurveSteps);
    fit.push_back({x.at(s), y.at(lifeAt(s))});
    const stats::BoundedValue b = stats::LikelihoodBounds(none, f.fit.at(relationStress(f.fit.relation, s, celsius)),
                                                          record.request.bounds)
                                      .life(percent / 100);
    lower.push_back({x.at(s), b.lower > 0 ? y.at(b.lower) : NAN});
    upper.push_back({x.at(s), b.upper > 0 && std::isfinite(b.upper) ? y.at(b.upper) : NAN});
  }
  w.openData();
  drawBand(w, lower, upper);
  drawLine(w, fit, kFitColour, "stroke-width=\"2.2\"");
  w.raw("<g aria-label=\"units\">\n");
  // Units alike (a stress, a time, failed or not) share one mark.
  std::set<std::tuple<double, double, bool>> drawn;
  for (const StressedObservation& u : units) {
    const bool suspended = u.observation.upper == stats::kUnbounded;
    const double t = suspended ? u.observation.lower : u.observation.upper;
    if (!(t > 0) || !(u.stress > 0) || !drawn.insert({u.stress, t, suspended}).second) continue;
    const std::string words = (suspended ? "suspended at t = " : "failed by t = ") + shownNumber(t) +
                              ", stress " + shownNumber(u.stress);
    if (suspended)
      w.raw("<g><path d=\"M" + coordinate(x.at(u.stress) - 4) + " " + coordinate(y.at(t)) + "h8M" +
            coordinate(x.at(u.stress)) + " " + coordinate(y.at(t) - 4) + "v8\" stroke=\"#555555\" " +
            "stroke-width=\"1.4\"/><title>" + markupEscaped(words) + "</title></g>\n");
    else
      w.raw(pointMark(x.at(u.stress), y.at(t), words));
  }
  w.raw("</g>\n");
  if (life) {
    const double ux = x.at(f.use->stress);
    w.line(ux, kTop, ux, kBottom, std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"1.4\" stroke-dasharray=\"2 3\"");
    if (life->lower > 0 && std::isfinite(life->upper))
      w.line(ux, y.at(life->lower), ux, y.at(life->upper),
             std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"3\"");
    w.raw("<g>" + diamond(ux, y.at(life->estimate)) + "<title>use stress " + markupEscaped(shownNumber(f.use->stress)) +
          ": B" + markupEscaped(shownNumber(percent)) + " = " + markupEscaped(shownNumber(life->estimate)) +
          "</title></g>\n");
  }
  w.closeGroup();
  std::vector<std::pair<std::function<void(double, double)>, std::string>> legend{
      {[&](double lx, double ly) { sampleLine(w, lx, ly, 0, "2.2"); }, "B" + shownNumber(percent) + " life, " + what},
      {[&](double lx, double ly) {
         w.line(lx - 10, ly, lx + 10, ly,
                std::string("stroke=\"") + kFitColour + "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
       },
       shownNumber(100 * record.request.bounds.confidence) + " % bounds (Fisher matrix)"},
      {[&](double lx, double ly) { w.raw(circle(lx, ly) + "\n"); }, "failures"},
      {[&](double lx, double ly) {
         w.raw("<path d=\"M" + coordinate(lx - 4) + " " + coordinate(ly) + "h8M" + coordinate(lx) + " " +
               coordinate(ly - 4) + "v8\" stroke=\"#555555\" stroke-width=\"1.4\"/>\n");
       },
       "suspended units"}};
  if (life)
    legend.push_back({[&](double lx, double ly) { w.raw(diamond(lx, ly) + "\n"); },
                      "use stress " + shownNumber(f.use->stress)});
  w.legend(legend);
  return w.finish();
}

std::string survivalStepsSvg(const std::vector<SurvivalRecord>& records, const std::string& dataName,
                             const std::string& id) {
  double end = 0;
  for (const SurvivalRecord& r : records)
    for (const stats::SurvivalRow& row : r.table.rows) end = std::max(end, row.t);
  Axis x{0, end > 0 ? end : 1, false, kLeft, kRight};
  const std::vector<Tick> xTicks = linearTicks(x);
  Axis y{0, 1, false, kBottom, kTop};
  const std::vector<Tick> yTicks = linearTicks(y);
  const std::string method = records.empty() ? "" : std::string(survivalMethodName(records.front()));
  const std::string estimate = method == "nelson-aalen" ? "Nelson-Aalen" : "Kaplan-Meier";
  const int confidence = records.empty() ? 95 : records.front().request.confidencePct;
  const std::string title = dataName + ": " + estimate + " reliability";
  std::string summary = "The " + estimate + " steps of R(t) with their " + std::to_string(confidence) +
                        " % bands (" + std::string(records.empty() ? "" : survivalBoundsName(records.front().request.bounds)) +
                        " scale)";
  for (const SurvivalRecord& r : records)
    if (!r.table.rows.empty())
      summary += "; " + (r.group.empty() ? std::string("all units") : "group " + r.group) + ": R = " +
                 shownNumber(r.table.rows.back().R) + " at " + shownNumber(r.table.rows.back().t);
  ChartWriter w(id, title, summary + ".");
  w.frame(x, xTicks, y, yTicks, tickLabels(yTicks), "Time (the data's units)", "Reliability R(t)");
  w.openData();
  for (size_t k = 0; k < records.size(); ++k) {
    std::vector<std::pair<double, double>> mid, lo, hi;
    const double last = records[k].table.rows.empty() ? 0 : records[k].table.rows.back().t;
    // The band stands until the first step without bounds (the last unit
    // failed).
    double bandEnd = last;
    bool banded = true;
    for (const stats::SurvivalRow& row : records[k].table.rows) {
      if (row.failed <= 0) continue;
      mid.push_back({row.t, row.R});
      if (!banded) continue;
      if (!std::isfinite(row.lower) || !std::isfinite(row.upper)) {
        bandEnd = row.t;
        banded = false;
        continue;
      }
      lo.push_back({row.t, row.lower});
      hi.push_back({row.t, row.upper});
    }
    const char* colour = kSeriesColours[k % kSeries];
    // The band's edges, thin and in the series' dash, over a light fill.
    const XY lower = steps(x, y, 0, 1, lo, bandEnd), upper = steps(x, y, 0, 1, hi, bandEnd);
    XY ring = upper;
    ring.insert(ring.end(), lower.rbegin(), lower.rend());
    w.raw("<path d=\"" + pathOf(ring) + "Z\" fill=\"" + colour + "\" fill-opacity=\"0.12\" stroke=\"none\"/>\n");
    seriesLine(w, lower, k, "0.8");
    seriesLine(w, upper, k, "0.8");
    seriesLine(w, steps(x, y, 0, 1, mid, last), k, "2.2");
    // Suspended units: ticks on the steps.
    for (const stats::SurvivalRow& row : records[k].table.rows)
      if (row.censored > 0)
        w.line(x.at(row.t), y.at(row.R) - 5, x.at(row.t), y.at(row.R) + 5,
               std::string("stroke=\"") + colour + "\" stroke-width=\"1.4\"");
  }
  w.closeGroup();
  std::vector<std::pair<std::function<void(double, double)>, std::string>> legend;
  for (size_t k = 0; k < records.size(); ++k)
    legend.push_back({[&w, k](double lx, double ly) { sampleLine(w, lx, ly, k, "2.2"); },
                      (records[k].group.empty() ? std::string("all units") : records[k].group) + " with its band"});
  legend.push_back({[&](double lx, double ly) {
                      w.line(lx, ly - 5, lx, ly + 5, std::string("stroke=\"") + kFitColour + "\" stroke-width=\"1.4\"");
                    },
                    "a unit suspended"});
  w.legend(legend);
  return w.finish();
}

std::string growthMtbfSvg(const GrowthRecord& r, const std::string& dataName, const std::string& id) {
  const std::vector<double>& times = r.request.times;
  auto modelMtbf = [&](double t) {
    if (r.crowAmsaa) return stats::powerLawCumulativeMtbf(r.crowAmsaa->lambda.estimate, r.crowAmsaa->beta.estimate, t);
    return std::pow(t, r.duane->alpha) / r.duane->A;
  };
  Range tr, mr;
  for (size_t i = 0; i < times.size(); ++i) tr.widen(times[i]), mr.widen(times[i] / static_cast<double>(i + 1));
  tr.widen(r.end);
  mr.widen(modelMtbf(tr.lo));
  mr.widen(modelMtbf(r.end));
  const std::optional<double> target = r.request.targetMtbf;
  // The target stands inside the frame, and the axis of time reaches the
  // time the cumulative MTBF meets it.
  constexpr double kTargetRoom = 1.25;
  if (target) mr.widen(*target * kTargetRoom);
  if (target && r.timeToTarget.cumulative) tr.widen(*r.timeToTarget.cumulative * kTargetRoom);
  Axis x = tr.axis(kLeft, kRight), y = mr.axis(kBottom, kTop);
  const std::vector<Tick> xTicks = logTicks(x), yTicks = logTicks(y);
  const std::string model = r.crowAmsaa ? "Crow-AMSAA" : "Duane";
  const std::string title = dataName + ": cumulative MTBF";
  const std::string summary = "The cumulative MTBF t/i at each of the " + std::to_string(times.size()) +
                              " failures and the " + model + " model's on log scales; at the end " +
                              shownNumber(r.end) + " the cumulative MTBF is " + shownNumber(r.cumulativeMtbf) +
                              ", growth rate " + shownNumber(r.growthRate) +
                              (target ? "; the target MTBF " + shownNumber(*target) + " marked" : "");
  ChartWriter w(id, title, summary + ".");
  w.frame(x, xTicks, y, yTicks, tickLabels(yTicks), "Cumulative test time", "Cumulative MTBF");
  XY line;
  for (int i = 0; i <= kCurveSteps; ++i) {
    const double t = std::exp(std::log(x.lo) + (std::log(x.hi) - std::log(x.lo)) * i / kCurveSteps);
    line.push_back({x.at(t), y.at(modelMtbf(t))});
  }
  w.openData();
  drawLine(w, line, kFitColour, "stroke-width=\"2.2\"");
  if (target) seriesLine(w, {{kLeft, y.at(*target)}, {kRight, y.at(*target)}}, 2, "1.4");
  w.raw("<g aria-label=\"failures\">\n");
  for (size_t i = 0; i < times.size(); ++i)
    w.raw(pointMark(x.at(times[i]), y.at(times[i] / static_cast<double>(i + 1)),
                    "failure " + std::to_string(i + 1) + " at " + shownNumber(times[i]) + ": cumulative MTBF " +
                        shownNumber(times[i] / static_cast<double>(i + 1))));
  w.raw("</g>\n");
  w.closeGroup();
  std::vector<std::pair<std::function<void(double, double)>, std::string>> legend{
      {[&](double lx, double ly) { sampleLine(w, lx, ly, 0, "2.2"); }, model + " cumulative MTBF"},
      {[&](double lx, double ly) { w.raw(circle(lx, ly) + "\n"); }, "t/i at each failure"}};
  if (target)
    legend.push_back({[&](double lx, double ly) { sampleLine(w, lx, ly, 2, "1.4"); },
                      "target MTBF " + shownNumber(*target)});
  w.legend(legend);
  return w.finish();
}

std::string mcfStepsSvg(const McfRecord& r, const std::string& dataName, const std::string& id) {
  double end = 0, top = 0;
  for (const stats::SystemHistory& h : r.histories) end = std::max(end, h.end);
  for (const stats::McfStep& s : r.rows) top = std::max({top, s.mcf, std::isfinite(s.upper) ? s.upper : 0});
  Axis x{0, end > 0 ? end : 1, false, kLeft, kRight};
  const std::vector<Tick> xTicks = linearTicks(x);
  Axis y{0, top > 0 ? top : 1, false, kBottom, kTop};
  const std::vector<Tick> yTicks = linearTicks(y);
  const int pct = static_cast<int>(std::lround(100 * r.confidence));
  const std::string title = dataName + ": mean cumulative function";
  std::string summary = "Nelson's MCF of " + std::to_string(r.systems.size()) + " systems in steps with its " +
                        std::to_string(pct) + " % log bounds";
  if (!r.rows.empty())
    summary += "; " + shownNumber(r.rows.back().mcf) + " failures per system by " + shownNumber(r.rows.back().t);
  if (r.parametric.converged) summary += "; the power-law process's M(t) beside it";
  ChartWriter w(id, title, summary + ".");
  w.frame(x, xTicks, y, yTicks, tickLabels(yTicks), "Time (the data's units)", "Mean cumulative failures per system");
  std::vector<std::pair<double, double>> mid, lo, hi;
  for (const stats::McfStep& s : r.rows) {
    mid.push_back({s.t, s.mcf});
    lo.push_back({s.t, s.lower});
    hi.push_back({s.t, std::isfinite(s.upper) ? s.upper : NAN});
  }
  w.openData();
  drawBand(w, steps(x, y, 0, 0, lo, end), steps(x, y, 0, 0, hi, end));
  drawLine(w, steps(x, y, 0, 0, mid, end), kFitColour, "stroke-width=\"2.2\"");
  if (r.parametric.converged) {
    XY curve;
    for (int i = 1; i <= kCurveSteps; ++i) {
      const double t = x.hi * i / kCurveSteps;
      curve.push_back({x.at(t), y.at(stats::powerLawMeanCumulative(r.parametric, t, r.confidence).estimate)});
    }
    seriesLine(w, curve, 1, "1.8");
  }
  w.closeGroup();
  std::vector<std::pair<std::function<void(double, double)>, std::string>> legend{
      {[&](double lx, double ly) { sampleLine(w, lx, ly, 0, "2.2"); }, "MCF (Nelson)"},
      {[&](double lx, double ly) {
         w.line(lx - 10, ly, lx + 10, ly,
                std::string("stroke=\"") + kFitColour + "\" stroke-width=\"1.2\" stroke-dasharray=\"6 4\"");
       },
       std::to_string(pct) + " % log bounds"}};
  if (r.parametric.converged)
    legend.push_back({[&](double lx, double ly) { sampleLine(w, lx, ly, 1, "1.8"); }, "power-law process M(t)"});
  w.legend(legend);
  return w.finish();
}

}  // namespace velmora
