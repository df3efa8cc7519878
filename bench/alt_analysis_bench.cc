// The nine-model table of an accelerated life test of 1,000 units: Weibull
// lives of shape 2 with a power-law scale 10^6 S^-2 at four stresses (250
// units each at 40, 60, 80 and 100), the test stopped at 500 hours; every
// distribution and life-stress model with the answers at a use stress of 30
// (B10, R(100)) and the common-shape test. Beside it the same with 1,000
// stresses, one unit each, where every unit is a level of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/alt_analysis.h"

namespace velmora {
namespace {

std::vector<StressedObservation> units(bool distinctStresses) {
  std::mt19937_64 random(37);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<StressedObservation> out;
  const double levels[] = {40, 60, 80, 100};
  for (int i = 0; i < 1000; ++i) {
    const double stress = distinctStresses ? 40 + 60.0 * i / 999 : levels[i % 4];
    const double scale = 1e6 * std::pow(stress, -2.0);
    const double t = scale * std::pow(-std::log(1 - uniform(random)), 0.5);
    out.push_back({t < 500 ? stats::exactFailure(t) : stats::rightCensored(500), stress});
  }
  return out;
}

AltRequest request() {
  AltRequest r;
  r.useStress = 30;
  r.lives = {10};
  r.times = {100};
  return r;
}

void BM_AltNineModels(benchmark::State& state) {
  const std::vector<StressedObservation> sample = units(state.range(0) != 0);
  const AltRequest asked = request();
  for (auto _ : state) {
    AltRecord record = analyzeAlt(sample, asked);
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_AltNineModels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
