// Shell's diminishing-increment sort with the gap halved after every pass: a
// gapped insertion pass for each gap, the last one with gap 1.
#include "ranking/sort_values.h"

#include <algorithm>
#include <utility>

namespace velmora {

void sortValues(std::span<float> values, int count) {
  const int size = std::min(count, static_cast<int>(values.size()));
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

}  // namespace velmora
