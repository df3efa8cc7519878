// Each term is built from jets: a value with its gradient and Hessian in
// the working parameters, carried through sums, logsumexp and the map
// x -> ln(1 - e^-x). A row's jets are those of one mode (its two
// parameters) or the value alone; the sums over rows add each row's two
// 2 x 2 blocks and the rank-one part that ties the modes together, which
// is all the full Hessian of a row holds. On y = ln t, mode j with mu = ln scale, s = ln shape,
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
// A predicted gain this small, relative to the likelihood, is rounding.
constexpr double kEmRoundingGain = 1e-13;

// N: the number of working parameters carried, 0 for the value alone.
template <int N>
struct Jet {
  double v = 0;
  std::array<double, N> g{};
  std::array<double, N * N> h{};
};

// The jet of z or of ln h of one mode at y, the mode's parameters at
// working indices o and o + 1, beta = e^w[o + 1].
template <int N>
Jet<N> cumulativeHazard(double y, std::span<const double> w, int o, double beta) {
  Jet<N> j;
  const double lz = beta * (y - w[o]);
  const double z = std::exp(lz);
  j.v = z;
  if constexpr (N > 0) {
    // A jet of the mode alone (N = 2) holds its parameters at 0 and 1.
    const int a = N == 2 ? 0 : o;
    j.g[a] = -beta * z;
    j.g[a + 1] = lz * z;
    j.h[a * N + a] = beta * beta * z;
    j.h[a * N + a + 1] = j.h[(a + 1) * N + a] = -beta * z * (1 + lz);
    j.h[(a + 1) * N + a + 1] = lz * z * (1 + lz);
  }
  return j;
}

template <int N>
Jet<N> logHazard(double y, std::span<const double> w, int o, double beta) {
  Jet<N> j;
  const double lz = beta * (y - w[o]);
  j.v = w[o + 1] + lz - y;
  if constexpr (N > 0) {
    const int a = N == 2 ? 0 : o;
    j.g[a] = -beta;
    j.g[a + 1] = 1 + lz;
    j.h[a * N + a + 1] = j.h[(a + 1) * N + a] = -beta;
    j.h[(a + 1) * N + a + 1] = lz;
  }
  return j;
}

// a + sign b.
template <int N>
Jet<N> combine(const Jet<N>& a, double sign, const Jet<N>& b) {
  Jet<N> r;
  r.v = a.v + sign * b.v;
  if constexpr (N > 0) {
    for (int i = 0; i < N; ++i) r.g[i] = a.g[i] + sign * b.g[i];
    for (int i = 0; i < N * N; ++i) r.h[i] = a.h[i] + sign * b.h[i];
  }
  return r;
}

template <int N>
Jet<N> negated(const Jet<N>& a) {
  return combine<N>(Jet<N>{}, -1, a);
}

// ln(1 - e^-x): derivative r = 1 / (e^x - 1), second -r (1 + r).
template <int N>
Jet<N> logOneMinusExp(const Jet<N>& x) {
  Jet<N> r;
  r.v = std::log(-std::expm1(-x.v));
  if constexpr (N > 0) {
    const double d1 = 1 / std::expm1(x.v);
    const double d2 = -d1 * (1 + d1);
    for (int i = 0; i < N; ++i) r.g[i] = d1 * x.g[i];
    for (int i = 0; i < N; ++i)
      for (int k = 0; k < N; ++k) r.h[i * N + k] = d1 * x.h[i * N + k] + d2 * x.g[i] * x.g[k];
  }
  return r;
}

// ln(e^a + e^b); `share` takes e^a / (e^a + e^b).
template <int N>
Jet<N> logSumExp(const Jet<N>& a, const Jet<N>& b, double* share = nullptr) {
  Jet<N> r;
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
  if constexpr (N > 0) {
    std::array<double, N> d{};
    for (int i = 0; i < N; ++i) {
      r.g[i] = pi * a.g[i] + (1 - pi) * b.g[i];
      d[i] = a.g[i] - b.g[i];
    }
    const double cross = pi * (1 - pi);
    for (int i = 0; i < N; ++i)
      for (int k = 0; k < N; ++k)
        r.h[i * N + k] = pi * a.h[i * N + k] + (1 - pi) * b.h[i * N + k] + cross * d[i] * d[k];
  }
  return r;
}

