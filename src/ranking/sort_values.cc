// The observations in ascending order, as Shell's diminishing-increment sort
// with the gap halved after every pass leaves them (a gapped insertion pass
// for each gap, the last one with gap 1, exchanging only on strict "less").
//
// Which order a run of equal keys ends in matters only where equal keys can
// be told apart. Two finite floats that compare equal have the same bits,
// except 0 and -0; so wherever the part holds no NaN and not both zeros,
// any correct sort gives the very array of the Shell sort: a least
// significant digit radix sort on the bits of the values (three passes of
// 11, 11 and 10 bits, O(n)) for large parts, std::sort for small ones, where
// clearing the radix counts would cost more than the sort. With NaN (no
// order at all) or both zeros the order is the Shell sort's own, so that
// sort runs as it always has.
#include "ranking/sort_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// Below this many values std::sort is faster than the radix passes.
constexpr int kRadixMinimum = 512;

constexpr uint32_t kSignBit = 0x80000000u;

// An unsigned key in the order of the values: the sign bit set on the
// non-negative ones, all bits flipped on the negative ones (whose magnitude
// order is reversed). Only for values without NaN.
uint32_t orderKey(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

float valueOfKey(uint32_t key) {
  return std::bit_cast<float>((key & kSignBit) != 0 ? key & ~kSignBit : ~key);
}

// One stable counting pass on the bits [shift, shift + width) of the keys.
template <int width>
void radixPass(const std::vector<uint32_t>& from, std::vector<uint32_t>& to, int shift) {
  constexpr uint32_t kMask = (1u << width) - 1;
  std::array<uint32_t, (1u << width)> start{};
  for (const uint32_t key : from) ++start[(key >> shift) & kMask];
  uint32_t sum = 0;
  for (uint32_t& s : start) sum += std::exchange(s, sum);
  for (const uint32_t key : from) to[start[(key >> shift) & kMask]++] = key;
}

void radixSort(std::span<float> values) {
  std::vector<uint32_t> keys(values.size()), other(values.size());
  std::transform(values.begin(), values.end(), keys.begin(), orderKey);
  radixPass<11>(keys, other, 0);
  radixPass<11>(other, keys, 11);
  radixPass<10>(keys, other, 22);
  std::transform(other.begin(), other.end(), values.begin(), valueOfKey);
}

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
  } else if (size >= kRadixMinimum) {
    radixSort(part);
  } else {
    std::sort(part.begin(), part.end());
  }
}

}  // namespace velmora
