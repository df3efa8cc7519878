// The log-likelihood of life data under a location-scale model, with its
// gradient and Hessian in (mu, ln sigma). Terms: the density f(t) of an exact
// failure (in t, so the value compares with other tools' log-likelihoods),
// S(L) of a right-censored unit, F(R) of a left-censored one and
// S(L) - S(R) of an interval, each times the row's weight.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "stats/life_data.h"
#include "stats/location_scale_model.h"

namespace velmora::stats {

// The value and derivatives at one point; s is ln sigma.
struct LikelihoodPoint {
  double value = 0;
  double gMu = 0, gS = 0;
  double hMuMu = 0, hMuS = 0, hSS = 0;
};

// Why a fit to censored rows with too few ends (censoredEnds()) has no
// maximum.
inline constexpr const char* kTooFewInspectionTimes =
    "the likelihood has no maximum: without an exact failure the inspections tell F at too few times "
    "for the model's parameters";

class LocationScaleLikelihood {
 public:
  // Maps the observations onto the model's scale. A row that cannot be used
  // (upper below lower, a failure at or below the location, a weight that is
  // not positive and finite) leaves problem() non-empty; a unit suspended at
  // or below the location is dropped, as it tells nothing.
  LocationScaleLikelihood(const LocationScaleModel& model, std::span<const Observation> observations);
  // The same of exact failures and right-censored units of weight 1, taken
  // as exactFailure and rightCensored rows in time order (failures first at
  // a time) when both lists ascend, else the failures and then the
  // suspended units: the same rows, and so the same sums bit for bit, kept
  // in 9 bytes a unit instead of a Row's 32.
  LocationScaleLikelihood(const LocationScaleModel& model, std::span<const double> failures,
                          std::span<const double> suspensions);

  const LocationScaleModel& model() const { return model_; }
  const std::string& problem() const { return problem_; }
  // Units (sum of the weights), and those with an exact, left-censored or
  // interval failure.
  double units() const { return units_; }
  double failures() const { return failures_; }
  // Units with an exact failure time.
  double exactFailures() const { return exactWeight_; }
  bool hasExactOrRightOnly() const { return exactOrRightOnly_; }
  // The distinct finite ends of the censored and interval rows (the
  // inspection times). Without an exact failure the data tell F at these
  // times alone: a model of more parameters than there are ends has a
  // ridge of equal likelihood, not a maximum.
  size_t censoredEnds() const;

  // The log-likelihood at (mu, s = ln sigma); the derivatives only when asked.
  LikelihoodPoint at(double mu, double s, bool derivatives = true) const;

  // The rows on the model's scale, for start values and fit statistics.
  // width is yUpper - yLower taken without cancellation (log1p of the
  // relative width on a log scale), for narrow intervals.
  struct Row {
    double yLower, yUpper, weight, width;
  };
  // Calls f(row) for each row in order.
  template <class F>
  void forEachRow(F f) const {
    for (const Row& r : rows_) f(r);
    for (size_t i = 0; i < pointY_.size(); ++i) f(pointRow(i));
  }
  size_t rowCount() const { return rows_.size() + pointY_.size(); }

 private:
  Row pointRow(size_t i) const {
    return pointFailed_[i] ? Row{pointY_[i], pointY_[i], 1, 0} : Row{pointY_[i], kUnbounded, 1, kUnbounded};
  }
  // One observation's row, or its problem.
  void add(const Observation& o, bool compact);
  // Of the compact rows at (mu, 1 / sigma), z = (y - mu) / sigma: the sums
  // of e^z, e^z z and e^z z^2 over all, and of z over the failures.
  struct CompactSums {
    double e0, e1, e2, z;
  };
  CompactSums compactSums(double mu, double inv) const;

  LocationScaleModel model_;
  std::vector<Row> rows_;
  // The rows of the second constructor: y, and whether the unit failed
  // (else it is right-censored); rows_ is then empty.
  std::vector<double> pointY_;
  std::vector<uint8_t> pointFailed_;
  double pointFailures_ = 0;
  // Exact failures' ln(1 / (t - xo)) summed with their weights: the density
  // in t of a log-time model.
  double logJacobian_ = 0;
  double exactWeight_ = 0;
  double units_ = 0;
  double failures_ = 0;
  bool exactOrRightOnly_ = true;
  std::string problem_;
};

}  // namespace velmora::stats
