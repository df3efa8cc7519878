// Binomial cumulative sums and the ranks built on them.
//
// K(k; n, q) = (1 - q)^n * sum_{i=0..k} C(n, i) t^i with t = q / (1 - q),
// the terms formed by the recurrence u_i = u_{i-1} t (n - i + 1) / i. For
// samples of thousands (1 - q)^n and the sum leave even the extended range
// (0.5^17999 is about 1E-5418), so both are held as mantissa * 2^exponent and
// rescaled by exact powers of two: every product and sum rounds as it would
// in an unbounded extended format, which is the plain extended computation
// wherever that one stays in range.
//
// The bisections only need the side of a target on which K falls. A quick
// estimate decides it first: the probability mass at k from log-gamma, and
// the terms of the tail that holds k summed outwards until they no longer
// count (some ten standard deviations of terms instead of n + k products).
// A decision a thousand error bounds (of the estimate, below 1E-12, and of
// the full sums, below 1E-14 relative: a few roundings per term) away from
// the target is the one the full sums would make; closer to it the full
// sums run.
#include "stats/binomial_ranks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "stats/extended.h"

namespace velmora {
namespace {

// Rescaling step. A mantissa is kept within 2^-4096 .. 2^4096 (with one
// factor of at most 2^80 in either direction before the next test), far from
// both ends of the extended range (2^-16382 .. 2^16384), so rescaling stays
// exact.
constexpr long kScaleBits = 4096;
constexpr Extended kScaleUp = 0x1p4096L;
constexpr Extended kScaleDown = 0x1p-4096L;

// A term below sum * 2^-66 is under half an ulp of the sum (64-bit mantissa),
// so adding it leaves the sum unchanged; past the mode of the terms every
// later term is smaller still, and the summation can stop.
constexpr Extended kNegligibleTerm = 0x1p-66L;

// How many terms go between two comparisons of a partial sum with a target.
constexpr int kCheckInterval = 32;

// 64 halvings narrow [0, 1] below the spacing of extended values near 1, so
// a bisection step past that can no longer move the midpoint.
constexpr int kMaxBisectionPasses = 64;

struct Scaled {
  Extended mantissa = 1.0L;
  long exponent = 0;
};

// (1 - q)^n by n repeated products, as the plain computation forms it.
Scaled survivalPower(int n, Extended q) {
  const Extended factor = 1.0L - q;
  Scaled power;
  for (int i = 0; i < n; ++i) {
    power.mantissa *= factor;
    if (power.mantissa < kScaleDown) {
      power.mantissa *= kScaleUp;
      power.exponent -= kScaleBits;
    }
  }
  return power;
}

// Running sum u_0 + ... + u_k; the sum and its last term share one scale.
// REQUIRES: 0 < q < 1.
class TermSum {
 public:
  TermSum(int n, Extended q) : n_(n), odds_(q / (1.0L - q)) {}

  int lastIndex() const { return k_; }

  // Adds u_{k+1}. True when the new term is negligible and the terms have
  // started to fall: no later term can change the sum.
  bool addNext() {
    ++k_;
    const Extended previous = term_;
    term_ = term_ * odds_ * static_cast<Extended>(n_ - k_ + 1) / static_cast<Extended>(k_);
    const bool falling = term_ < previous;
    if (term_ > kScaleUp) {
      term_ *= kScaleDown;
      sum_ *= kScaleDown;
      exponent_ += kScaleBits;
    }
    sum_ += term_;
    return falling && term_ < sum_ * kNegligibleTerm;
  }

  // The sum times the power, brought back to the plain scale.
  Extended times(const Scaled& power) const {
    return std::ldexp(sum_ * power.mantissa, static_cast<int>(exponent_ + power.exponent));
  }