// The parameters of one evaluation, with what every row needs of them.
struct Modes {
  std::span<const double> w;
  double beta[2];
  double logP = 0, logQ = 0, p = 0;  // ln p1, ln(1 - p1), p1 (mixture)
  Modes(std::span<const double> working, bool mixture) : w(working) {
    beta[0] = std::exp(w[1]);
    beta[1] = std::exp(w[3]);
    if (mixture) {
      p = 1 / (1 + std::exp(-w[4]));
      logP = -std::log1p(std::exp(-w[4]));
      logQ = -std::log1p(std::exp(w[4]));
    }
  }
};

// ln p1 (or ln(1 - p1) with `other`) as a jet in q = logit p1 = w[4].
template <int N>
Jet<N> logProportion(const Modes& m, bool other) {
  Jet<N> j;
  j.v = other ? m.logQ : m.logP;
  if constexpr (N > 0) {
    j.g[4] = other ? -m.p : 1 - m.p;
    j.h[4 * N + 4] = -m.p * (1 - m.p);
  }
  return j;
}

enum Kind { kExact, kRight, kLeft, kInterval };

int kindOf(const Observation& o) {
  if (o.upper == kUnbounded) return kRight;
  if (!(o.lower > 0)) return kLeft;
  if (o.lower == o.upper) return kExact;
  return kInterval;
}

// The censored term of a row from the cumulative hazard at its ends (z of
// one mode, or the sum of both): -z(L), ln F(R) or ln(S(L) - S(R)).
template <int N, typename Row, typename Z>
Jet<N> censoredTerm(const Row& r, Z hazardAt) {
  if (r.kind == kRight) return negated<N>(hazardAt(r.lower));
  if (r.kind == kLeft) return logOneMinusExp<N>(hazardAt(r.upper));
  const Jet<N> zl = hazardAt(r.lower);
  return combine<N>(logOneMinusExp<N>(combine<N>(hazardAt(r.upper), -1, zl)), -1, zl);
}

// The term of a row under one mode alone (ln f, ln S, ln F or the
// interval's ln), the mode's parameters at offset and offset + 1.
template <int N, typename Row>
Jet<N> modeTerm(const Row& r, const Modes& m, int offset) {
  const double beta = m.beta[offset / 2];
  if (r.kind == kExact)
    return combine<N>(logHazard<N>(r.lower, m.w, offset, beta), -1,
                      cumulativeHazard<N>(r.lower, m.w, offset, beta));
  return censoredTerm<N>(r, [&](double y) { return cumulativeHazard<N>(y, m.w, offset, beta); });
}

// A row's term; `share` takes the probability of mode 1 that goes with it.
template <int N, typename Row>
Jet<N> rowTerm(TwoWeibullModel model, const Modes& m, const Row& r, double* share) {
  if (model == TwoWeibullModel::Mixture)
    return logSumExp<N>(combine<N>(logProportion<N>(m, false), 1, modeTerm<N>(r, m, 0)),
                        combine<N>(logProportion<N>(m, true), 1, modeTerm<N>(r, m, 2)), share);
  auto total = [&](double y) {
    return combine<N>(cumulativeHazard<N>(y, m.w, 0, m.beta[0]), 1,
                      cumulativeHazard<N>(y, m.w, 2, m.beta[1]));
  };
  if (share) {
    double y = std::numeric_limits<double>::quiet_NaN();
    if (r.kind == kExact || r.kind == kLeft) y = r.upper;
    if (r.kind == kInterval) y = 0.5 * (r.lower + r.upper);
    *share =
        1 / (1 + std::exp(logHazard<0>(y, m.w, 2, m.beta[1]).v - logHazard<0>(y, m.w, 0, m.beta[0]).v));
  }
  if (r.kind == kExact)
    return combine<N>(
        logSumExp<N>(logHazard<N>(r.lower, m.w, 0, m.beta[0]), logHazard<N>(r.lower, m.w, 2, m.beta[1])),
        -1, total(r.lower));
  return censoredTerm<N>(r, total);
}

