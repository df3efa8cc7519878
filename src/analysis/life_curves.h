// The curves of a record's exact fit that a reader of the fit draws: F(t)
// with its confidence band on a grid of times, the hazard h(t) with its
// band, the data's plotting positions and the B-lives marked on the line.
// The HTML report, the --plots pages and the Python module read them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/sample_record.h"
#include "stats/likelihood_bounds.h"
#include "stats/reported_parameters.h"

namespace velmora {

// Times on the curves' grid.
inline constexpr int kLifeCurvePoints = 61;

struct LifeCurvePoint {
  double t = 0;
  double cdf = 0, cdfLower = 0, cdfUpper = 0;  // F and its bounds
  double hazard = 0, hazardLower = 0, hazardUpper = 0;
};

// A point of the data on the paper: a failure time and its fraction failed.
struct PlottingPosition {
  double t = 0;
  double fraction = 0;
};

struct LifeCurves {
  FittedDistribution fitted = FittedDistribution::Weibull;
  double xo = 0;         // the fit's location (0 on the whole line)
  bool logTime = false;  // the paper's time axis is log(t - xo)
  // The linearising scale of F on the family's paper: the standardised
  // variate of a location-scale family; Gamma is drawn on Weibull paper.
  stats::Family paper = stats::Family::SmallestExtremeValue;
  stats::BoundSettings settings;
  // How the band of F was taken (the fit's own method, or Fisher where the
  // record keeps no likelihood) and that of h (always Fisher).
  std::string cdfBandMethod;
  // The window of time the curves span, from tMin to tMax (above xo).
  double tMin = 0, tMax = 0;
  // kLifeCurvePoints times, ascending: `curve` spaced as the paper's time
  // axis (log or linear), `timeCurve` evenly in time from the location (the
  // window's start on the whole line) for the plots of R(t) and h(t).
  std::vector<LifeCurvePoint> curve;
  std::vector<LifeCurvePoint> timeCurve;
  std::vector<PlottingPosition> points;
  std::string pointsName;  // the estimate the points are, for a legend
  // The lives marked: those asked with their bounds, else B10 alone with
  // its bounds at NaN.
  std::vector<stats::LifeAnswer> lives;
};

// The curves of a record's exact fit; nothing, with why in `problem`, where
// the record has no exact fit.
std::optional<LifeCurves> lifeCurves(const SampleRecord& sample, const DistributionRecord& record,
                                     std::string* problem = nullptr);

// F(t) and h(t) of a record's exact fit with their Fisher bounds (the delta
// method on the fit's covariance: F on the paper's scale, or its logit for
// a family without one; h on its log), both sides at the settings' width;
// nothing without a fit.
std::optional<LifeCurvePoint> fisherCurvePoint(const DistributionRecord& record, double t);

// The paper's ordinate of a fraction failed: the standardised quantile of
// the paper's family. REQUIRES: 0 < p < 1.
double paperOrdinate(const LifeCurves& curves, double p);

}  // namespace velmora
