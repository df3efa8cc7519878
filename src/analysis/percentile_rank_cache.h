// The percentile bound's ranks for the samples of one run: they depend on
// the sample's size and the options alone, and a batch of many files of one
// size would search them again for every file. The cache keeps each search
// the first sample of its size makes; the samples' threads share it.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "stats/percentile_bound.h"

namespace velmora {

class PercentileRankCache {
 public:
  // percentileRanks(n, percentile, confidencePct), searched once per key.
  PercentileRanks ranks(int16_t n, int16_t percentile, int16_t confidencePct) const;

 private:
  mutable std::mutex mutex_;
  mutable std::unordered_map<uint64_t, PercentileRanks> found_;
};

}  // namespace velmora