// Adds a row's mixture term to `total` from the two modes' own jets: with
// u1 = ln p1 + c1, u2 = ln(1 - p1) + c2 and pi = e^u1 / (e^u1 + e^u2) the
// logsumexp's gradient is (pi g1, (1 - pi) g2, pi - p1) and its Hessian
// pi Hu1 + (1 - pi) Hu2 + pi (1 - pi) d d' with d = (g1, -g2, 1), so that
// only the modes' 2 x 2 blocks are built per row.
template <typename Row>
void addMixtureRow(Jet<kJetSize>& total, const Modes& m, const Row& r) {
  constexpr int N = kJetSize;
  const Jet<2> c1 = modeTerm<2>(r, m, 0), c2 = modeTerm<2>(r, m, 2);
  const double u1 = m.logP + c1.v, u2 = m.logQ + c2.v;
  const double top = std::max(u1, u2);
  if (!std::isfinite(top)) {
    total.v += r.weight * top;
    return;
  }
  const double e1 = std::exp(u1 - top), e2 = std::exp(u2 - top);
  const double pi = e1 / (e1 + e2), cross = pi * (1 - pi);
  const double w = r.weight;
  total.v += w * (top + std::log(e1 + e2));
  const double d[5] = {c1.g[0], c1.g[1], -c2.g[0], -c2.g[1], 1};
  total.g[0] += w * pi * c1.g[0];
  total.g[1] += w * pi * c1.g[1];
  total.g[2] += w * (1 - pi) * c2.g[0];
  total.g[3] += w * (1 - pi) * c2.g[1];
  total.g[4] += w * (pi - m.p);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      total.h[i * N + j] += w * pi * c1.h[i * 2 + j];
      total.h[(i + 2) * N + j + 2] += w * (1 - pi) * c2.h[i * 2 + j];
    }
  total.h[4 * N + 4] -= w * m.p * (1 - m.p);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) total.h[i * N + j] += w * cross * d[i] * d[j];
}

