// Each term is built from jets: a value with its gradient and Hessian in
// the working parameters, carried through sums, logsumexp and the map
// x -> ln(1 - e^-x). On y = ln t, mode j with mu = ln scale, s = ln shape,
// beta = e^s has lz = beta (y - mu), z = e^lz (the cumulative hazard),
// ln f = s + lz - y - z and ln h = s + lz - y; the derivatives of lz are
// (-beta, lz) with second ones (0, -beta, lz), those of z follow by
// z' = z lz'. F(R) is ln(1 - e^-z(R)) and S(L) - S(R) is
// e^-z(L) (1 - e^-(z(R) - z(L))), so that neither loses its digits in the
// tails.
#include "stats/two_weibull_likelihood.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "stats/parametric_fit.h"

namespace velmora::stats {
namespace {

constexpr int kJetSize = 5;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Bisection passes of a quantile on ln t: the bracket is at most e^200 wide
// (below), and 200 halvings bring that under the rounding of ln t.
constexpr int kQuantilePasses = 200;
// Bracket doublings of ln t, from the modes' own quantiles: 2^8 in ln t.
constexpr int kBracketWidenings = 8;
// EM keeps each mode's proportion at least this far from 0 and 1, where
// logit p would be infinite.
constexpr double kEmProportionFloor = 1e-6;
// An EM step moves a working parameter by at most this (e^2 in a scale or
// shape) and is halved at most this often.
constexpr double kEmMaxStep = 2;
constexpr int kEmHalvings = 30;

struct Jet {
  double v = 0;
  std::array<double, kJetSize> g{};
  std::array<double, kJetSize * kJetSize> h{};
};

// The jet of z or of ln h of one mode at y, the mode's parameters at
// working indices o and o + 1.
template <bool D>
Jet cumulativeHazard(double y, std::span<const double> w, int o) {
  Jet j;
  const double beta = std::exp(w[o + 1]);
  const double lz = beta * (y - w[o]);
  const double z = std::exp(lz);
  j.v = z;
  if constexpr (D) {
    j.g[o] = -beta * z;
    j.g[o + 1] = lz * z;
    j.h[o * kJetSize + o] = beta * beta * z;
    j.h[o * kJetSize + o + 1] = j.h[(o + 1) * kJetSize + o] = -beta * z * (1 + lz);
    j.h[(o + 1) * kJetSize + o + 1] = lz * z * (1 + lz);
  }
  return j;
}

template <bool D>
Jet logHazard(double y, std::span<const double> w, int o) {
  Jet j;
  const double beta = std::exp(w[o + 1]);
  const double lz = beta * (y - w[o]);
  j.v = w[o + 1] + lz - y;
  if constexpr (D) {
    j.g[o] = -beta;
    j.g[o + 1] = 1 + lz;
    j.h[o * kJetSize + o + 1] = j.h[(o + 1) * kJetSize + o] = -beta;
    j.h[(o + 1) * kJetSize + o + 1] = lz;
  }
  return j;
}

// a + sign b.
template <bool D>
Jet combine(const Jet& a, double sign, const Jet& b) {
  Jet r;
  r.v = a.v + sign * b.v;
  if constexpr (D) {
    for (int i = 0; i < kJetSize; ++i) r.g[i] = a.g[i] + sign * b.g[i];
    for (int i = 0; i < kJetSize * kJetSize; ++i) r.h[i] = a.h[i] + sign * b.h[i];
  }
  return r;
}

template <bool D>
Jet negated(const Jet& a) {
  return combine<D>(Jet{}, -1, a);
}

// ln(1 - e^-x): derivative r = 1 / (e^x - 1), second -r (1 + r).
template <bool D>
Jet logOneMinusExp(const Jet& x) {
  Jet r;
  r.v = std::log(-std::expm1(-x.v));
  if constexpr (D) {
    const double d1 = 1 / std::expm1(x.v);
    const double d2 = -d1 * (1 + d1);
    for (int i = 0; i < kJetSize; ++i) r.g[i] = d1 * x.g[i];
    for (int i = 0; i < kJetSize; ++i)
      for (int k = 0; k < kJetSize; ++k)
        r.h[i * kJetSize + k] = d1 * x.h[i * kJetSize + k] + d2 * x.g[i] * x.g[k];
  }
  return r;
}

// ln(e^a + e^b); `share` takes e^a / (e^a + e^b).
template <bool D>
Jet logSumExp(const Jet& a, const Jet& b, double* share = nullptr) {
  Jet r;
  const double m = std::max(a.v, b.v);
  if (!std::isfinite(m)) {
    r.v = m;
    if (share) *share = std::numeric_limits<double>::quiet_NaN();
    return r;
  }
  const double ea = std::exp(a.v - m), eb = std::exp(b.v - m);
  const double pi = ea / (ea + eb);
  if (share) *share = pi;
  r.v = m + std::log(ea + eb);
  if constexpr (D) {
    std::array<double, kJetSize> d{};
    for (int i = 0; i < kJetSize; ++i) {
      r.g[i] = pi * a.g[i] + (1 - pi) * b.g[i];
      d[i] = a.g[i] - b.g[i];
    }
    const double cross = pi * (1 - pi);
    for (int i = 0; i < kJetSize; ++i)
      for (int k = 0; k < kJetSize; ++k)
        r.h[i * kJetSize + k] =
            pi * a.h[i * kJetSize + k] + (1 - pi) * b.h[i * kJetSize + k] + cross * d[i] * d[k];
  }
  return r;
}

// ln p (or ln(1 - p) with `other`) for p = 1 / (1 + e^-q), q = w[4].
template <bool D>
Jet logProportion(std::span<const double> w, bool other) {
  Jet j;
  const double q = w[4];
  const double p = 1 / (1 + std::exp(-q));
  j.v = other ? -std::log1p(std::exp(q)) : -std::log1p(std::exp(-q));
  if constexpr (D) {
    j.g[4] = other ? -p : 1 - p;
    j.h[4 * kJetSize + 4] = -p * (1 - p);
  }
  return j;
}

enum class Kind { Exact, Right, Left, Interval };

Kind kindOf(const Observation& o) {
  if (o.upper == kUnbounded) return Kind::Right;
  if (!(o.lower > 0)) return Kind::Left;
  if (o.lower == o.upper) return Kind::Exact;
  return Kind::Interval;
}

// The censored term of a row from the cumulative hazard at its ends (z of
// one mode, or the sum of both): -z(L), ln F(R) or ln(S(L) - S(R)).
template <bool D, typename Z>
Jet censoredTerm(Kind kind, const Observation& o, Z hazardAt) {
  if (kind == Kind::Right) return negated<D>(hazardAt(std::log(o.lower)));
  if (kind == Kind::Left) return logOneMinusExp<D>(hazardAt(std::log(o.upper)));
  const Jet zl = hazardAt(std::log(o.lower));
  return combine<D>(logOneMinusExp<D>(combine<D>(hazardAt(std::log(o.upper)), -1, zl)), -1, zl);
}

// The term of a row under one mode alone (ln f, ln S, ln F or the
// interval's ln), the mode's parameters at o and o + 1.
template <bool D>
Jet modeTerm(const Observation& o, std::span<const double> w, int offset) {
  const Kind kind = kindOf(o);
  if (kind == Kind::Exact) {
    const double y = std::log(o.lower);
    return combine<D>(logHazard<D>(y, w, offset), -1, cumulativeHazard<D>(y, w, offset));
  }
  return censoredTerm<D>(kind, o, [&](double y) { return cumulativeHazard<D>(y, w, offset); });
}

// A row's term; `share` takes the probability of mode 1 that goes with it.
template <bool D>
Jet rowTerm(TwoWeibullModel model, std::span<const double> w, const Observation& o, double* share) {
  const Kind kind = kindOf(o);
  if (model == TwoWeibullModel::Mixture)
    return logSumExp<D>(combine<D>(logProportion<D>(w, false), 1, modeTerm<D>(o, w, 0)),
                        combine<D>(logProportion<D>(w, true), 1, modeTerm<D>(o, w, 2)), share);
  auto total = [&](double y) {
    return combine<D>(cumulativeHazard<D>(y, w, 0), 1, cumulativeHazard<D>(y, w, 2));
  };
  if (share) {
    double y = std::numeric_limits<double>::quiet_NaN();
    if (kind == Kind::Exact || kind == Kind::Left) y = std::log(o.upper);
    if (kind == Kind::Interval) y = 0.5 * (std::log(o.lower) + std::log(o.upper));
    *share = 1 / (1 + std::exp(logHazard<false>(y, w, 2).v - logHazard<false>(y, w, 0).v));
  }
  if (kind == Kind::Exact) {
    const double y = std::log(o.lower);
    return combine<D>(logSumExp<D>(logHazard<D>(y, w, 0), logHazard<D>(y, w, 2)), -1, total(y));
  }
  return censoredTerm<D>(kind, o, total);
}

}  // namespace

int twoWeibullParameters(TwoWeibullModel model) { return model == TwoWeibullModel::Mixture ? 5 : 4; }

std::vector<double> twoWeibullNatural(TwoWeibullModel model, std::span<const double> working) {
  std::vector<double> n;
  for (int i = 0; i < 4; ++i) n.push_back(std::exp(working[i]));
  if (model == TwoWeibullModel::Mixture) n.push_back(1 / (1 + std::exp(-working[4])));
  return n;
}

std::vector<double> twoWeibullWorking(TwoWeibullModel model, std::span<const double> natural) {
  std::vector<double> w;
  for (int i = 0; i < 4; ++i) w.push_back(std::log(natural[i]));
  if (model == TwoWeibullModel::Mixture) w.push_back(std::log(natural[4] / (1 - natural[4])));
  return w;
}

// p F1 + (1 - p) F2, or 1 - S1 S2.
double twoWeibullCdf(TwoWeibullModel model, std::span<const double> n, double t) {
  const double z1 = std::pow(t / n[0], n[1]), z2 = std::pow(t / n[2], n[3]);
  if (model == TwoWeibullModel::Mixture) return -(n[4] * std::expm1(-z1) + (1 - n[4]) * std::expm1(-z2));
  return -std::expm1(-(z1 + z2));
}

double twoWeibullSurvival(TwoWeibullModel model, std::span<const double> n, double t) {
  const double z1 = std::pow(t / n[0], n[1]), z2 = std::pow(t / n[2], n[3]);
  if (model == TwoWeibullModel::Mixture) return n[4] * std::exp(-z1) + (1 - n[4]) * std::exp(-z2);
  return std::exp(-(z1 + z2));
}

double twoWeibullQuantile(TwoWeibullModel model, std::span<const double> n, double q) {
  // Each mode's own quantile brackets the mixture's; the system fails
  // before either mode alone.
  const double h = -std::log1p(-q);
  double lo = std::min(std::log(n[0]) + std::log(h) / n[1], std::log(n[2]) + std::log(h) / n[3]);
  double hi = std::max(std::log(n[0]) + std::log(h) / n[1], std::log(n[2]) + std::log(h) / n[3]);
  auto F = [&](double y) { return twoWeibullCdf(model, n, std::exp(y)); };
  for (int i = 0; i < kBracketWidenings && F(lo) > q; ++i) lo -= std::max(1.0, hi - lo);
  for (int i = 0; i < kBracketWidenings && F(hi) < q; ++i) hi += std::max(1.0, hi - lo);
  for (int i = 0; i < kQuantilePasses && hi - lo > 1e-15 * std::max(1.0, std::abs(lo)); ++i) {
    const double mid = 0.5 * (lo + hi);
    (F(mid) < q ? lo : hi) = mid;
  }
  return std::exp(0.5 * (lo + hi));
}

TwoWeibullLikelihood::TwoWeibullLikelihood(TwoWeibullModel model, std::span<const Observation> observations)
    : model_(model) {
  for (const Observation& o : observations) {
    if (const char* problem = observationProblem(o)) {
      problem_ = problem;
      return;
    }
    if (!(o.upper > 0)) continue;
    Observation kept = o;
    if (!(kept.lower > 0)) kept.lower = -kUnbounded;
    rows_.push_back(kept);
  }
  std::sort(rows_.begin(), rows_.end(), [](const Observation& a, const Observation& b) {
    return a.lower != b.lower ? a.lower < b.lower : a.upper < b.upper;
  });
  std::vector<Observation> merged;
  for (const Observation& o : rows_) {
    if (!merged.empty() && merged.back().lower == o.lower && merged.back().upper == o.upper)
      merged.back().weight += o.weight;
    else merged.push_back(o);
  }
  rows_ = std::move(merged);
  for (const Observation& o : rows_) {
    units_ += o.weight;
    if (o.upper != kUnbounded) failures_ += o.weight;
  }
}

double TwoWeibullLikelihood::value(std::span<const double> w) const {
  double sum = 0;
  for (const Observation& o : rows_) sum += o.weight * rowTerm<false>(model_, w, o, nullptr).v;
  return std::isfinite(sum) ? sum : -kInfinity;
}

ParametricPoint TwoWeibullLikelihood::at(std::span<const double> w) const {
  const int k = parameters();
  Jet total;
  for (const Observation& o : rows_) total = combine<true>(total, o.weight, rowTerm<true>(model_, w, o, nullptr));
  ParametricPoint p;
  p.value = std::isfinite(total.v) ? total.v : -kInfinity;
  p.gradient.assign(total.g.begin(), total.g.begin() + k);
  p.hessian.resize(k * k);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) p.hessian[i * k + j] = total.h[i * kJetSize + j];
  return p;
}

