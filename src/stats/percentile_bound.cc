/*
 * Splits the bound into a part that depends only on sample size, percentile and confidence, and a
 * part that reads the fitted line through the paper's functions. Ranks from the first part can
 * serve several fits, but must come from the same n and percentile as the call that uses them. The
 * second part starts from a result without a bound, fills it by interpolation or from the
 * fractional rank, and drops it again when it or the estimate is not finite.
 */
#include "stats/percentile_bound.h"

#include <cmath>

#include "stats/binomial.h"
#include "stats/binomial_ranks.h"
#include "stats/extended.h"

namespace velmora {
namespace {

// Benard's median-rank approximation (i - 0.3) / (n + 0.4), with the same
// extended constants as the ranking.
constexpr Extended kRankOffset = 0.3L;
constexpr Extended kCountOffset = 0.4L;

constexpr std::string_view kLackData = "Lack data to interpolate";
constexpr std::string_view kLargerSampleNeeded = "Larger sample needed to bound";

float plottingPosition(Extended rank, int16_t n) {
  return static_cast<float>((rank - kRankOffset) / (static_cast<Extended>(n) + kCountOffset));
}

}  // namespace

PercentileRanks percentileRanks(int16_t n, int16_t percentile, int16_t confidencePct) {
  PercentileRanks ranks;
  const float P = static_cast<float>(static_cast<Extended>(percentile) / 100);
  const float C = static_cast<float>(static_cast<Extended>(confidencePct) / 100);
  ranks.Pa = P;
  ranks.Pb = P;
  // rankSearch works on r, Pa and Pb in place; below n = 1 it is skipped, so r stays 0 and both
  // keep P.
  if (n >= 1) rankSearch(ranks.r, n, C, ranks.Pa, ranks.Pb, RANK_TOLERANCE);
  if (ranks.r == 0 && n >= 1 && n <= SMALL_SAMPLE_LIMIT)
    ranks.fractional = BINOMIAL(0, n, P, C, RANK_TOLERANCE, ranks.Q) && ranks.Q >= 0;
  return ranks;
}

PercentileResult percentileBound(int16_t n, int16_t percentile, int16_t confidencePct,
                                 const ProbabilityPaper& paper) {
  return percentileBound(n, percentile, paper, percentileRanks(n, percentile, confidencePct));
}

PercentileResult percentileBound(int16_t n, int16_t percentile, const ProbabilityPaper& paper,
                                 const PercentileRanks& ranks) {
  PercentileResult result;
  const float P = static_cast<float>(static_cast<Extended>(percentile) / 100);
  const Extended estimate = paper.natural(paper.line(P));
  result.estimate = static_cast<float>(estimate);
  result.estimateInRange = std::isfinite(result.estimate);
  result.r = ranks.r;
  result.Pa = ranks.Pa;
  result.Pb = ranks.Pb;
  result.Q = ranks.Q;
  const int16_t r = result.r;
  if (r > 0 && r >= n) {
    // The bound would interpolate towards rank n + 1, whose plotting position
    // lies beyond F = 1.
    result.kind = BoundKind::LargerSampleNeeded;
    return result;
  }
  if (r > 0) {
    // Here r < n, so Fb stays below 1: n = 10 and r = 2 give Fa = 1.7 / 10.4 = 0.163 and Fb = 2.7
    // / 10.4 = 0.260.
    result.Fa = plottingPosition(r, n);
    result.Fb = plottingPosition(static_cast<Extended>(r) + 1, n);
    result.xa = static_cast<float>(paper.line(result.Fa));
    result.xb = static_cast<float>(paper.line(result.Fb));
    result.ta = static_cast<float>(paper.ordinate(result.Pa));
    result.tb = static_cast<float>(paper.ordinate(result.Pb));
    result.tp = static_cast<float>(paper.ordinate(P));
    // Widening these two singles makes the differences and the product below run in the extended
    // format.
    const Extended xa = result.xa, ta = result.ta;
    result.bound =
        static_cast<float>(paper.natural(xa + (result.xb - xa) * (result.tp - ta) / (result.tb - ta)));
    result.kind = BoundKind::Interpolated;
  } else if (ranks.fractional) {
    result.bound = static_cast<float>(paper.natural(paper.line(result.Q)));
    result.kind = BoundKind::FractionalRank;
  }
  // A fit far out in a tail can leave the bound without a value; it then
  // counts as no bound.
  if (!std::isfinite(result.bound) || !result.estimateInRange) {
    result.bound = 0;
    result.kind = BoundKind::LackData;
  }
  return result;
}

std::string_view percentileNote(const PercentileResult& result) {
  // Tested first, since an estimate out of range also comes with LackData or LargerSampleNeeded,
  // whose note would hide the cause.
  if (!result.estimateInRange) return kPercentileEstimateOutOfRange;
  switch (result.kind) {
    case BoundKind::LackData: return kLackData;
    case BoundKind::LargerSampleNeeded: return kLargerSampleNeeded;
    default: return {};
  }
}

}  // namespace velmora