// Adds a row's competing-risks term to `total` from the two modes' own
// jets. Each term is two 2 x 2 blocks (one per mode) and a rank-one part
// c u u': ln(h1 + h2) - z1 - z2 for a failure (c = pi (1 - pi),
// u = (g of ln h1, -g of ln h2)), -z1 - z2 for a suspension (no rank-one
// part), ln(1 - e^-Z) and -Z(L) + ln(1 - e^-(Z(R) - Z(L))) for the
// censored ones, Z = z1 + z2 (c = -r (1 + r), r = 1 / (e^Z - 1), u the
// gradient of Z or of Z(R) - Z(L)).
template <typename Row>
void addCompetingRow(Jet<kJetSize>& total, const Modes& m, const Row& r) {
  constexpr int N = kJetSize;
  auto z = [&](double y, int mode) { return cumulativeHazard<2>(y, m.w, 2 * mode, m.beta[mode]); };
  double v = 0, c = 0;
  double g[4] = {}, u[4] = {}, b[2][4] = {};
  if (r.kind == kExact) {
    const Jet<2> h1 = logHazard<2>(r.lower, m.w, 0, m.beta[0]),
                 h2 = logHazard<2>(r.lower, m.w, 2, m.beta[1]);
    const Jet<2> z1 = z(r.lower, 0), z2 = z(r.lower, 1);
    const double top = std::max(h1.v, h2.v);
    const double e1 = std::exp(h1.v - top), e2 = std::exp(h2.v - top), pi = e1 / (e1 + e2);
    v = top + std::log(e1 + e2) - z1.v - z2.v;
    for (int i = 0; i < 2; ++i) {
      g[i] = pi * h1.g[i] - z1.g[i];
      g[i + 2] = (1 - pi) * h2.g[i] - z2.g[i];
      u[i] = h1.g[i];
      u[i + 2] = -h2.g[i];
    }
    for (int i = 0; i < 4; ++i) {
      b[0][i] = pi * h1.h[i] - z1.h[i];
      b[1][i] = (1 - pi) * h2.h[i] - z2.h[i];
    }
    c = pi * (1 - pi);
  } else if (r.kind == kRight) {
    const Jet<2> z1 = z(r.lower, 0), z2 = z(r.lower, 1);
    v = -z1.v - z2.v;
    for (int i = 0; i < 2; ++i) {
      g[i] = -z1.g[i];
      g[i + 2] = -z2.g[i];
    }
    for (int i = 0; i < 4; ++i) {
      b[0][i] = -z1.h[i];
      b[1][i] = -z2.h[i];
    }
  } else {
    // Left censoring is an interval from Z(L) = 0.
    const bool left = r.kind == kLeft;
    const Jet<2> r1 = z(r.upper, 0), r2 = z(r.upper, 1);
    const Jet<2> l1 = left ? Jet<2>{} : z(r.lower, 0), l2 = left ? Jet<2>{} : z(r.lower, 1);
    const double delta = r1.v + r2.v - l1.v - l2.v;
    const double ratio = 1 / std::expm1(delta);
    v = -l1.v - l2.v + std::log(-std::expm1(-delta));
    for (int i = 0; i < 2; ++i) {
      u[i] = r1.g[i] - l1.g[i];
      u[i + 2] = r2.g[i] - l2.g[i];
      g[i] = -l1.g[i] + ratio * u[i];
      g[i + 2] = -l2.g[i] + ratio * u[i + 2];
    }
    for (int i = 0; i < 4; ++i) {
      b[0][i] = -l1.h[i] + ratio * (r1.h[i] - l1.h[i]);
      b[1][i] = -l2.h[i] + ratio * (r2.h[i] - l2.h[i]);
    }
    c = -ratio * (1 + ratio);
  }
  const double w = r.weight;
  total.v += w * v;
  for (int i = 0; i < 4; ++i) total.g[i] += w * g[i];
  for (int mode = 0; mode < 2; ++mode)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) total.h[(2 * mode + i) * N + 2 * mode + j] += w * b[mode][i * 2 + j];
  if (c != 0)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) total.h[i * N + j] += w * c * u[i] * u[j];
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
  prepare();
}

TwoWeibullLikelihood::TwoWeibullLikelihood(TwoWeibullModel model, std::vector<Observation> rows, bool)
    : model_(model), rows_(std::move(rows)) {
  prepare();
}

void TwoWeibullLikelihood::prepare() {
  logRows_.clear();
  units_ = failures_ = 0;
  for (const Observation& o : rows_) {
    units_ += o.weight;
    if (o.upper != kUnbounded) failures_ += o.weight;
    logRows_.push_back({kindOf(o), o.lower > 0 ? std::log(o.lower) : -kInfinity,
                        o.upper == kUnbounded ? kInfinity : std::log(o.upper), o.weight});
  }
}

TwoWeibullLikelihood TwoWeibullLikelihood::thinned(size_t rows) const {
  if (rows_.size() <= rows || rows == 0) return *this;
  const size_t every = (rows_.size() + rows - 1) / rows;
  std::vector<Observation> kept;
  for (int kind : {kExact, kRight, kLeft, kInterval}) {
    size_t seen = 0;
    double weight = 0;
    for (const Observation& o : rows_) {
      if (kindOf(o) != kind) continue;
      weight += o.weight;
      // The middle row of each run of `every` stands for the run.
      if (++seen % every == 0 || &o == &rows_.back()) {
        kept.push_back(o);
        kept.back().weight = weight;
        weight = 0;
      }
    }
    if (weight > 0 && !kept.empty()) kept.back().weight += weight;
  }
  std::sort(kept.begin(), kept.end(), [](const Observation& a, const Observation& b) {
    return a.lower != b.lower ? a.lower < b.lower : a.upper < b.upper;
  });
  TwoWeibullLikelihood t(model_, std::move(kept), true);
  t.problem_ = problem_;
  return t;
}