double TwoWeibullLikelihood::modeOneProbability(std::span<const double> w, const Observation& o) const {
  Observation kept = o;
  if (!(kept.lower > 0)) kept.lower = -kUnbounded;
  double share = 0;
  rowTerm<false>(model_, w, kept, &share);
  return share;
}

bool TwoWeibullLikelihood::expectationMaximisationStep(std::vector<double>& w) const {
  std::vector<double> shares;
  shares.reserve(rows_.size());
  double modeOne = 0;
  for (const Observation& o : rows_) {
    double share = 0;
    rowTerm<false>(model_, w, o, &share);
    if (!std::isfinite(share)) return false;
    shares.push_back(share);
    modeOne += o.weight * share;
  }
  const double p = std::clamp(modeOne / units_, kEmProportionFloor, 1 - kEmProportionFloor);
  w[4] = std::log(p / (1 - p));
  bool climbed = false;
  for (int offset : {0, 2}) {
    // The weighted likelihood of one mode and its Newton step.
    auto weighted = [&]<bool D>(std::span<const double> at) {
      Jet sum;
      for (size_t i = 0; i < rows_.size(); ++i) {
        const double share = offset == 0 ? shares[i] : 1 - shares[i];
        if (share > 0) sum = combine<D>(sum, rows_[i].weight * share, modeTerm<D>(rows_[i], at, offset));
      }
      return sum;
    };
    const Jet top = weighted.template operator()<true>(w);
    const std::array<double, 4> h = {top.h[offset * kJetSize + offset], top.h[offset * kJetSize + offset + 1],
                                     top.h[(offset + 1) * kJetSize + offset],
                                     top.h[(offset + 1) * kJetSize + offset + 1]};
    const std::array<double, 2> g = {top.g[offset], top.g[offset + 1]};
    std::vector<double> d = ascentStep(h, g);
    if (d.empty()) continue;
    const double largest = std::max(std::abs(d[0]), std::abs(d[1]));
    if (largest > kEmMaxStep) d = {d[0] * kEmMaxStep / largest, d[1] * kEmMaxStep / largest};
    std::vector<double> next = w;
    for (int halving = 0; halving < kEmHalvings; ++halving) {
      next[offset] = w[offset] + d[0];
      next[offset + 1] = w[offset + 1] + d[1];
      const double v = weighted.template operator()<false>(next).v;
      if (std::isfinite(v) && v > top.v) {
        w = next;
        climbed = true;
        break;
      }
      d = {d[0] / 2, d[1] / 2};
    }
  }
  return climbed;
}

}  // namespace velmora::stats
