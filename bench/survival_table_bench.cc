// The Kaplan-Meier table of 10^6 units (BM_KaplanMeier/1000000; the goal is
// under 100 ms): Weibull-like lifetimes in two decimals, so that many times
// are tied, every fifth unit suspended; the log-log bounds at 95 %. Also the
// log-rank test of the same units in two groups.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "stats/log_rank.h"
#include "stats/survival_table.h"

namespace velmora::stats {
namespace {

std::vector<Observation> lifetimes(int count) {
  std::vector<Observation> out;
  out.reserve(count);
  double s = 12345;
  for (int i = 1; i <= count; ++i) {
    s = std::fmod(s * 1103515245 + 12345, 2147483648.0);
    const double u = (s + 0.5) / 2147483648.0;
    const double x = std::round(100 * (50 + 400 * std::pow(-std::log(1 - u), 1 / 2.3))) / 100;
    out.push_back(i % 5 == 0 ? rightCensored(x) : exactFailure(x));
  }
  return out;
}

void BM_KaplanMeier(benchmark::State& state) {
  const std::vector<Observation> units = lifetimes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SurvivalTable table = survivalTable(units, SurvivalMethod::KaplanMeier, SurvivalBounds::LogLog, 0.95);
    benchmark::DoNotOptimize(table.rows.data());
  }
}
BENCHMARK(BM_KaplanMeier)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LogRank(benchmark::State& state) {
  const std::vector<Observation> units = lifetimes(static_cast<int>(state.range(0)));
  const std::vector<std::vector<Observation>> groups = {{units.begin(), units.begin() + units.size() / 2},
                                                        {units.begin() + units.size() / 2, units.end()}};
  for (auto _ : state) benchmark::DoNotOptimize(logRankTest(groups).statistic);
}
BENCHMARK(BM_LogRank)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::stats
