// Each term from the row's functions of t. An interval's S(L) - S(R) is
// taken from the tail it lies in, S(L) (1 - S(R) / S(L)) where S(L) < 1/2 and
// F(R) (1 - F(L) / F(R)) otherwise, the ratio's complement by expm1 of the
// difference of logs, so that neither tail cancels; a narrow interval by
// Simpson's rule (Abramowitz and Stegun 25.4.5).
//
// The location-scale rows take their value and derivatives from their
// model's likelihood (analytic in (mu, ln sigma), and with a series for
// narrow intervals, where S(L) - S(R) from the two tails keeps only the
// digits of the width) by the chain rule through the row's map, which is
// linear: mu = w[i], ln sigma = +-w[j]. The others take
// central differences: g_i = (l(w + h e_i) - l(w - h e_i)) / 2h, H_ii from
// l(w + h e_i) - 2 l(w) + l(w - h e_i), H_ij from the four corners.
#include "stats/parametric_likelihood.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::stats {
namespace {

// Intervals narrower than this fraction of their lower end's distance from
// xo (of max(1, |L|) on the whole line) take Simpson's rule: its relative
// error, d^4 f'''' / (2880 f), is then below 1e-14 for a density that varies
// on the scale of t - xo, while S(L) - S(R) would keep only the width's
// share of the digits.
constexpr double kNarrowWidth = 1e-3;

}  // namespace

ParametricLikelihood::ParametricLikelihood(const DistributionEntry& row, double location,
                                           std::span<const Observation> observations)
    : row_(&row), location_(row.positiveSupport ? location : 0) {
  const bool positive = row.positiveSupport;
  rows_.reserve(observations.size());
  // Runs of equal rows (the units of one value, the units added at one
  // censor value) become one row of their summed weight: a term is
  // evaluated once per run, however many units it holds.
  auto keep = [this](const Observation& o) {
    if (!rows_.empty() && rows_.back().lower == o.lower && rows_.back().upper == o.upper)
      rows_.back().weight += o.weight;
    else rows_.push_back(o);
  };
  for (Observation o : observations) {
    if (const char* problem = observationProblem(o)) {
      problem_ = problem;
      return;
    }
    units_ += o.weight;
    if (o.lower == o.upper) {
      if (positive && !(o.lower > location_)) {
        problem_ = "a failure at or below the location";
        return;
      }
      keep(o);
      exactWeight_ += o.weight;
      failures_ += o.weight;
      continue;
    }
    if (o.upper == kUnbounded) {
      // Suspended at or below the location (or at -inf): certain to survive
      // there, it adds nothing.
      if (o.lower == -kUnbounded || (positive && !(o.lower > location_))) continue;
      keep(o);
      continue;
    }
    if (positive && !(o.upper > location_)) {
      problem_ = "a failure at or below the location";
      return;
    }
    if (positive && !(o.lower > location_)) o.lower = -kUnbounded;
    failures_ += o.weight;
    keep(o);
  }
  if (row.locationScaleModel) analytic_.emplace(row.locationScaleModel(location_), observations);
}

double ParametricLikelihood::value(std::span<const double> w) const {
  if (analytic_) {
    const LocationScaleMap& map = row_->locationScaleMap;
    const double s = map.sIndex >= 0 ? map.sSign * w[map.sIndex] : 0;
    return analytic_->at(w[map.muIndex], s, false).value;
  }
  return termsValue(w);
}

double ParametricLikelihood::termsValue(std::span<const double> w) const {
  const std::vector<double> p = naturalParameters(*row_, w);
  const DistributionEntry& r = *row_;
  const double xo = location_;
  double sum = 0;
  for (const Observation& o : rows_) {
    double term;
    if (o.lower == o.upper) {
      term = r.logDensity(p, xo, o.lower);
    } else if (o.upper == kUnbounded) {
      term = r.logSurvival(p, xo, o.lower);
    } else if (o.lower == -kUnbounded) {
      term = r.logCdf(p, xo, o.upper);
    } else if (o.upper - o.lower <=
               kNarrowWidth * (r.positiveSupport ? o.lower - xo : std::max(1.0, std::abs(o.lower)))) {
      // Simpson's rule, (d / 6) (f(L) + 4 f(m) + f(R)), in logs about f(m).
      const double m = 0.5 * (o.lower + o.upper);
      const double lm = r.logDensity(p, xo, m);
      term = std::log((o.upper - o.lower) / 6) + lm +
             std::log(std::exp(r.logDensity(p, xo, o.lower) - lm) + 4 +
                      std::exp(r.logDensity(p, xo, o.upper) - lm));
    } else {
      const double sL = r.logSurvival(p, xo, o.lower);
      if (sL < -std::numbers::ln2) {
        term = sL + std::log(-std::expm1(r.logSurvival(p, xo, o.upper) - sL));
      } else {
        const double fR = r.logCdf(p, xo, o.upper);
        term = fR + std::log(-std::expm1(r.logCdf(p, xo, o.lower) - fR));
      }
    }
    sum += o.weight * term;
  }
  return sum;
}

ParametricPoint ParametricLikelihood::at(std::span<const double> w, bool derivatives) const {
  const int k = parameters();
  ParametricPoint p;
  p.value = value(w);
  if (!derivatives) return p;
  p.gradient.assign(k, 0);
  p.hessian.assign(k * k, 0);
  if (analytic_) {
    const LocationScaleMap& map = row_->locationScaleMap;
    const int i = map.muIndex, j = map.sIndex;
    const double s = j >= 0 ? map.sSign * w[j] : 0;
    const LikelihoodPoint e = analytic_->at(w[i], s);
    p.gradient[i] += e.gMu;
    p.hessian[i * k + i] += e.hMuMu;
    if (j >= 0) {
      p.gradient[j] += map.sSign * e.gS;
      p.hessian[i * k + j] += map.sSign * e.hMuS;
      p.hessian[j * k + i] += map.sSign * e.hMuS;
      p.hessian[j * k + j] += e.hSS;
    }
    return p;
  }
  std::vector<double> x(w.begin(), w.end());
  auto shifted = [&](int a, double da, int b, double db) {
    x[a] += da;
    x[b] += db;
    const double v = value(x);
    x[a] -= da;
    x[b] -= db;
    return v;
  };
  for (int a = 0; a < k; ++a) {
    const double h = kGradientStep * std::max(1.0, std::abs(w[a]));
    p.gradient[a] = (shifted(a, h, a, 0) - shifted(a, -h, a, 0)) / (2 * h);
    const double hh = kHessianStep * std::max(1.0, std::abs(w[a]));
    p.hessian[a * k + a] = (shifted(a, hh, a, 0) - 2 * p.value + shifted(a, -hh, a, 0)) / (hh * hh);
    for (int b = 0; b < a; ++b) {
      const double hb = kHessianStep * std::max(1.0, std::abs(w[b]));
      const double corners =
          shifted(a, hh, b, hb) - shifted(a, hh, b, -hb) - shifted(a, -hh, b, hb) + shifted(a, -hh, b, -hb);
      p.hessian[a * k + b] = p.hessian[b * k + a] = corners / (4 * hh * hb);
    }
  }
  return p;
}

}  // namespace velmora::stats
