// The fits of two Weibull failure modes on 8,000 values with everything the
// record asks: the mixture (every start, its EM steps and Newton's method)
// with the Fisher bounds of its five parameters, five lives and one
// reliability; the same for competing risks with unknown modes. The values
// are a seeded two-mode sample (30 % of scale 60 and shape 1.2, the rest of
// scale 400 and shape 4), every fifth unit suspended at its time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "stats/failure_mode_bounds.h"
#include "stats/two_weibull_fit.h"

namespace velmora::stats {
namespace {

std::vector<Observation> twoModeSample(int count) {
  std::vector<Observation> out;
  double s = 7;
  auto uniform = [&s] {
    s = std::fmod(s * 1103515245 + 12345, 2147483648.0);
    return (s + 0.5) / 2147483648.0;
  };
  for (int i = 1; i <= count; ++i) {
    const bool first = uniform() < 0.3;
    const double e = -std::log(1 - uniform());
    const double x = first ? 60 * std::pow(e, 1 / 1.2) : 400 * std::pow(e, 1 / 4.0);
    const double t = std::round(100 * x) / 100 + 0.01;
    out.push_back(i % 5 == 0 ? rightCensored(t) : exactFailure(t));
  }
  return out;
}

constexpr double kLives[] = {1, 5, 10, 50, 90};

void fitWithBounds(benchmark::State& state, TwoWeibullModel model) {
  const std::vector<Observation> data = twoModeSample(static_cast<int>(state.range(0)));
  const BoundSettings settings;
  for (auto _ : state) {
    const TwoWeibullLikelihood likelihood(model, data);
    const TwoWeibullFit fit = fitTwoWeibull(likelihood);
    std::vector<NamedEstimate> parameters = twoWeibullEstimates(fit, settings);
    const BoundedLifeModel life = twoWeibullLifeModel(fit);
    double sum = 0;
    for (double p : kLives) sum += boundedLife(life, settings, p).lower;
    sum += boundedReliability(life, settings, 300).lower;
    benchmark::DoNotOptimize(parameters);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_MixtureWithBounds(benchmark::State& state) { fitWithBounds(state, TwoWeibullModel::Mixture); }
void BM_CompetingRisksWithBounds(benchmark::State& state) {
  fitWithBounds(state, TwoWeibullModel::CompetingRisks);
}

BENCHMARK(BM_MixtureWithBounds)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompetingRisksWithBounds)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::stats
