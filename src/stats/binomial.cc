// I_x(a, b) = x^a (1 - x)^(b - 1) / (a B(a, b)) * CF with the continued
// fraction CF = 1 / (1 + d1 / (1 + d2 / (1 + ...))) in the odds x / (1 - x)
// (Abramowitz and Stegun 26.5.8), evaluated by the forward recurrence of its
// convergents. The rank a is found by bisection on [r, r + 1], where I falls
// as a grows.
#include "stats/binomial.h"

#include <cmath>

#include "stats/extended.h"
#include "stats/stat_library.h"

namespace velmora {
namespace {

// The continued fraction converges geometrically for x < (a + 1) / (a + b + 2),
// which holds for the small P and n of the callers; 100 pairs of terms is the
// usual bound for such fractions, and convergence comes far sooner.
constexpr int kMaxFractionTerms = 100;

// The bracket halves each pass. A root inside [r, r + 1] is met to the
// tolerance long before the bracket reaches the 2^-64 resolution of the
// extended format (64 passes); after that the midpoint no longer moves, so
// 100 passes cannot cut a solvable case short.
constexpr int kMaxBisectionPasses = 100;

constexpr Extended kBenardRankOffset = 0.3L;
constexpr Extended kBenardCountOffset = 0.4L;
constexpr float kNoBound = -1.0f;

// 1 / (1 + d1 / (1 + d2 / ...)) to the relative tolerance tol between
// successive convergents.
Extended continuedFraction(Extended a, Extended b, Extended x, Extended tol) {
  const Extended odds = x / (1.0L - x);
  // Convergents: A_{-1} = 1, A_0 = 0, B_{-1} = 0, B_0 = 1; the leading term
  // gives A = B = 1.
  Extended aPrev = 0.0L, aCur = 1.0L;
  Extended bPrev = 1.0L, bCur = 1.0L;
  auto step = [&](Extended d) {
    const Extended aNext = aCur + d * aPrev;
    const Extended bNext = bCur + d * bPrev;
    aPrev = aCur;
    aCur = aNext;
    bPrev = bCur;
    bCur = bNext;
  };
  Extended f = 0.0L;
  Extended previous = 0.0L;
  for (int m = 1; m <= kMaxFractionTerms; ++m) {
    const Extended em = m;
    step(-(a + em - 1.0L) * (b - em) * odds / ((a + 2.0L * em - 2.0L) * (a + 2.0L * em - 1.0L)));
    step(em * (a + b - 1.0L + em) * odds / ((a + 2.0L * em - 1.0L) * (a + 2.0L * em)));
    if (bCur != 0.0L) f = aCur / bCur;
    if (previous != 0.0L && std::fabs((f - previous) / previous) < tol) break;
    previous = f;
  }
  return f;
}

}  // namespace

bool BINOMIAL(int16_t r, int16_t n, float P, float C, float tol, float& result) {
  const Extended x = P;
  const Extended confidence = C;
  const Extended tolerance = tol;
  Extended lo = r;
  Extended hi = static_cast<Extended>(r) + 1.0L;
  for (int pass = 0; pass < kMaxBisectionPasses; ++pass) {
    const Extended a = (lo + hi) * 0.5L;
    const Extended b = static_cast<Extended>(n) - a + 1.0L;
    const Extended beta = betaFn(static_cast<float>(a), static_cast<float>(b));
    const Extended I =
        power(x, a) * power(1.0L - x, b - 1.0L) / (a * beta) * continuedFraction(a, b, x, tolerance);
    if (std::fabs((confidence - I) / confidence) < tolerance) {
      result =
          static_cast<float>((a - kBenardRankOffset) / (static_cast<Extended>(n) + kBenardCountOffset));
      return true;
    }
    if (confidence < I) {
      lo = a;  // the rank is too low
    } else {
      hi = a;
    }
  }
  result = kNoBound;
  return false;
}

}  // namespace velmora
