#include "analysis/life_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/interval_analysis.h"
#include "stats/distribution_table.h"

namespace velmora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The paper's window reaches the fit's 1 % and 99 % points, but no further
// than a factor of ten (log time) or one span of the data (linear time)
// beyond the data, so that a flat line does not squeeze the points.
constexpr double kWindowLowFraction = 0.01, kWindowHighFraction = 0.99;
constexpr double kLogWindowReach = 10;
// The relative step of the central differences of the delta method: about
// the cube root of the double's epsilon, where truncation and rounding
// errors of a smooth function balance.
constexpr double kDeltaStep = 6e-6;
// The life marked when none is asked.
constexpr double kDefaultMarkedLife = 10;

// The fit in the row's natural parameters, and which of them the record's
// covariance holds (by the names parametricCovariance and
// reportedCovariance give them: "ln(name)" on the log scale, else "name").
struct NaturalFit {
  const stats::DistributionEntry* row = nullptr;
  double xo = 0;
  std::vector<double> natural;
  std::vector<int> index;  // the natural parameter of each covariance row
  std::vector<bool> logScale;
  std::vector<std::vector<double>> covariance;
};

std::optional<NaturalFit> naturalFit(FittedDistribution d, const MleReport& r) {
  NaturalFit f;
  f.row = &stats::distributionEntry(d);
  f.xo = f.row->positiveSupport ? r.xo : 0;
  for (const stats::DistributionParameter& p : f.row->parameters) {
    const auto reported = std::find_if(r.parameters.begin(), r.parameters.end(),
                                       [&](const stats::NamedEstimate& e) { return e.name == p.name; });
    if (reported != r.parameters.end()) {
      f.natural.push_back(reported->value.estimate - (p.addsLocation ? f.xo : 0));
    } else if (p.name == "shape" && std::isfinite(r.sigma) && r.sigma > 0) {
      f.natural.push_back(1 / r.sigma);  // Weibayes: the shape held fixed
    } else {
      return std::nullopt;
    }
  }
  for (size_t k = 0; k < r.covariance.names.size(); ++k) {
    const std::string& name = r.covariance.names[k];
    for (size_t i = 0; i < f.row->parameters.size(); ++i) {
      const std::string plain(f.row->parameters[i].name);
      if (name == plain || name == "ln(" + plain + ")") {
        f.index.push_back(static_cast<int>(i));
        f.logScale.push_back(name != plain);
      }
    }
  }
  if (f.index.size() != r.covariance.names.size()) return std::nullopt;
  f.covariance = r.covariance.matrix;
  return f;
}

// The natural parameters with covariance coordinate k moved by `step`.
std::vector<double> moved(const NaturalFit& f, size_t k, double step) {
  std::vector<double> n = f.natural;
  double& v = n[f.index[k]];
  v = f.logScale[k] ? std::exp(std::log(v) + step) : v + step;
  return n;
}

// A quantity's estimate and its standard error by the delta method on the
// record's covariance; the quantity takes natural parameters.
template <class Quantity>
std::pair<double, double> deltaMethod(const NaturalFit& f, const Quantity& q) {
  const double estimate = q(f.natural);
  const size_t k = f.index.size();
  std::vector<double> gradient(k);
  for (size_t i = 0; i < k; ++i) {
    const double coordinate = f.logScale[i] ? std::log(f.natural[f.index[i]]) : f.natural[f.index[i]];
    const double h = kDeltaStep * std::max(1.0, std::fabs(coordinate));
    gradient[i] = (q(moved(f, i, h)) - q(moved(f, i, -h))) / (2 * h);
  }
  double variance = 0;
  for (size_t i = 0; i < k; ++i)
    for (size_t j = 0; j < k; ++j) variance += gradient[i] * f.covariance[i][j] * gradient[j];
  return {estimate, std::sqrt(std::max(0.0, variance))};
}

double logistic(double x) { return 1 / (1 + std::exp(-x)); }

