// The percentile bound's ranks cached for a run: what each key's own search
// gives, whichever thread asks first, for sizes with ranks, without one
// (the fractional rank of small samples) and where rank n + 1 is missing.
#include "analysis/percentile_rank_cache.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velmora {
namespace {

void expectSame(const PercentileRanks& got, const PercentileRanks& want) {
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.Pa, want.Pa);
  EXPECT_EQ(got.Pb, want.Pb);
  EXPECT_EQ(got.Q, want.Q);
  EXPECT_EQ(got.fractional, want.fractional);
}

TEST(PercentileRankCache, EveryKeyGetsItsOwnSearchFromAnyThread) {
  struct Key {
    int16_t n, percentile, confidence;
  };
  std::vector<Key> keys;
  for (int16_t n : {1, 2, 3, 5, 10, 22, 35, 36, 100, 1000, 8000})
    for (int16_t p : {1, 5, 50, 99})
      for (int16_t c : {50, 75, 99}) keys.push_back({n, p, c});
  std::vector<PercentileRanks> searched;
  for (const Key& k : keys) searched.push_back(percentileRanks(k.n, k.percentile, k.confidence));

  const PercentileRankCache cache;
  std::vector<std::vector<PercentileRanks>> got(6);
  {
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < got.size(); ++t) {
      threads.emplace_back([&, t] {
        // Each thread in an order of its own, every key twice.
        for (int round = 0; round < 2; ++round)
          for (size_t i = 0; i < keys.size(); ++i) {
            const Key& k = keys[(i * (t + 1) + t) % keys.size()];
            got[t].push_back(cache.ranks(k.n, k.percentile, k.confidence));
          }
      });
    }
  }
  for (size_t t = 0; t < got.size(); ++t)
    for (size_t j = 0; j < got[t].size(); ++j) {
      const size_t i = (j % keys.size() * (t + 1) + t) % keys.size();
      expectSame(got[t][j], searched[i]);
    }
  // The table holds each kind of answer.
  bool ranked = false, fractional = false, rankless = false;
  for (const PercentileRanks& r : searched) {
    ranked = ranked || r.r > 0;
    fractional = fractional || r.fractional;
    rankless = rankless || (r.r == 0 && !r.fractional);
  }
  EXPECT_TRUE(ranked && fractional && rankless);
}

}  // namespace
}  // namespace velmora
