// With z = (y - mu) / sigma and s = ln sigma, dz/dmu = -1/sigma, dz/ds = -z,
// d2z/dmu ds = 1/sigma, d2z/ds2 = z; each term's derivatives in its one or
// two z follow by the chain rule. An interval's probability P = S(zL) - S(zR)
// is taken so that narrow intervals keep their digits: for the smallest
// extreme value from the cumulative hazards H = e^z,
// P = e^-HL (-expm1(-(HR - HL))); for the normal from the smaller tail
// (ln Q(zL) + ln(-expm1(ln Q(zR) - ln Q(zL))) above 0, the mirror below, and
// a difference of erf across 0); for the logistic from
// F(zR) S(zL) (1 - e^-(zR - zL)). The ratios f(zL)/P and f(zR)/P, the
// derivatives of ln P, come from the same pieces. A narrow interval, where
// those ratios are near 1/width and their second derivatives would cancel to
// a few digits, takes ln P and its derivatives from the Taylor series of its
// integral about the midpoint m in the width d (P = d f(m) (1 + d^2 h2(m)
// / 24 + d^4 h4(m) / 1920 + ...), h_k = f^(k) / f; Abramowitz and Stegun
// 25.4.2's midpoint rule with its error terms).
#include "stats/location_scale_likelihood.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "stats/standard_normal.h"
#include "stats/vector_exp.h"

