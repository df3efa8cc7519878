// Sorting life data by time: a stable least-significant-digit radix sort on
// the bits of the times, for the nonparametric tables and the log-rank test
// of a million units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace velmora::stats {

// A million units sort in a fraction of the comparison sort's time: six
// passes of 11 bits (each digit's counts stay in the first-level cache), all
// six digits' counts taken in one read.
inline constexpr int kRadixBits = 11;
inline constexpr int kRadixPasses = (64 + kRadixBits - 1) / kRadixBits;
inline constexpr uint64_t kDigitMask = (uint64_t{1} << kRadixBits) - 1;
// Below this a comparison sort is quicker than clearing the counts.
inline constexpr size_t kRadixMinimum = 4096;

// The bits of t as an unsigned number in the order of the doubles (negative
// ones reversed), -0 taken as +0; and back.
inline uint64_t orderedBits(double t) {
  if (t == 0) t = 0;
  uint64_t b;
  std::memcpy(&b, &t, sizeof b);
  return (b >> 63) ? ~b : b | (uint64_t{1} << 63);
}
inline double fromOrderedBits(uint64_t b) {
  b = (b >> 63) ? b & ~(uint64_t{1} << 63) : ~b;
  double t;
  std::memcpy(&t, &b, sizeof t);
  return t;
}

// Sorts items by key(item) (a 64-bit unsigned number), stably.
template <class T, class Key>
void radixSort(std::vector<T>& items, Key key) {
  if (items.size() < kRadixMinimum) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    return;
  }
  std::vector<size_t> counts(kRadixPasses << kRadixBits, 0);
  for (const T& item : items) {
    const uint64_t k = key(item);
    for (int pass = 0; pass < kRadixPasses; ++pass)
      ++counts[(static_cast<size_t>(pass) << kRadixBits) + ((k >> (pass * kRadixBits)) & kDigitMask)];
  }
  std::vector<T> spare(items.size());
  for (int pass = 0; pass < kRadixPasses; ++pass) {
    size_t* digit = counts.data() + (static_cast<size_t>(pass) << kRadixBits);
    const int shift = pass * kRadixBits;
    // A digit that every item shares leaves the order as it is.
    if (digit[(key(items[0]) >> shift) & kDigitMask] == items.size()) continue;
    size_t sum = 0;
    for (size_t d = 0; d <= kDigitMask; ++d) sum += std::exchange(digit[d], sum);
    for (const T& item : items) spare[digit[(key(item) >> shift) & kDigitMask]++] = item;
    items.swap(spare);
  }
}

}  // namespace velmora::stats
