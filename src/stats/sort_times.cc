#include "stats/sort_times.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora::stats {
namespace {

// Below this many times std::sort is faster than clearing the counts.
constexpr size_t kRadixMinimum = 4096;
constexpr int kDigitBits = 11;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr uint64_t kDigitMask = (uint64_t{1} << kDigitBits) - 1;

}  // namespace

void sortTimes(std::span<double> times) {
  if (std::is_sorted(times.begin(), times.end())) return;
  // The bits of a nonnegative double (0 with its sign bit clear) are in the
  // order of its value; any other value takes the comparison sort.
  const bool plain = times.size() >= kRadixMinimum && std::all_of(times.begin(), times.end(), [](double t) {
                       return !std::signbit(t) && !(t != t);
                     });
  if (!plain) {
    std::sort(times.begin(), times.end());
    return;
  }
  std::vector<std::array<uint64_t, size_t{1} << kDigitBits>> counts(kDigits);
  for (const double t : times) {
    const auto bits = std::bit_cast<uint64_t>(t);
    for (int d = 0; d < kDigits; ++d) ++counts[d][(bits >> (d * kDigitBits)) & kDigitMask];
  }
  std::vector<double> other(times.size());
  std::span<double> from = times, to = other;
  for (int d = 0; d < kDigits; ++d) {
    auto& start = counts[d];
    // A digit every time shares moves nothing.
    if (std::find(start.begin(), start.end(), times.size()) != start.end()) continue;
    uint64_t sum = 0;
    for (uint64_t& s : start) {
      const uint64_t here = s;
      s = sum;
      sum += here;
    }
    for (const double t : from) to[start[(std::bit_cast<uint64_t>(t) >> (d * kDigitBits)) & kDigitMask]++] = t;
    std::swap(from, to);
  }
  if (from.data() != times.data()) std::copy(from.begin(), from.end(), times.begin());
}

}  // namespace velmora::stats
