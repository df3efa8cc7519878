// The Python module's part of the report: a record's exact-fit curves as
// arrays and its plots as SVG, for Fit.plot and Fit._repr_html_.
#include "report_bindings.h"

#include <pybind11/stl.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/life_curves.h"
#include "report/life_charts.h"
#include "velmora_adapter.h"

namespace py = pybind11;
using velmora::python::AdapterError;
using velmora::python::FitRecord;

namespace velmora {
namespace {

// Computes the curves of the one distribution that r.index picks from the sample's analyses. Both
// refusals are thrown as a no-fit status, the second with the reason lifeCurves wrote into why.
LifeCurves curvesOf(const FitRecord& r) {
  // A record from exactFitOfValues holds its numbers but no sample, so there is nothing to compute
  // curves from.
  if (!r.sample) throw AdapterError(Status::noFit("the fit has no record to draw"));
  std::string why;
  std::optional<LifeCurves> c = lifeCurves(*r.sample, r.sample->analyses[r.index], &why);
  if (!c) throw AdapterError(Status::noFit("no plots: " + why));
  return std::move(*c);
}

// Compares with lifeChartName instead of its own spellings, so the accepted words are the names
// the charts carry.
LifeChart chartOf(const std::string& kind) {
  for (LifeChart c : {LifeChart::Probability, LifeChart::Reliability, LifeChart::Hazard})
    if (kind == lifeChartName(c)) return c;
  throw AdapterError(
      Status::badOptions("kind must be probability, reliability or hazard, not \"" + kind + "\""));
}

// The paper's ordinate of each fraction; NaN at 0, 1 and outside.
std::vector<double> ordinates(const LifeCurves& c, const std::vector<double>& fractions) {
  std::vector<double> y;
  // A NaN is stored instead of skipping the fraction, which keeps the result as long as its input
  // and each ordinate in line with its time.
  for (double p : fractions) y.push_back(p > 0 && p < 1 ? paperOrdinate(c, p) : NAN);
  return y;
}

// Turns the curves into plain Python values, so a plot can be drawn without further calls into the
// module.
py::dict curvesDict(const LifeCurves& c) {
  py::dict d;
  d["distribution"] = std::string(fittedName(c.fitted));
  d["xo"] = c.xo;
  d["log_time"] = c.logTime;
  d["t_min"] = c.tMin;
  d["t_max"] = c.tMax;
  d["confidence"] = c.settings.confidence;
  d["sides"] = std::string(stats::boundSidesName(c.settings.sides));
  d["cdf_band"] = c.cdfBandMethod;
  d["points_name"] = c.pointsName;
  // Turns a list of points into parallel columns: entry i of each one belongs to the same point.
  // The paper columns are computed from the cdf and its two bounds, so curve and band go through
  // the same scale.
  auto columns = [&](const std::vector<LifeCurvePoint>& points) {
    std::vector<double> t, f, fl, fu, h, hl, hu;
    for (const LifeCurvePoint& p : points) {
      t.push_back(p.t);
      f.push_back(p.cdf);
      fl.push_back(p.cdfLower);
      fu.push_back(p.cdfUpper);
      h.push_back(p.hazard);
      hl.push_back(p.hazardLower);
      hu.push_back(p.hazardUpper);
    }
    py::dict cols;
    cols["t"] = t;
    cols["cdf"] = f;
    cols["cdf_lower"] = fl;
    cols["cdf_upper"] = fu;
    cols["hazard"] = h;
    cols["hazard_lower"] = hl;
    cols["hazard_upper"] = hu;
    cols["paper"] = ordinates(c, f);
    cols["paper_lower"] = ordinates(c, fl);
    cols["paper_upper"] = ordinates(c, fu);
    return cols;
  };
  d["paper_curve"] = columns(c.curve);
  d["time_curve"] = columns(c.timeCurve);
  std::vector<double> pt, pf;
  for (const PlottingPosition& p : c.points) {
    pt.push_back(p.t);
    pf.push_back(p.fraction);
  }
  d["points_t"] = pt;
  d["points_fraction"] = pf;
  d["points_paper"] = ordinates(c, pf);
  py::list lives;
  for (const stats::LifeAnswer& l : c.lives) {
    py::dict life;
    life["p"] = l.percent;
    life["estimate"] = l.estimate;
    // A bound that is infinite or NaN becomes None. The casts to py::object give both arms of the
    // conditional one type.
    life["lower"] = std::isfinite(l.lower) ? py::object(py::float_(l.lower)) : py::object(py::none());
    life["upper"] = std::isfinite(l.upper) ? py::object(py::float_(l.upper)) : py::object(py::none());
    // Lives are held in percent and the paper takes fractions: 10 becomes 0.1.
    life["paper"] = paperOrdinate(c, l.percent / 100);
    lives.append(life);
  }
  d["lives"] = lives;
  py::list ticks;
  // Each tick pairs the percent to print with its position on the paper. All lie strictly between
  // 0 and 100, so ordinates' guard is not needed.
  for (double p : {0.1, 1.0, 5.0, 10.0, 20.0, 50.0, 63.2, 90.0, 99.0, 99.9})
    ticks.append(py::make_tuple(p, paperOrdinate(c, p / 100)));
  d["percent_ticks"] = ticks;
  return d;
}

}  // namespace

void bindReport(py::module_& m) {
  m.def(
      "life_curves", [](const FitRecord& r) { return curvesDict(curvesOf(r)); },
      "The exact fit's curves of a record: F and h with their bands on the paper's grid and in time, "
      "the data's points, the lives marked and the paper's percent ticks.");
  m.def(
      "life_chart_svg",
      [](const FitRecord& r, const std::string& kind, const std::string& name, const std::string& id) {
        // A bad kind is refused here, before the curves are computed.
        const LifeChart chart = chartOf(kind);
        return lifeChartSvg(curvesOf(r), chart, name, id);
      },
      "A record's plot (probability, reliability or hazard) as an inline <svg> element.");
}

}  // namespace velmora