namespace velmora::stats {
namespace {

// Below this width in z times max(1, |midpoint|) a normal interval's
// probability comes from the Taylor series of its integral.
constexpr double kNarrowInterval = 1e-3;

// Units of compact rows up to which e^z is the library's scalar one (the
// screens' most values), and the block of the vector e^z beyond.
constexpr size_t kScalarExpUnits = 8000;
constexpr size_t kExpBlock = 512;

// e^-700 is 1e-304, near the smallest normal double: a difference of
// cumulative hazards below it is taken from its logarithm.
constexpr double kTinyHazardLog = -700;

// Below this width in z times the scale of h2 a narrow interval's ln P and
// its derivatives come from the series in the midpoint; the d^4 terms left
// out of the derivatives are then below 1e-12 relative.
constexpr double kNarrowSeries = 1e-3;

// ln P of a narrow interval and its derivatives in the midpoint m and the
// width d, the d ones times d (ld = d dlnP/dd, ldd = d^2 d2lnP/dd2).
struct NarrowTerm {
  double logP;
  double lm, lmm, lmd, ld, ldd;
};

// The width below which an interval about m is narrow, in z.
double narrowLimit(bool extreme, double m) {
  const double scale = extreme ? std::max(1.0, std::exp(m)) : std::max(1.0, std::abs(m));
  return kNarrowSeries / scale;
}

NarrowTerm narrowInterval(Family family, double m, double d) {
  // ln f, its two derivatives, h2 = f''/f with two derivatives, h4.
  double lf, g, g1, h2, h2d, h2dd, h4;
  if (family == Family::Logistic) {
    // f = v = u (1 - u) with u = F(m), f'/f = 1 - 2u = -tanh(m / 2),
    // (f'/f)' = -2v; h2 = 1 - 6v, h4 = 1 - 30v + 120v^2 (h_{k+1} = h_k' +
    // h_k h_1, with u' = v, v' = v (1 - 2u)), written in v so that neither
    // tail cancels.
    const double v = std::exp(standardLogDensity(Family::Logistic, m));
    lf = standardLogDensity(Family::Logistic, m);
    g = -std::tanh(0.5 * m);
    g1 = -2 * v;
    h2 = 1 - 6 * v;
    h2d = -6 * g * v;
    h2dd = 12 * v * v - 6 * g * g * v;
    h4 = 1 + v * (-30 + 120 * v);
  } else if (family == Family::SmallestExtremeValue) {
    // f = exp(z - e^z): with u = e^z, h2 = 1 - 3u + u^2, h4 = 1 - 15u +
    // 25u^2 - 10u^3 + u^4 (h_{k+1} = h_k' + h_k h_1).
    const double u = std::exp(m);
    lf = m - u;
    g = 1 - u;
    g1 = -u;
    h2 = 1 - 3 * u + u * u;
    h2d = -3 * u + 2 * u * u;
    h2dd = -3 * u + 4 * u * u;
    h4 = 1 + u * (-15 + u * (25 + u * (-10 + u)));
  } else {
    lf = normalLogDensity(m);
    g = -m;
    g1 = -1;
    h2 = m * m - 1;
    h2d = 2 * m;
    h2dd = 2;
    h4 = m * m * m * m - 6 * m * m + 3;
  }
  const double d2 = d * d;
  const double k = 1 + d2 * h2 / 24 + d2 * d2 * h4 / 1920;
  // Q = ln k to the d^2 terms in its derivatives.
  const double qm = d2 * h2d / 24 / k;
  const double qd = 2 * d2 * h2 / 24 / k;  // d dQ/dd
  NarrowTerm t;
  t.logP = std::log(d) + lf + std::log(k);
  t.lm = g + qm;
  t.lmm = g1 + d2 * h2dd / 24 / k - qm * qm;
  t.lmd = 2 * d2 * h2d / 24 / k - qm * qd;  // d d2Q/dm dd
  t.ld = 1 + qd;
  t.ldd = -1 + 2 * d2 * h2 / 24 / k - qd * qd;
  return t;
}

// ln P and the ratios a = f(z) / P at each end, and f'(z) / f(z) there.
struct IntervalTerm {
  double logP;
  double aL, aR;  // 0 at an absent end
  double dL, dR;
};

// ln(e^w - 1) for w > 0 without overflow.
double logExpm1(double w) { return w > 1 ? w + std::log1p(-std::exp(-w)) : std::log(std::expm1(w)); }

IntervalTerm extremeInterval(double zL, double zR, double zWidth, bool hasL, bool hasR) {
  IntervalTerm t{0, 0, 0, 0, 0};
  const double hL = hasL ? std::exp(zL) : 0;
  if (!hasR) {  // right censored: ln S = -HL
    t.logP = -hL;
    t.aL = hL;
    t.dL = 1 - hL;
    return t;
  }
  const double hR = std::exp(zR);
  t.dL = 1 - hL;
  t.dR = 1 - hR;
  // ln(HR - HL): where it is below kTinyHazardLog, 1 - e^-(HR - HL) is
  // HR - HL itself to far below rounding, and taken from the hazards it
  // would underflow (a probability of 0 where the log-likelihood is only
  // large and negative). The ratios are HL / (HR - HL) and HR / (HR - HL).
  const double logGap = hasL ? zL + logExpm1(zWidth) : zR;
  if (logGap < kTinyHazardLog) {
    t.logP = -hL + logGap;
    t.aL = hasL ? std::exp(zL - logGap) : 0;
    t.aR = std::exp(zR - logGap);
    return t;
  }
  // HR - HL = HL (e^(zR - zL) - 1), without the cancellation of two
  // nearly equal hazards.
  const double dH = hasL ? hL * std::expm1(zWidth) : hR;
  const double gap = -std::expm1(-dH);
  t.logP = -hL + std::log(gap);
  t.aL = hasL ? hL / gap : 0;
  t.aR = hR * std::exp(-dH) / gap;
  return t;
}

double normalLogInterval(double zL, double zR, double zWidth) {
  // A narrow interval: the integral of phi over it by Taylor's series about
  // the midpoint m, delta phi(m) (1 + delta^2 (m^2 - 1) / 24
  // + delta^4 (m^4 - 6 m^2 + 3) / 1920), whose next term is below 1e-18
  // relative while delta max(1, |m|) < 1e-3.
  const double m = 0.5 * (zL + zR);
  if (zWidth * std::max(1.0, std::abs(m)) < kNarrowInterval) {
    const double d2 = zWidth * zWidth, m2 = m * m;
    const double series = 1 + d2 * (m2 - 1) / 24 + d2 * d2 * (m2 * m2 - 6 * m2 + 3) / 1920;
    return std::log(zWidth) + normalLogDensity(m) + std::log(series);
  }
  if (zL >= 0) {
    const double q = normalLogSurvival(zL);
    return q + std::log(-std::expm1(normalLogSurvival(zR) - q));
  }
  if (zR <= 0) {
    const double q = normalLogSurvival(-zR);
    return q + std::log(-std::expm1(normalLogSurvival(-zL) - q));
  }
  return std::log(0.5 * (std::erf(zR / std::numbers::sqrt2) - std::erf(zL / std::numbers::sqrt2)));
}

IntervalTerm normalInterval(double zL, double zR, double zWidth, bool hasL, bool hasR) {
  IntervalTerm t{0, 0, 0, 0, 0};
  if (!hasR) t.logP = normalLogSurvival(zL);
  else if (!hasL) t.logP = normalLogSurvival(-zR);
  else t.logP = normalLogInterval(zL, zR, zWidth);
  if (hasL) t.aL = std::exp(normalLogDensity(zL) - t.logP);
  if (hasR) t.aR = std::exp(normalLogDensity(zR) - t.logP);
  t.dL = -zL;
  t.dR = -zR;
  return t;
}

// The logistic's interval from F(zR) - F(zL) = F(zR) S(zL) (1 - e^-(zR - zL)),
// each factor in logs and the last from the width itself.
IntervalTerm logisticInterval(double zL, double zR, double zWidth, bool hasL, bool hasR) {
  IntervalTerm t{0, 0, 0, 0, 0};
  if (!hasR) t.logP = standardLogSurvival(Family::Logistic, zL);
  else if (!hasL) t.logP = standardLogCdf(Family::Logistic, zR);
  else
    t.logP = standardLogCdf(Family::Logistic, zR) + standardLogSurvival(Family::Logistic, zL) +
             std::log(-std::expm1(-zWidth));
  if (hasL) t.aL = std::exp(standardLogDensity(Family::Logistic, zL) - t.logP);
  if (hasR) t.aR = std::exp(standardLogDensity(Family::Logistic, zR) - t.logP);
  t.dL = -std::tanh(0.5 * zL);
  t.dR = -std::tanh(0.5 * zR);
  return t;
}

}  // namespace

LocationScaleLikelihood::LocationScaleLikelihood(const LocationScaleModel& model,
                                                 std::span<const Observation> observations)
    : model_(model) {
  rows_.reserve(observations.size());
  for (const Observation& o : observations) {
    add(o, false);
    if (!problem_.empty()) return;
  }
}

LocationScaleLikelihood::LocationScaleLikelihood(const LocationScaleModel& model,
                                                 std::span<const double> failures,
                                                 std::span<const double> suspensions)
    : model_(model) {
  pointY_.reserve(failures.size() + suspensions.size());
  pointFailed_.reserve(failures.size() + suspensions.size());
  const bool merge = std::is_sorted(failures.begin(), failures.end()) &&
                     std::is_sorted(suspensions.begin(), suspensions.end());
  size_t f = 0, s = 0;
  while (problem_.empty() && (f < failures.size() || s < suspensions.size())) {
    const bool failure = merge ? s == suspensions.size() || (f < failures.size() && failures[f] <= suspensions[s])
                               : f < failures.size();
    add(failure ? exactFailure(failures[f++]) : rightCensored(suspensions[s++]), true);
  }
}

void LocationScaleLikelihood::add(const Observation& o, bool compact) {
  if (const char* problem = observationProblem(o)) {
    problem_ = problem;
    return;
  }
  units_ += o.weight;
  const double yL = modelScale(model_, o.lower);
  const double yU = modelScale(model_, o.upper);
  if (o.lower == o.upper) {
    if (!std::isfinite(yL)) {
      problem_ = "a failure at or below the location";
      return;
    }
    if (compact) {
      pointY_.push_back(yL);
      pointFailed_.push_back(1);
      ++pointFailures_;
    } else {
      rows_.push_back({yL, yL, o.weight, 0});
    }
    if (model_.logTime) logJacobian_ -= o.weight * yL;
    exactWeight_ += o.weight;
    failures_ += o.weight;
    return;
  }
  if (yU == kUnbounded) {
    // Suspended at or below the location: it would have survived there with
    // certainty, and adds nothing.
    if (yL == -kUnbounded) return;
    if (compact) {
      pointY_.push_back(yL);
      pointFailed_.push_back(0);
    } else {
      rows_.push_back({yL, yU, o.weight, kUnbounded});
    }
    return;
  }
  if (yU == -kUnbounded) {
    problem_ = "a failure at or below the location";
    return;
  }
  exactOrRightOnly_ = false;
  failures_ += o.weight;
  double width = kUnbounded;
  if (yL != -kUnbounded)
    width = model_.logTime ? std::log1p((o.upper - o.lower) / (o.lower - model_.location))
                           : o.upper - o.lower;
  rows_.push_back({yL, yU, o.weight, width});
}

LocationScaleLikelihood::CompactSums LocationScaleLikelihood::compactSums(double mu, double inv) const {
  constexpr size_t kLanes = 4;
  // Padding past the last unit: e^-800 is 0 and the unit no failure.
  constexpr double kPadZ = -800;
  double e0[kLanes] = {}, e1[kLanes] = {}, e2[kLanes] = {}, zf[kLanes] = {};
  alignas(32) double z[kExpBlock], e[kExpBlock], f[kExpBlock];
  for (size_t i = 0; i < pointY_.size(); i += kExpBlock) {
    const size_t m = std::min(kExpBlock, pointY_.size() - i);
    const size_t padded = (m + kLanes - 1) / kLanes * kLanes;
    for (size_t k = 0; k < m; ++k) {
      z[k] = (pointY_[i + k] - mu) * inv;
      f[k] = pointFailed_[i + k];
    }
    for (size_t k = m; k < padded; ++k) {
      z[k] = kPadZ;
      f[k] = 0;
    }
    expOfEach(z, e, padded);
    for (size_t k = 0; k < padded; k += kLanes) {
      for (size_t l = 0; l < kLanes; ++l) {
        const double ez = e[k + l] * z[k + l];
        e0[l] += e[k + l];
        e1[l] += ez;
        e2[l] += ez * z[k + l];
        zf[l] += f[k + l] * z[k + l];
      }
    }
  }
  auto total = [](const double* lanes) { return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]); };
  return {total(e0), total(e1), total(e2), total(zf)};
}

