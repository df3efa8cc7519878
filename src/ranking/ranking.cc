// Adjusted ranks: a suspended unit at position i shares the remaining rank
// gap to N + 1 over itself and every unit after it, so each later failure
// advances by (N + 1 - adjustedRank) / (N - i + 1) instead of 1. The fraction
// of a failure is Benard's median-rank approximation with that rank,
// (rank - 0.3) / (N + 0.4). Working values are singles; each expression is
// evaluated in the extended format and rounded when it is stored.
#include "ranking/ranking.h"

#include <algorithm>
#include <cmath>

#include "ranking/sort_values.h"
#include "stats/extended.h"

namespace velmora {
namespace {

constexpr Extended kBenardRankOffset = 0.3L;
constexpr Extended kBenardCountOffset = 0.4L;

// A one-based view of an array: element k is data[k - 1].
struct Numbered {
  std::vector<float>& data;
  float& operator()(int k) { return data[static_cast<std::size_t>(k - 1)]; }
};

// Merges the suspended entries 1 .. s (largest magnitude first) with the
// failures s + 1 .. N (ascending) into ascending magnitude, a failure first
// on equal magnitude. The suspensions wait in scratch; the output position
// never overtakes the unread failures, so the merge works in place.
void mergeByMagnitude(Numbered values, Numbered scratch, int s, int N) {
  for (int k = 1; k <= s; ++k) scratch(k) = values(k);
  int f = s + 1;
  for (int m = 1; m <= N; ++m) {
    if (f <= N && values(f) <= -scratch(s)) {
      values(m) = values(f);
      ++f;
    } else {
      values(m) = scratch(s);
      --s;
    }
    if (s == 0) return;  // the remaining failures already stand at m + 1 .. N
    if (f > N) {
      for (int k = m + 1; k <= N; ++k) values(k) = scratch(s--);
      return;
    }
  }
}

}  // namespace

void rankSample(Sample& sample, float rightCensor, float rightCensorFrac) {
  // N is the whole sampleSize (rounded as counts are), never past the array.
  const float size = std::nearbyint(sample.sampleSize);
  const int N = size > 0.0f ? static_cast<int>(std::min<double>(size, sample.dataValues.size())) : 0;
  if (sample.pointValues.size() < static_cast<std::size_t>(N)) sample.pointValues.resize(N);
  if (sample.pointRanks.size() < static_cast<std::size_t>(N)) sample.pointRanks.resize(N);
  Numbered values{sample.dataValues};
  Numbered pointValues{sample.pointValues};
  Numbered pointRanks{sample.pointRanks};

  // Ascending by signed value: suspensions (largest magnitude first), then
  // the failures in ascending order.
  sortValues(sample.dataValues, N);
  int firstFailure = 1;
  while (firstFailure <= N && values(firstFailure) < 0.0f) ++firstFailure;
  if (firstFailure > 1) mergeByMagnitude(values, pointRanks, firstFailure - 1, N);

  // Units past the right-censor value count as suspended there; they are the
  // last entries, so the order holds.
  if (rightCensor != 0.0f) {
    for (int i = 1; i <= N; ++i) {
      if (std::fabs(values(i)) > rightCensor) values(i) = -rightCensor;
    }
  }

  const float count = static_cast<float>(N);
  float adjustedRank = 0.0f;
  float rankIncrement = 1.0f;
  int n = 0;
  for (int i = 1; i <= N; ++i) {
    const float v = values(i);
    if (v < 0.0f) {
      rankIncrement = static_cast<float>((static_cast<Extended>(count) + 1.0L - adjustedRank) /
                                         (static_cast<Extended>(count) - i + 1.0L));
      continue;
    }
    ++n;
    pointValues(n) = v;
    adjustedRank = adjustedRank + rankIncrement;
    pointRanks(n) = static_cast<float>((adjustedRank - kBenardRankOffset) /
                                       (static_cast<Extended>(count) + kBenardCountOffset));
    if (pointRanks(n) > rightCensorFrac) {
      // The test stopped before this failure: it is no point, and the units
      // from here on are suspended at the magnitude just before it.
      --n;
      if (i > 1) {
        const float suspendedAt = -std::fabs(values(i - 1));
        for (int k = i; k <= N; ++k) values(k) = suspendedAt;
      }
      break;
    }
  }
  sample.pointCount = static_cast<float>(n);
  sample.noFailurePoint = n == 0;
}

}  // namespace velmora