// F, h and their Fisher bounds at t (both sides, at the settings' width).
LifeCurvePoint fisherPoint(const NaturalFit& f, stats::Family paper, const stats::BoundSettings& settings,
                           double t) {
  const double w = stats::boundWidth(settings);
  const stats::DistributionEntry& row = *f.row;
  const auto logHazard = [&](const std::vector<double>& n) {
    return row.logDensity(n, f.xo, t) - row.logSurvival(n, f.xo, t);
  };
  // F is bounded on the paper's own scale (the standardised variate, which
  // is the Fisher bound the fit reports for a location-scale family), or on
  // its logit for the other rows, as their fit bounds it.
  const bool onPaper = row.locationScaleModel != nullptr;
  const auto paperOfCdf = [&](const std::vector<double>& n) {
    const double p = row.cdf(n, f.xo, t);
    return onPaper ? stats::standardQuantile(paper, p) : std::log(p / (1 - p));
  };
  LifeCurvePoint p;
  p.t = t;
  p.cdf = row.cdf(f.natural, f.xo, t);
  const auto [lh, lhSe] = deltaMethod(f, logHazard);
  p.hazard = std::exp(lh);
  p.hazardLower = std::exp(lh - w * lhSe);
  p.hazardUpper = std::exp(lh + w * lhSe);
  if (p.cdf > 0 && p.cdf < 1) {
    const auto [q, qSe] = deltaMethod(f, paperOfCdf);
    auto back = [&](double v) { return onPaper ? stats::standardCdf(paper, v) : logistic(v); };
    p.cdfLower = back(q - w * qSe);
    p.cdfUpper = back(q + w * qSe);
  } else {
    p.cdfLower = p.cdfUpper = p.cdf;
  }
  return p;
}

// The paper's family of a row: its location-scale family, Weibull paper
// for the others.
stats::Family paperFamily(const stats::DistributionEntry& row, bool& logTime) {
  if (!row.locationScaleModel) {
    logTime = true;
    return stats::Family::SmallestExtremeValue;
  }
  const stats::LocationScaleModel m = row.locationScaleModel(0);
  logTime = m.logTime;
  return m.family;
}

// The window of times (above xo) the curves span.
void chooseWindow(const NaturalFit& f, LifeCurves& c) {
  auto quantile = [&](double p) { return f.row->quantile(f.natural, f.xo, p) - c.xo; };
  double lo = quantile(kWindowLowFraction), hi = quantile(kWindowHighFraction);
  double first = INFINITY, last = -INFINITY;
  for (const PlottingPosition& p : c.points) {
    first = std::min(first, p.t - c.xo);
    last = std::max(last, p.t - c.xo);
  }
  for (const stats::LifeAnswer& l : c.lives) {
    if (!std::isfinite(l.estimate)) continue;
    first = std::min(first, l.estimate - c.xo);
    last = std::max(last, l.estimate - c.xo);
  }
  if (first <= last) {
    if (c.logTime) {
      lo = std::max(std::min(lo, first), first / kLogWindowReach);
      hi = std::min(std::max(hi, last), last * kLogWindowReach);
    } else {
      const double span = last > first ? last - first : std::max(1.0, std::fabs(first));
      lo = std::max(std::min(lo, first), first - span);
      hi = std::min(std::max(hi, last), last + span);
    }
  }
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi) || (c.logTime && !(lo > 0))) {
    // A degenerate fit: a window around what there is.
    const double centre = std::isfinite(first) ? first : 1;
    lo = c.logTime ? centre / kLogWindowReach : centre - 1;
    hi = c.logTime ? centre * kLogWindowReach : centre + 1;
  }
  c.tMin = lo + c.xo;
  c.tMax = hi + c.xo;
}

// The grid of the paper (`even` false: log-spaced above xo on a log axis)
// or of the plots against time (`even`: evenly from xo, which itself is
// left out, to the window's end).
std::vector<double> gridTimes(const LifeCurves& c, bool even) {
  std::vector<double> t(kLifeCurvePoints);
  const double lo = c.tMin - c.xo, hi = c.tMax - c.xo;
  for (int i = 0; i < kLifeCurvePoints; ++i) {
    const double s = static_cast<double>(i) / (kLifeCurvePoints - 1);
    if (even && c.logTime) t[i] = c.xo + (static_cast<double>(i) + 1) / kLifeCurvePoints * hi;
    else if (c.logTime) t[i] = c.xo + std::exp(std::log(lo) + s * std::log(hi / lo));
    else t[i] = c.tMin + s * (c.tMax - c.tMin);
  }
  return t;
}

// A bound on the side a one-sided setting leaves open is not drawn (NaN):
// a lower bound of a life or of R is an upper bound of F and of h.
void openSides(stats::BoundSides sides, LifeCurvePoint& p) {
  if (sides == stats::BoundSides::Lower) p.cdfLower = p.hazardLower = kNaN;
  if (sides == stats::BoundSides::Upper) p.cdfUpper = p.hazardUpper = kNaN;
}

}  // namespace