double TwoWeibullLikelihood::value(std::span<const double> w) const {
  const Modes m(w, model_ == TwoWeibullModel::Mixture);
  double sum = 0;
  for (const LogRow& r : logRows_) sum += r.weight * rowTerm<0>(model_, m, r, nullptr).v;
  return std::isfinite(sum) ? sum : -kInfinity;
}

ParametricPoint TwoWeibullLikelihood::at(std::span<const double> w) const {
  const int k = parameters();
  const Modes m(w, model_ == TwoWeibullModel::Mixture);
  Jet<kJetSize> total;
  if (model_ == TwoWeibullModel::Mixture) {
    for (const LogRow& r : logRows_) addMixtureRow(total, m, r);
  } else {
    for (const LogRow& r : logRows_) addCompetingRow(total, m, r);
  }
  ParametricPoint p;
  p.value = std::isfinite(total.v) ? total.v : -kInfinity;
  p.gradient.assign(total.g.begin(), total.g.begin() + k);
  p.hessian.resize(k * k);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) p.hessian[i * k + j] = total.h[i * kJetSize + j];
  return p;
}

double TwoWeibullLikelihood::modeOneProbability(std::span<const double> w, const Observation& o) const {
  const LogRow r{kindOf(o), o.lower > 0 ? std::log(o.lower) : -kInfinity,
                 o.upper == kUnbounded ? kInfinity : std::log(o.upper), o.weight};
  double share = 0;
  rowTerm<0>(model_, Modes(w, model_ == TwoWeibullModel::Mixture), r, &share);
  return share;
}

bool TwoWeibullLikelihood::expectationMaximisationStep(std::vector<double>& w) const {
  std::vector<double> shares;
  shares.reserve(logRows_.size());
  double modeOne = 0;
  {
    const Modes m(w, true);
    for (const LogRow& r : logRows_) {
      double share = 0;
      rowTerm<0>(model_, m, r, &share);
      if (!std::isfinite(share)) return false;
      shares.push_back(share);
      modeOne += r.weight * share;
    }
  }
  const double p = std::clamp(modeOne / units_, kEmProportionFloor, 1 - kEmProportionFloor);
  w[4] = std::log(p / (1 - p));
  bool climbed = false;
  for (int offset : {0, 2}) {
    // The likelihood of one mode with the rows weighted by their shares.
    auto weighted = [&]<int N>(std::span<const double> at) {
      const Modes m(at, true);
      Jet<N> sum;
      for (size_t i = 0; i < logRows_.size(); ++i) {
        const double share = offset == 0 ? shares[i] : 1 - shares[i];
        if (share > 0)
          sum = combine<N>(sum, logRows_[i].weight * share, modeTerm<N>(logRows_[i], m, offset));
      }
      return sum;
    };
    const Jet<2> top = weighted.template operator()<2>(w);
    std::vector<double> d = ascentStep(top.h, top.g);
    const std::array<double, 2>& g = top.g;
    if (d.empty()) continue;
    // A step the rounding of the sum hides is no step.
    if (!(g[0] * d[0] + g[1] * d[1] > kEmRoundingGain * (1 + std::abs(top.v)))) continue;
    const double largest = std::max(std::abs(d[0]), std::abs(d[1]));
    if (largest > kEmMaxStep) d = {d[0] * kEmMaxStep / largest, d[1] * kEmMaxStep / largest};
    std::vector<double> next = w;
    for (int halving = 0; halving < kEmHalvings; ++halving) {
      next[offset] = w[offset] + d[0];
      next[offset + 1] = w[offset + 1] + d[1];
      const double v = weighted.template operator()<0>(next).v;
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
