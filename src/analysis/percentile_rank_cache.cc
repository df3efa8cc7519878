#include "analysis/percentile_rank_cache.h"

namespace velmora {

PercentileRanks PercentileRankCache::ranks(int16_t n, int16_t percentile, int16_t confidencePct) const {
  const uint64_t key = static_cast<uint64_t>(static_cast<uint16_t>(n)) << 32 |
                       static_cast<uint64_t>(static_cast<uint16_t>(percentile)) << 16 |
                       static_cast<uint16_t>(confidencePct);
  {
    std::lock_guard lock(mutex_);
    if (const auto it = found_.find(key); it != found_.end()) return it->second;
  }
  // Searched outside the lock: two threads may both search a new size; the
  // answers are the same.
  const PercentileRanks searched = percentileRanks(n, percentile, confidencePct);
  std::lock_guard lock(mutex_);
  found_.emplace(key, searched);
  return searched;
}

}  // namespace velmora
