// Timings of each analysis phase and of a whole analysis, per distribution,
// at n = 100, 1000 and 8000, e.g. BM_WeibullMaxLikelihood/8000 and
// BM_WeibullAnalysis/8000. The samples are those of scripts/output-snapshot.sh
// (Weibull-like lifetimes written with two decimals, every fifth unit
// suspended): n = 8000 is its BIG8000.DAT, the file bench/survreg_bench.R fits,
// n = 1000 its BIG1000.DAT. The fits run at xo = 0, 90 % confidence on x.10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/location_search.h"
#include "analysis/sample_checks.h"
#include "model/program_state.h"
#include "platform/number_format.h"
#include "ranking/ranking.h"

namespace velmora {
namespace {

// The snapshot script's generator (an awk program: every step in doubles),
// each value read back from its two-decimal text as a file load reads it.
std::vector<float> generatedValues(int count, double seed) {
  std::vector<float> values;
  double s = seed;
  for (int i = 1; i <= count; ++i) {
    s = std::fmod(s * 1103515245 + 12345, 2147483648.0);
    const double u = (s + 0.5) / 2147483648.0;
    double x = 50 + 400 * std::pow(-std::log(1 - u), 1 / 2.3);
    if (i % 5 == 0) x = -x;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", x);
    values.push_back(numericValue(text));
  }
  return values;
}

double seedFor(int count) {
  switch (count) {
    case 1000: return 7;
    case 8000: return 11;
    default: return 3;
  }
}

Sample rankedSample(int count) {
  Sample sample;
  sample.dataValues = generatedValues(count, seedFor(count));
  sample.sampleSize = static_cast<float>(count);
  sample.pointValues.assign(count, 0);
  sample.pointRanks.assign(count, 0);
  sample.plotX.assign(std::max(count, 100), 0);
  sample.plotY = sample.plotX;
  rankSample(sample, 0, 1);
  return sample;
}

AnalysisOptions optionsFor(Distribution distribution) {
  AnalysisOptions options;
  options.distribution = distribution;
  options.confidencePct = 90;
  options.percentile = 10;
  options.percentileLabel = " x.10";
  return options;
}

void locationSearch(benchmark::State& state, Distribution distribution) {
  const Sample sample = rankedSample(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(searchLocation(sample, distribution));
}

void graphFit(benchmark::State& state, Distribution distribution) {
  const Sample sample = rankedSample(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(fitGraph(sample, distribution, 0));
}

void maxLikelihood(benchmark::State& state, Distribution distribution) {
  const Sample sample = rankedSample(static_cast<int>(state.range(0)));
  const GraphFit graph = *fitGraph(sample, distribution, 0).fit;
  for (auto _ : state) benchmark::DoNotOptimize(fitMaxLikelihood(sample, distribution, graph));
}

void percentileBound(benchmark::State& state, Distribution distribution) {
  const Sample sample = rankedSample(static_cast<int>(state.range(0)));
  const AnalysisOptions options = optionsFor(distribution);
  const AnalysisResult result = analyseSample(sample, options, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(estimatePercentile(sample, options, distribution, result.finalFit()));
  }
}

// The plot points from the ordinates the analysis took, as before the plots.
void plotPoints(benchmark::State& state, Distribution distribution) {
  Sample sample = rankedSample(static_cast<int>(state.range(0)));
  const AnalysisResult result = analyseSample(sample, optionsFor(distribution), 0);
  for (auto _ : state) {
    fillPlotPoints(sample, *result.ordinates, result.xo);
    benchmark::DoNotOptimize(sample.plotY.data());
  }
}

// Checks, location search, GRAPH, MAXLLHD and the bound, as "--xo=0" runs them.
void wholeAnalysis(benchmark::State& state, Distribution distribution) {
  const Sample sample = rankedSample(static_cast<int>(state.range(0)));
  const AnalysisOptions options = optionsFor(distribution);
  for (auto _ : state) {
    AnalysisResult result = startAnalysis(sample, options);
    fitAtLocation(result, sample, options, 0);
    benchmark::DoNotOptimize(result);
  }
}

const bool registered = [] {
  struct Phase {
    const char* name;
    void (*run)(benchmark::State&, Distribution);
  };
  const Phase phases[] = {{"LocationSearch", locationSearch}, {"Graph", graphFit},
                          {"MaxLikelihood", maxLikelihood},   {"PercentileBound", percentileBound},
                          {"PlotPoints", plotPoints},         {"Analysis", wholeAnalysis}};
  for (Distribution d : kAllDistributions) {
    for (const Phase& p : phases) {
      // Normal has no location to search.
      if (d == Distribution::Normal && p.run == locationSearch) continue;
      const std::string name = std::string("BM_") + std::string(distributionName(d)) + p.name;
      benchmark::RegisterBenchmark(name.c_str(), p.run, d)
          ->Arg(100)
          ->Arg(1000)
          ->Arg(8000)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace velmora
