// Timings of the analysis phases on their own and of a whole analysis, for
// each distribution, on Weibull-like lifetimes with every fifth unit
// suspended: a small sample, 1000 values and the 8000 of the direct load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/location_search.h"
#include "model/program_state.h"
#include "ranking/ranking.h"

namespace velmora {
namespace {

Sample rankedSample(int size) {
  std::mt19937 random(static_cast<unsigned>(size));
  std::weibull_distribution<float> life(2.3f, 400.0f);
  Sample sample;
  for (int i = 1; i <= size; ++i) {
    const float x = 50.0f + life(random);
    sample.dataValues.push_back(i % 5 == 0 ? -x : x);
  }
  sample.sampleSize = static_cast<float>(size);
  rankSample(sample, 0, 1);
  return sample;
}

AnalysisOptions optionsFor(int16_t distCode) {
  AnalysisOptions options;
  options.distCode = distCode;
  return options;
}

// The fits at the suggested location, as "--xo=search" would take it.
float suggestedLocation(const Sample& sample, int16_t distCode) {
  return distCode == kNormalCode ? 0.0f : searchLocation(sample, distCode).suggestion;
}

void BM_LocationSearch(benchmark::State& state) {
  const auto distCode = static_cast<int16_t>(state.range(0));
  const Sample sample = rankedSample(static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(searchLocation(sample, distCode));
}

void BM_GraphFit(benchmark::State& state) {
  const auto distCode = static_cast<int16_t>(state.range(0));
  const Sample sample = rankedSample(static_cast<int>(state.range(1)));
  const float xo = suggestedLocation(sample, distCode);
  for (auto _ : state) benchmark::DoNotOptimize(fitGraph(sample, distCode, xo));
}

void BM_MaxLikelihood(benchmark::State& state) {
  const auto distCode = static_cast<int16_t>(state.range(0));
  const Sample sample = rankedSample(static_cast<int>(state.range(1)));
  const GraphFit graph = *fitGraph(sample, distCode, suggestedLocation(sample, distCode)).fit;
  for (auto _ : state) benchmark::DoNotOptimize(fitMaxLikelihood(sample, distCode, graph));
}

void BM_PercentileBound(benchmark::State& state) {
  const auto distCode = static_cast<int16_t>(state.range(0));
  const Sample sample = rankedSample(static_cast<int>(state.range(1)));
  const AnalysisOptions options = optionsFor(distCode);
  const AnalysisResult result = analyseSample(sample, options, suggestedLocation(sample, distCode));
  for (auto _ : state) {
    benchmark::DoNotOptimize(estimatePercentile(sample, options, distCode, result.finalFit()));
  }
}

void BM_WholeAnalysis(benchmark::State& state) {
  const auto distCode = static_cast<int16_t>(state.range(0));
  const Sample sample = rankedSample(static_cast<int>(state.range(1)));
  const AnalysisOptions options = optionsFor(distCode);
  for (auto _ : state) {
    AnalysisResult result = startAnalysis(sample, options);
    fitAtLocation(result, sample, options,
                  result.asksLocation() ? result.location->suggestion : 0.0f);
    benchmark::DoNotOptimize(result);
  }
}

// Distribution codes 1 Normal, 2 Lognormal, 3 Weibull; sample sizes.
void Cases(benchmark::internal::Benchmark* b) {
  for (int distCode : {1, 2, 3}) {
    for (int size : {20, 1000, 8000}) b->Args({distCode, size});
  }
  b->Unit(benchmark::kMicrosecond);
}

void LocationCases(benchmark::internal::Benchmark* b) {
  for (int distCode : {2, 3}) {
    for (int size : {20, 1000, 8000}) b->Args({distCode, size});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_LocationSearch)->Apply(LocationCases);
BENCHMARK(BM_GraphFit)->Apply(Cases);
BENCHMARK(BM_MaxLikelihood)->Apply(Cases);
BENCHMARK(BM_PercentileBound)->Apply(Cases);
BENCHMARK(BM_WholeAnalysis)->Apply(Cases);

}  // namespace
}  // namespace velmora