std::optional<LifeCurvePoint> fisherCurvePoint(const DistributionRecord& a, double t) {
  if (!a.mleReport) return std::nullopt;
  const std::optional<NaturalFit> f = naturalFit(a.fitted, *a.mleReport);
  if (!f) return std::nullopt;
  bool logTime = false;
  return fisherPoint(*f, paperFamily(*f->row, logTime), a.mleReport->settings, t);
}

double paperOrdinate(const LifeCurves& curves, double p) {
  return stats::standardQuantile(curves.paper, p);
}

std::optional<LifeCurves> lifeCurves(const SampleRecord& sample, const DistributionRecord& a,
                                     std::string* problem) {
  auto fail = [&](const std::string& why) -> std::optional<LifeCurves> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  if (!a.mleReport) return fail(a.mleProblem.empty() ? "no exact fit" : a.mleProblem);
  const MleReport& r = *a.mleReport;
  const std::optional<NaturalFit> f = naturalFit(a.fitted, r);
  if (!f) return fail("the exact fit's parameters do not give its curves");
  LifeCurves c;
  c.fitted = a.fitted;
  c.xo = f->xo;
  c.settings = r.settings;
  c.paper = paperFamily(*f->row, c.logTime);
  const Sample& s = a.sample;
  const size_t n =
      std::min(static_cast<size_t>(s.pointCount), std::min(s.pointValues.size(), s.pointRanks.size()));
  for (size_t i = 0; i < n; ++i) {
    const double fraction = s.pointRanks[i];
    // A point at 0 or 1, or at or below the location, has no place on the paper.
    if (fraction > 0 && fraction < 1 && (!c.logTime || s.pointValues[i] > c.xo))
      c.points.push_back({s.pointValues[i], fraction});
  }
  const bool suspended =
      std::any_of(s.dataValues.begin(), s.dataValues.end(), [](float v) { return v < 0; });
  c.pointsName = a.interval  ? "Turnbull's nonparametric estimate"
                 : suspended ? "Johnson's adjusted ranks at Benard's positions"
                             : "median ranks at Benard's positions";
  for (const stats::LifeAnswer& l : r.lives)
    if (l.problem.empty()) c.lives.push_back(l);
  if (sample.request.questions.lives.empty())
    c.lives.push_back({kDefaultMarkedLife, f->row->quantile(f->natural, f->xo, kDefaultMarkedLife / 100),
                       kNaN, kNaN, ""});
  chooseWindow(*f, c);
  const std::vector<double> times = gridTimes(c, false);
  const std::vector<double> evenTimes = gridTimes(c, true);
  auto pointAt = [&](double t) { return fisherPoint(*f, c.paper, r.settings, t); };
  for (double t : times) c.curve.push_back(pointAt(t));
  for (double t : evenTimes) c.timeCurve.push_back(pointAt(t));
  c.cdfBandMethod = "fisher";
  // The likelihood-ratio band, and the Weibayes one from the chi-square of
  // its scale, are those of the fit itself: asked of it again at the grid's
  // times (exact data; inspection data keeps no observations in its record).
  const bool weibayes = a.fitted == FittedDistribution::Weibull && sample.request.questions.fixedShape;
  if ((r.settings.method == stats::BoundMethod::LikelihoodRatio || weibayes) && !a.interval) {
    MleQuestions asked = sample.request.questions;
    asked.lives.clear();
    asked.times = times;
    asked.times.insert(asked.times.end(), evenTimes.begin(), evenTimes.end());
    const ExactData v = exactData(a.sample, a.options);
    if (const std::optional<MleReport> again = exactFitReport(
            v.failures, v.suspensions, a.fitted, r.xo, asked, r.settings.confidence, a.locationSearched)) {
      auto rebound = [&](LifeCurvePoint& p) {
        const auto answer = std::find_if(again->reliabilities.begin(), again->reliabilities.end(),
                                         [&](const stats::ReliabilityAnswer& q) { return q.t == p.t; });
        if (answer == again->reliabilities.end()) return;
        p.cdfLower = 1 - answer->upper;
        p.cdfUpper = 1 - answer->lower;
      };
      for (LifeCurvePoint& p : c.curve) rebound(p);
      for (LifeCurvePoint& p : c.timeCurve) rebound(p);
      c.cdfBandMethod = weibayes ? "weibayes" : stats::boundMethodName(r.settings.method);
    }
  }
  for (LifeCurvePoint& p : c.curve) openSides(r.settings.sides, p);
  for (LifeCurvePoint& p : c.timeCurve) openSides(r.settings.sides, p);
  return c;
}

}  // namespace velmora
