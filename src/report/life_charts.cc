/*
 * Draws a fitted life distribution as SVG: a probability plot on the family's paper, or
 * reliability or hazard against time. Each chart takes its numbers from LifeCurves, sets up two
 * axes, turns curve points into page positions and hands them to a ChartWriter. The writer is used
 * in a fixed order of frame, data group, legend and finish. What is drawn later covers what came
 * before, so the order of the drawing calls is part of the design. The wording helpers are shared,
 * so titles, summaries, marks and legends agree.
 */
#include "report/life_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "report/markup_text.h"
#include "report/svg_chart.h"

namespace velmora {
namespace {

using namespace chart;

// The hazard's axis reaches at most this far above the largest estimate,
// so that a band that opens at the ends does not flatten the curve.
constexpr double kHazardBandReach = 2.5;

// The confidence is a fraction, so 0.9 is shown as 90 %. A method other than "lr" or "weibayes" is
// called Fisher matrix, so a new band method needs its own case here.
std::string bandWords(const LifeCurves& c) {
  const std::string sides = c.settings.sides == stats::BoundSides::Two     ? "two-sided"
                            : c.settings.sides == stats::BoundSides::Lower ? "lower one-sided"
                                                                           : "upper one-sided";
  const std::string method = c.cdfBandMethod == "lr"         ? "likelihood ratio"
                             : c.cdfBandMethod == "weibayes" ? "Weibayes chi-square"
                                                             : "Fisher matrix";
  return shownNumber(100 * c.settings.confidence) + " % " + sides + " band (" + method + ")";
}

// Must match the shift by xo in probabilityChart: on a log axis with a location the positions are
// t - xo, and the title has to say so.
std::string timeTitle(const LifeCurves& c) {
  if (c.logTime && c.xo != 0)
    return "Time above the location x0 = " + shownNumber(c.xo) + " (the data's units)";
  return "Time (the data's units)";
}

// A life in the data's times; on an axis of time above a location, also
// where it stands on that axis.
std::string lifeWords(const LifeCurves& c, const stats::LifeAnswer& l) {
  std::string s = "B" + shownNumber(l.percent) + " = " + shownNumber(l.estimate);
  // One finite bound is enough to print the pair.
  if (std::isfinite(l.lower) || std::isfinite(l.upper))
    s += " [" + shownNumber(l.lower) + ", " + shownNumber(l.upper) + "]";
  // With xo = 100 a life of 150 stands at 50 on the axis, so both numbers are given.
  if (c.logTime && c.xo != 0) s += " (" + shownNumber(l.estimate - c.xo) + " above x0)";
  return s;
}

// Works in two coordinates: time less xo across, and the paper's ordinate of F upwards. The marks
// of each life are drawn in one pass and their words in a later one, so that neither the data
// points nor other marks cover the words.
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
  // Begins with the range of the curve; the loop widens it to take in data outside. With xo = 0,
  // tMin = 10 and a point at 7, the axis starts at 7.
  Axis x{c.tMin - c.xo, c.tMax - c.xo, c.logTime, kLeft, kRight};
  for (const PlottingPosition& p : c.points) {
    x.lo = std::min(x.lo, p.t - c.xo);
    x.hi = std::max(x.hi, p.t - c.xo);
  }
  const std::vector<Tick> xTicks = c.logTime ? logTicks(x) : linearTicks(x);
  // The axis is linear because paperOrdinate already bends the probabilities; ticks and curves
  // must go through the same function to line up.
  const Axis y{paperOrdinate(c, kPaperLow), paperOrdinate(c, kPaperHigh), false, kBottom, kTop};
  std::vector<Tick> yTicks;
  std::vector<std::pair<double, std::string>> yLabels;
  // The tick tables are in percent but paperOrdinate takes a fraction, so the 10 % tick is placed
  // at F = 0.1 and labelled with 10.
  for (double p : kPercentTicks) {
    yTicks.push_back({paperOrdinate(c, p / 100), true});
    yLabels.push_back({yTicks.back().value, label(p)});
  }
  std::vector<double> minor;
  for (double p : kPercentMinor) minor.push_back(paperOrdinate(c, p / 100));
  w.frame(x, xTicks, y, yTicks, yLabels, timeTitle(c), "Percent failed", minor);
  auto position = [&](double t, double f) {
    // Only an F strictly between 0 and 1 is put on the paper. A value of 0, 1 or NaN fails the
    // test and gets a NAN ordinate instead of being passed to paperOrdinate.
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
  // The band goes first so that the fitted line stays visible on top of it.
  drawBand(w, lower, upper);
  drawLine(w, fit, kFitColour, "stroke-width=\"2.2\"");
  for (const stats::LifeAnswer& l : c.lives) {
    // On a log axis a life at or below the location has no place: with xo = 100 a life of 90 would
    // need the log of -10. The words below use the same test, so no label appears without its
    // mark.
    if (!(l.estimate > c.xo || !c.logTime)) continue;
    const auto [px, py] = position(l.estimate, l.percent / 100);
    // The guides read like a chart used by hand: across from the percent axis to the life, then
    // down to its time. For B10 the height is that of F = 0.1.
    w.line(kLeft, py, px, py,
           std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"");
    w.line(px, py, px, kBottom,
           std::string("stroke=\"") + kLifeColour + "\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"");
    // The bar needs both ends, and on a log axis the lower one must also lie above the location.
    // Otherwise the life keeps its guides and diamond, and its words still give the bounds.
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
    // If the plot ran from 100 to 700, the middle would be 400: a mark at 250 gets words starting
    // at 258, and one at 600 gets words ending at 592.
    const bool right = px < (kLeft + kRight) / 2;
    // The white stroke is painted before the black fill, which leaves a halo that keeps the words
    // readable over lines and points.
    w.text(
        right ? px + 8 : px - 8, py - 8, lifeWords(c, l), right ? "start" : "end",
        "font-weight=\"bold\" fill=\"#000000\" stroke=\"#FFFFFF\" stroke-width=\"3\" paint-order=\"stroke\"");
  }
  w.closeGroup();
  // Each entry pairs its words with a function that draws the sample at the position the legend
  // gives it, with the same colours and shapes as the plot.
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
  // The side is -1 for the lower bound, 0 for the estimate and 1 for the upper bound. If F lies
  // between 0.1 and 0.3, R lies between 0.7 and 0.9, so the lower bound of R comes from the upper
  // one of F.
  auto value = [&](const LifeCurvePoint& p, int side) {
    if (hazard) return side < 0 ? p.hazardLower : side > 0 ? p.hazardUpper : p.hazard;
    // The bounds of R are those of F swapped.
    return side < 0 ? 1 - p.cdfUpper : side > 0 ? 1 - p.cdfLower : 1 - p.cdf;
  };
  double top = 1;
  if (hazard) {
    // Values that are not finite are left out, since a single infinite one would decide the scale.
    double most = 0, band = 0;
    for (const LifeCurvePoint& p : c.timeCurve) {
      if (std::isfinite(p.hazard)) most = std::max(most, p.hazard);
      if (std::isfinite(p.hazardUpper)) band = std::max(band, p.hazardUpper);
    }
    // With a largest estimate of 2 and a band up to 10, the top is 5; a band up to 3 gives 3. With
    // no finite band it is 2, so the curve itself always fits.
    top = std::max(most, std::min(band, kHazardBandReach * most));
    // A hazard of zero throughout would give an axis of no height.
    if (!(top > 0)) top = 1;
  }
  // The time curve must hold at least one point, as back() is undefined on an empty vector.
  const LifeCurvePoint& last = c.timeCurve.back();
  std::string summary = "The exact fit's " + what + " against time from " +
                        shownNumber(c.logTime ? c.xo : c.tMin) + " to " + shownNumber(c.tMax) +
                        " with its " + bandWords(c) + (hazard ? " (hazard band: Fisher matrix)" : "") +
                        "; at " + shownNumber(last.t) + " it is " + shownNumber(value(last, 0));
  ChartWriter w(id, title, summary + ".");
  // Linear even when the family works in log time, and in the data's own times rather than times
  // above the location, unlike the probability plot.
  Axis x{c.logTime ? c.xo : c.tMin, c.tMax, false, kLeft, kRight};
  const std::vector<Tick> xTicks = linearTicks(x);
  Axis y{0, top, false, kBottom, kTop};
  const std::vector<Tick> yTicks = linearTicks(y);
  std::vector<std::pair<double, std::string>> yLabels;
  for (const Tick& t : yTicks) yLabels.push_back({t.value, label(t.value)});
  w.frame(x, xTicks, y, yTicks, yLabels, "Time (the data's units)",
          hazard ? "Hazard h(t), failures per unit time" : "Reliability R(t)");
  std::vector<std::pair<double, double>> mid, lower, upper;
  // The three lines get this common start at the left edge, so the band closes to a point there.
  // The hazard gets none, because its value at the location depends on the family and may be
  // infinite.
  if (!hazard && c.logTime) {
    // R is 1 at the location.
    for (auto* line : {&mid, &lower, &upper}) line->push_back({x.at(c.xo), y.at(1)});
  }
  // Hazard bounds above the axis top are passed on as they are, not cut to the top, so the band
  // keeps its true slope up to the edge.
  for (const LifeCurvePoint& p : c.timeCurve) {
    mid.push_back({x.at(p.t), y.at(value(p, 0))});
    lower.push_back({x.at(p.t), y.at(value(p, -1))});
    upper.push_back({x.at(p.t), y.at(value(p, 1))});
  }
  w.openData();
  drawBand(w, lower, upper);
  drawLine(w, mid, kFitColour, "stroke-width=\"2.2\"");
  w.closeGroup();
  // The hazard's band is named Fisher matrix whatever cdfBandMethod says, as the summary also
  // does; bandWords describes the band of F and so suits R only.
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
  // Reached only by a value outside the enumeration.
  return "probability";
}

// The prefix becomes the chart's id, so charts placed in one page need different prefixes to keep
// their ids apart.
std::string lifeChartSvg(const LifeCurves& curves, LifeChart chart, const std::string& dataName,
                         const std::string& idPrefix) {
  if (chart == LifeChart::Probability) return probabilityChart(curves, dataName, idPrefix);
  return timeChart(curves, chart == LifeChart::Hazard, dataName, idPrefix);
}

// The XML declaration must be the very first text of a file, so it is added here and not in
// lifeChartSvg, whose result can be placed inside another document. With one chart per file, an id
// made from the kind, such as velmora-hazard, is enough.
std::string lifeChartDocument(const LifeCurves& curves, LifeChart chart, const std::string& dataName) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         lifeChartSvg(curves, chart, dataName, std::string("velmora-") + lifeChartName(chart));
}

}  // namespace velmora
