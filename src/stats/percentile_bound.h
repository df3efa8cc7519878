// The percentile line of every analysis: the chosen percentile of the fitted
// distribution as a point estimate and as a distribution-free lower
// confidence bound. The binomial distribution picks the ranks r and r + 1
// whose order statistics bound the percentile; the fitted line's values at
// their plotting positions (r - 0.3) / (n + 0.4) are interpolated on the
// probability paper. Small samples without such a rank try a fractional rank
// below 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace velmora {

// Largest n for which the fractional rank is tried.
inline constexpr int16_t SMALL_SAMPLE_LIMIT = 35;

// A distribution's probability paper, with the final parameters of its fit:
// the ordinate T(F), the fitted line G(F) in line units, and U(u) from line
// units back to natural units.
struct ProbabilityPaper {
  std::function<long double(float F)> ordinate;
  std::function<long double(float F)> line;
  std::function<long double(long double u)> natural;
};

enum class BoundKind {
  Interpolated,        // between the ranks r and r + 1
  FractionalRank,      // the fractional rank below 1
  LackData,            // no rank and no fractional rank
  LargerSampleNeeded,  // r = n: rank r + 1 does not exist
};

struct PercentileResult {
  BoundKind kind = BoundKind::LackData;
  int16_t r = 0;
  float Pa = 0, Pb = 0;          // C-ranks of ranks r and r + 1 (P when r = 0)
  float Fa = 0, Fb = 0;          // plotting positions of ranks r and r + 1
  float xa = 0, xb = 0;          // the fitted line there
  float ta = 0, tb = 0, tp = 0;  // ordinates of Pa, Pb and P
  float Q = 0;                   // plotting position of the fractional rank
  float bound = 0;               // natural units; 0 without a bound
  float estimate = 0;            // U(G(P))
  bool estimateInRange = true;
};

// What the bound takes from the sample's size, the percentile and the
// confidence alone, whatever the fit: the ranks r and r + 1 with their
// C-ranks, and for a small sample without them the fractional rank. Samples
// of one size share it.
struct PercentileRanks {
  int16_t r = 0;
  float Pa = 0, Pb = 0;     // P when r = 0
  float Q = 0;              // the fractional rank's plotting position
  bool fractional = false;  // Q found (r = 0, n small)
};

PercentileRanks percentileRanks(int16_t n, int16_t percentile, int16_t confidencePct);

// The bound and estimate of the percentile (1..99) at the confidence level
// (50..99) for a sample of n observations, suspended ones included.
PercentileResult percentileBound(int16_t n, int16_t percentile, int16_t confidencePct,
                                 const ProbabilityPaper& paper);
// The same from the ranks percentileRanks(n, percentile, confidence) gave.
PercentileResult percentileBound(int16_t n, int16_t percentile, const ProbabilityPaper& paper,
                                 const PercentileRanks& ranks);

// The note of an estimate that leaves the single range.
inline constexpr std::string_view kPercentileEstimateOutOfRange =
    "The percentile estimate is out of range for this fit.";

// Why a result has no bound, in the words of its line ("Lack data to
// interpolate", "Larger sample needed to bound"), or the notice of an
// estimate out of range; empty when it has an estimate and a bound.
std::string_view percentileNote(const PercentileResult& result);

}  // namespace velmora
