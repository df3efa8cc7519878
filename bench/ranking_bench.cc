// Timings of the rank routines at the sample sizes of the program: a small
// sample, the 8000 values of the direct load, and 8000 plus 9999 units not in
// the file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "model/program_state.h"
#include "ranking/ranking.h"
#include "ranking/sort_values.h"
#include "stats/binomial_ranks.h"

namespace velmora {
namespace {

// The 5th percentile at 75 % and the median at 90 %: the second puts the
// rank near n / 2, where the sums are longest.
void BM_RankSearch(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(0));
  const float P = static_cast<float>(state.range(1)) / 100.0f;
  const float C = static_cast<float>(state.range(2)) / 100.0f;
  for (auto _ : state) {
    int16_t r = 0;
    float Pa = P, Pb = P;
    rankSearch(r, n, C, Pa, Pb, RANK_TOLERANCE);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(Pa);
    benchmark::DoNotOptimize(Pb);
  }
}
BENCHMARK(BM_RankSearch)
    ->Args({100, 5, 75})
    ->Args({100, 50, 90})
    ->Args({8000, 5, 75})
    ->Args({8000, 50, 90})
    ->Args({17999, 5, 75})
    ->Args({17999, 50, 90})
    ->Args({17999, 99, 95})
    ->Unit(benchmark::kMillisecond);

// The band ranks of the probability plot: step N / 20 + 1, tail 5 %.
void BM_RankTable(benchmark::State& state) {
  const auto n = static_cast<int16_t>(state.range(0));
  const auto step = static_cast<int16_t>(n / 20 + 1);
  std::vector<float> table;
  for (auto _ : state) {
    rankTable(step, n, 0.05f, table, RANK_TOLERANCE);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_RankTable)->Arg(100)->Arg(8000)->Arg(17999)->Unit(benchmark::kMillisecond);

// Ranking of 17999 values in random order, one in five suspended.
void BM_RankSample(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  std::mt19937 random(17999);
  std::uniform_real_distribution<float> value(1.0f, 10000.0f);
  std::bernoulli_distribution suspended(0.2);
  std::vector<float> data(size);
  for (float& v : data) v = suspended(random) ? -value(random) : value(random);
  ProgramState program;
  program.sample.sampleSize = static_cast<float>(size);
  program.sample.pointValues.resize(size);
  program.sample.pointRanks.resize(size);
  for (auto _ : state) {
    state.PauseTiming();
    program.sample.dataValues = data;
    state.ResumeTiming();
    rankSample(program.sample, 0, 1);
    benchmark::DoNotOptimize(program.sample.pointRanks.data());
  }
}
BENCHMARK(BM_RankSample)->Arg(17999)->Unit(benchmark::kMillisecond);

// The sort alone, on values like those of the large samples: two decimals
// between 50 and 1000, one in five suspended (negative). The unsorted copy
// is put back outside the timing.
void BM_SortValues(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  std::mt19937 random(static_cast<uint32_t>(size));
  std::uniform_int_distribution<int> hundredths(5000, 100000);
  std::bernoulli_distribution suspended(0.2);
  std::vector<float> data(static_cast<size_t>(size));
  for (float& v : data)
    v = static_cast<float>(hundredths(random)) / 100.0f * (suspended(random) ? -1.0f : 1.0f);
  std::vector<float> values;
  for (auto _ : state) {
    state.PauseTiming();
    values = data;
    state.ResumeTiming();
    sortValues(values, size);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_SortValues)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