 private:
  int n_;
  Extended odds_;
  int k_ = 0;
  Extended term_ = 1.0L;
  Extended sum_ = 1.0L;
  long exponent_ = 0;
};

// K at the ends of [0, 1], where the odds are 0 or infinite.
Extended boundaryCdf(int k, int n, Extended q) { return q <= 0.0L || k >= n ? 1.0L : 0.0L; }

// K(k; n, q) < target by the full sums. Terms are positive and every
// rounding is monotone, so a partial sum whose K already reaches the target
// settles the answer without the remaining terms. REQUIRES: 0 < q < 1.
bool fullCdfBelow(int k, int n, Extended q, Extended target) {
  const Scaled power = survivalPower(n, q);
  TermSum sum(n, q);
  const int last = std::min(k, n);  // terms past n are 0
  while (sum.lastIndex() < last) {
    if (sum.addNext()) break;
    if (sum.lastIndex() % kCheckInterval == 0 && !(sum.times(power) < target)) return false;
  }
  return sum.times(power) < target;
}

// Sum of the terms of a falling sequence relative to its first (1), each
// the previous times ratio(i) for the next index; stops once the rest, a
// geometric series bounded by the current ratio, is below 2^-70 of the sum.
// The loop ends after at most `count` terms.
template <typename Ratio>
Extended fallingSum(int count, Ratio ratio) {
  Extended term = 1.0L;
  Extended sum = 1.0L;
  for (int m = 0; m < count; ++m) {
    const Extended r = ratio(m);
    term *= r;
    sum += term;
    if (r < 1.0L && term * r / (1.0L - r) < sum * 0x1p-70L) break;
  }
  return sum;
}

// An estimate of K with a bound on its error.
struct Estimate {
  Extended value;
  Extended error;
};

// Error bounds. The log-mass carries some ulps of lgamma(n + 1) (about 2E-14
// absolute for n < 32768), so the mass and the tail sums are good to 1E-13
// relative; 1E-12 leaves room. The full sums are good to 1E-14 relative.
constexpr Extended kQuickRelativeError = 1e-12L;
constexpr Extended kFullRelativeError = 1e-14L;
// A decision is taken from the estimate only this many error bounds away
// from the target.
constexpr Extended kSafetyFactor = 1000.0L;

// ln Γ(x) for arguments above 0. lgamma stores the sign in the global
// signgam, a race when analyses run side by side; the reentrant form keeps
// it local and computes the same value.
Extended logGamma(Extended x) {
  int sign = 0;
  return ::lgammal_r(x, &sign);
}

// ln C(n, i) for i = k and k + 1 as the mass at i takes it, (ln n! - ln i!)
// - ln (n - i)!: a bisection over q for one k needs no other, and takes
// them once.
struct LogChooses {
  Extended atK = 0, atNext = 0;
};

LogChooses logChooses(int k, int n) {
  const Extended count = n;
  auto logChoose = [&](int i) {
    const Extended x = i;
    return logGamma(count + 1.0L) - logGamma(x + 1.0L) - logGamma(count - x + 1.0L);
  };
  return LogChooses{logChoose(k), logChoose(k + 1)};
}

// K(k; n, q) from the mass at k or k + 1 (log-gamma) and the tail on the far
// side of the mode, where the terms fall: relative error on the lower tail,
// absolute error on 1 - K for the upper tail. REQUIRES: 0 <= k < n, 0 < q < 1,
// chooses = logChooses(k, n).
Estimate quickCdf(int k, int n, Extended q, const LogChooses& chooses) {
  const Extended logQ = std::log(q);
  const Extended logP = std::log(1.0L - q);
  const Extended odds = q / (1.0L - q);
  const Extended count = n;
  auto logMass = [&](int i, Extended logChoose) {
    const Extended x = i;
    return logChoose + x * logQ + (count - x) * logP;
  };
  if (k < (count + 1.0L) * q - 1.0L) {
    // Below the mode: mass(i - 1) / mass(i) = i / ((n - i + 1) t) < 1.
    const Extended sum = fallingSum(k, [&](int m) {
      const Extended i = k - m;
      return i / ((count - i + 1.0L) * odds);
    });
    const Extended value = std::exp(logMass(k, chooses.atK) + std::log(sum));
    return {value, kQuickRelativeError * value};
  }
  // At or above the mode: 1 - K is the upper tail from k + 1, where
  // mass(i + 1) / mass(i) = (n - i) t / (i + 1) < 1.
  const Extended sum = fallingSum(n - k - 1, [&](int m) {
    const Extended i = k + 1 + m;
    return (count - i) * odds / (i + 1.0L);
  });
  const Extended tail = std::exp(logMass(k + 1, chooses.atNext) + std::log(sum));
  return {1.0L - tail, kQuickRelativeError * tail};
}

// K(k; n, q) < target, as the full sums decide it. chooses: logChooses(k, n)
// where 0 <= k < n, taken here when not given.
bool cdfBelow(int k, int n, Extended q, Extended target,
              const std::optional<LogChooses>& chooses = std::nullopt) {
  if (k < 0) return 0.0L < target;
  if (!(q > 0.0L && q < 1.0L)) return boundaryCdf(k, n, q) < target;
  // For k >= n, K is 1; only the rounding of the full sums differs.
  const Estimate estimate =
      k >= n ? Estimate{1.0L, 0.0L} : quickCdf(k, n, q, chooses ? *chooses : logChooses(k, n));
  const Extended margin = kSafetyFactor * (estimate.error + kFullRelativeError * std::fabs(estimate.value));
  if (estimate.value < target - margin) return true;
  if (estimate.value > target + margin) return false;
  return fullCdfBelow(k, n, q, target);
}

// The c-rank of rank j: bisection for K(j - 1; n, q) = 1 - c on [0, 1].
Extended confidenceRankExtended(int j, int n, Extended c, Extended tol) {
  const Extended target = 1.0L - c;
  const int k = j - 1;
  const std::optional<LogChooses> chooses =
      k >= 0 && k < n ? std::optional<LogChooses>(logChooses(k, n)) : std::nullopt;
  Extended lo = 0.0L;
  Extended hi = 1.0L;
  for (int pass = 0; pass < kMaxBisectionPasses; ++pass) {
    const Extended q = (lo + hi) / 2.0L;
    if (hi - lo < tol) return q;
    if (cdfBelow(k, n, q, target, chooses)) {
      hi = q;
    } else {
      lo = q;
    }
  }
  return (lo + hi) / 2.0L;
}

}  // namespace

long double binomialCdf(int k, int n, long double q) {
  if (k < 0) return 0.0L;
  if (!(q > 0.0L && q < 1.0L)) return boundaryCdf(k, n, q);
  const Scaled power = survivalPower(n, q);
  TermSum sum(n, q);
  const int last = std::min(k, n);
  while (sum.lastIndex() < last && !sum.addNext()) {
  }
  return sum.times(power);
}

bool binomialCdfBelow(int k, int n, long double q, long double target) { return cdfBelow(k, n, q, target); }

float confidenceRank(int j, int n, float c, float tol) {
  return static_cast<float>(confidenceRankExtended(j, n, c, tol));
}

void rankSearch(int16_t& r, int16_t n, float C, float& Pa, float& Pb, float tol) {
  r = 0;
  const Extended P = Pa;
  const Extended confidence = C;
  if (!(P > 0.0L && P < 1.0L)) return;
  // Even the smallest of n lies below the P-quantile with probability under C.
  if (std::log(1.0L - confidence) / std::log(1.0L - P) > n) return;

  // Smallest j with K(j - 1; n, P) > 1 - C. The partial sums of K(j - 1)
  // for j = 1, 2, ... are the same sums, so one pass serves every j; K(n) is
  // 1 up to rounding, so j = n + 1 ends the search.
  const Extended target = 1.0L - confidence;
  const Scaled power = survivalPower(n, P);
  TermSum sum(n, P);
  int j = 1;
  while (!(sum.times(power) > target) && j <= n) {
    sum.addNext();
    ++j;
  }
  // j = 1 can only come from rounding at the limit of the test above; it
  // leaves no rank either.
  if (j == 1) return;

  Pb = static_cast<float>(confidenceRankExtended(j, n, confidence, tol));
  r = static_cast<int16_t>(j - 1);
  Pa = static_cast<float>(confidenceRankExtended(j - 1, n, confidence, tol));
}

void rankTable(int16_t step, int16_t n, float c, std::vector<float>& table, float tol) {
  table.clear();
  if (step < 1 || n < 1) return;
  const int mid = (n + 1) / 2;
  int j = 1;
  int last = 1;
  for (; j <= mid; j += step) {
    table.push_back(confidenceRank(j, n, c, tol));
    last = j;
  }
  j = (n % 2 == 1 && last == mid) ? last - step : last;
  // The (1 - c)-rank of rank j mirrors the c-rank of rank n + 1 - j.
  const Extended mirrored = 1.0L - static_cast<Extended>(c);
  for (; j >= 1; j -= step) {
    table.push_back(static_cast<float>(1.0L - confidenceRankExtended(j, n, mirrored, tol)));
  }
}

}  // namespace velmora
