// The observations in ascending order, as Shell's diminishing-increment sort
// with the gap halved after every pass leaves them (a gapped insertion pass
// for each gap, the last one with gap 1, exchanging only on strict "less").
//
// Which order a run of equal keys ends in matters only where equal keys can
// be told apart. Two finite floats that compare equal have the same bits,
// except 0 and -0; so wherever the part holds no NaN and not both zeros,
// any correct sort gives the very array of the Shell sort, and std::sort
// (O(n log n)) does it. With NaN (no order at all) or both zeros the order
// is the Shell sort's own, so that sort runs as it always has.
#include "ranking/sort_values.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

void shellSort(std::span<float> values, int size) {
  // Element k of the numbered array is values[k - 1].
  auto at = [&values](int k) -> float& { return values[static_cast<std::size_t>(k - 1)]; };
  for (int gap = size / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= size - gap; ++i) {
      // Sinks element i + gap through its gap chain; the chain ends at j <= gap.
      int j = i;
      while (at(j + gap) < at(j)) {
        std::swap(at(j), at(j + gap));
        if (j <= gap) break;
        j -= gap;
      }
    }
  }
}

// True when equal keys of values may differ in their bits: a NaN, or a 0
// beside a -0.
bool tiesCanDiffer(std::span<const float> values) {
  bool positiveZero = false, negativeZero = false;
  for (const float v : values) {
    if (std::isnan(v)) return true;
    if (v == 0.0f) (std::signbit(v) ? negativeZero : positiveZero) = true;
  }
  return positiveZero && negativeZero;
}

}  // namespace

void sortValues(std::span<float> values, int count) {
  const int size = std::clamp(count, 0, static_cast<int>(values.size()));
  if (size < 2) return;
  const std::span<float> part = values.first(static_cast<std::size_t>(size));
  if (tiesCanDiffer(part)) {
    shellSort(part, size);
  } else {
    std::sort(part.begin(), part.end());
  }
}

}  // namespace velmora