size_t LocationScaleLikelihood::censoredEnds() const {
  std::vector<double> ends;
  for (const Row& r : rows_) {
    if (r.width == 0) continue;  // an exact failure
    for (double y : {r.yLower, r.yUpper})
      if (std::isfinite(y)) ends.push_back(y);
  }
  std::sort(ends.begin(), ends.end());
  return static_cast<size_t>(std::unique(ends.begin(), ends.end()) - ends.begin());
}

LikelihoodPoint LocationScaleLikelihood::at(double mu, double s, bool derivatives) const {
  const double sigma = std::exp(s);
  const double inv = 1 / sigma;
  const bool extreme = model_.family == Family::SmallestExtremeValue;
  const bool logistic = model_.family == Family::Logistic;
  LikelihoodPoint p;
  // Double sums: at n = 10^4 their rounding, about 1e-16 sqrt(n) of the
  // value, stays far below the 1e-9 to which the likelihood-ratio bounds
  // meet their threshold.
  double value = 0, gMu = 0, gS = 0, hMuMu = 0, hMuS = 0, hSS = 0;
  auto term = [&](const Row& r) {
    const double w = r.weight;
    if (r.yLower == r.yUpper) {
      const double z = (r.yLower - mu) * inv;
      double h1, h2;
      if (extreme) {
        const double e = std::exp(z);
        value += w * (z - e);
        h1 = 1 - e;
        h2 = -e;
      } else if (logistic) {
        // (ln f)' = 1 - 2F = -tanh(z / 2), (ln f)'' = -2 f.
        const double lf = standardLogDensity(Family::Logistic, z);
        value += w * lf;
        h1 = -std::tanh(0.5 * z);
        h2 = -2 * std::exp(lf);
      } else {
        value += w * normalLogDensity(z);
        h1 = -z;
        h2 = -1;
      }
      if (!derivatives) return;
      gMu += w * (-h1 * inv);
      gS += w * (-h1 * z);
      hMuMu += w * h2 * inv * inv;
      hMuS += w * (h2 * z + h1) * inv;
      hSS += w * (h2 * z * z + h1 * z);
      return;
    }
    const bool hasL = r.yLower != -kUnbounded;
    const bool hasR = r.yUpper != kUnbounded;
    const double zL = hasL ? (r.yLower - mu) * inv : 0;
    const double zR = hasR ? (r.yUpper - mu) * inv : 0;
    const double zWidth = r.width * inv;
    if (hasL && hasR && zWidth < narrowLimit(extreme, zL + 0.5 * zWidth)) {
      // dm/dmu = -1/sigma, dm/ds = -m, dd/ds = -d, d2m/dmu ds = 1/sigma,
      // d2m/ds2 = m, d2d/ds2 = d.
      const double m = zL + 0.5 * zWidth;
      const NarrowTerm t = narrowInterval(model_.family, m, zWidth);
      value += w * t.logP;
      if (!derivatives) return;
      gMu += w * (-t.lm * inv);
      gS += w * (-t.lm * m - t.ld);
      hMuMu += w * t.lmm * inv * inv;
      hMuS += w * (t.lmm * m + t.lmd + t.lm) * inv;
      hSS += w * (t.lmm * m * m + 2 * t.lmd * m + t.ldd + t.lm * m + t.ld);
      return;
    }
    const IntervalTerm t = extreme    ? extremeInterval(zL, zR, zWidth, hasL, hasR)
                           : logistic ? logisticInterval(zL, zR, zWidth, hasL, hasR)
                                      : normalInterval(zL, zR, zWidth, hasL, hasR);
    value += w * t.logP;
    if (!derivatives) return;
    // d ln P / dzL = -aL, d ln P / dzR = aR, and their second derivatives.
    const double lL = -t.aL, lR = t.aR;
    const double lLL = -t.aL * t.dL - t.aL * t.aL;
    const double lRR = t.aR * t.dR - t.aR * t.aR;
    const double lLR = t.aL * t.aR;
    gMu += w * (-(lL + lR) * inv);
    gS += w * (-(lL * zL + lR * zR));
    hMuMu += w * (lLL + 2 * lLR + lRR) * inv * inv;
    hMuS += w * ((lLL * zL + lLR * (zL + zR) + lRR * zR) + lL + lR) * inv;
    hSS += w * (lLL * zL * zL + 2 * lLR * zL * zR + lRR * zR * zR + lL * zL + lR * zR);
  };
  for (const Row& r : rows_) term(r);
  if (extreme) {
    // The compact rows of the smallest extreme value, each the term above
    // of its row written out with the row's constants (weight 1; a
    // suspended unit's interval open above: zR = 0, aR = dR = 0), so that
    // the sums are the same bit for bit, without the general row's
    // branches.
    const double w = 1, zR = 0, aR = 0, dR = 0;
    if (pointY_.size() > kScalarExpUnits) {
      // Beyond the screens' samples: every term above is a sum of four,
      // E0 = sum e, E1 = sum e z, E2 = sum e z^2 and Z = sum over failures
      // of z (failure: z - e; suspension: -e; their derivatives likewise),
      // taken a block at a time with e^z from the vector loop, in four
      // lanes of fixed order, so that the sums are the same on any
      // processor. The samples the screens take keep the scalar path below
      // and their records bit for bit.
      const CompactSums c = compactSums(mu, inv);
      const double F = pointFailures_;
      value += c.z - c.e0;
      if (derivatives) {
        gMu += inv * (c.e0 - F);
        gS += c.e1 - c.z;
        hMuMu += -inv * inv * c.e0;
        hMuS += inv * (F - c.e1 - c.e0);
        hSS += c.z - c.e2 - c.e1;
      }
    }
    const size_t scalarUnits = pointY_.size() > kScalarExpUnits ? 0 : pointY_.size();
    for (size_t i = 0; i < scalarUnits; ++i) {
      const double z = (pointY_[i] - mu) * inv;
      const double e = std::exp(z);
      if (pointFailed_[i]) {
        value += w * (z - e);
        if (!derivatives) continue;
        const double h1 = 1 - e, h2 = -e;
        gMu += w * (-h1 * inv);
        gS += w * (-h1 * z);
        hMuMu += w * h2 * inv * inv;
        hMuS += w * (h2 * z + h1) * inv;
        hSS += w * (h2 * z * z + h1 * z);
        continue;
      }
      // extremeInterval of a right-censored unit: ln S = -HL, aL = HL.
      const double zL = z, aL = e, dL = 1 - e;
      value += w * -e;
      if (!derivatives) continue;
      const double lL = -aL, lR = aR;
      const double lLL = -aL * dL - aL * aL;
      const double lRR = aR * dR - aR * aR;
      const double lLR = aL * aR;
      gMu += w * (-(lL + lR) * inv);
      gS += w * (-(lL * zL + lR * zR));
      hMuMu += w * (lLL + 2 * lLR + lRR) * inv * inv;
      hMuS += w * ((lLL * zL + lLR * (zL + zR) + lRR * zR) + lL + lR) * inv;
      hSS += w * (lLL * zL * zL + 2 * lLR * zL * zR + lRR * zR * zR + lL * zL + lR * zR);
    }
  } else {
    for (size_t i = 0; i < pointY_.size(); ++i) term(pointRow(i));
  }
  // Each exact failure's density carries 1 / sigma, and 1 / (t - xo) on a log
  // scale.
  p.value = value - exactWeight_ * s + logJacobian_;
  p.gMu = gMu;
  p.gS = gS - exactWeight_;
  p.hMuMu = hMuMu;
  p.hMuS = hMuS;
  p.hSS = hSS;
  return p;
}

}  // namespace velmora::stats
