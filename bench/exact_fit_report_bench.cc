// What `velmora analyze` adds to the exact fit at n = 8000: the report of
// each distribution (parameters with their bounds, five life questions, the
// information criteria and the adjusted Anderson-Darling statistic) against
// the fit alone, for Weibull and for the four of --dist=all. The values are
// the snapshot script's BIG8000.DAT generator (every fifth unit suspended),
// ranked as the batch command holds them: failures and suspended units each
// in ascending order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/exact_fit_report.h"
#include "stats/location_scale_fit.h"

namespace velmora {
namespace {

struct Ranked {
  std::vector<double> failures, suspensions;
};

Ranked generated(int count) {
  Ranked r;
  double s = 11;
  for (int i = 1; i <= count; ++i) {
    s = std::fmod(s * 1103515245 + 12345, 2147483648.0);
    const double u = (s + 0.5) / 2147483648.0;
    const double x = std::round(100 * (50 + 400 * std::pow(-std::log(1 - u), 1 / 2.3))) / 100;
    (i % 5 == 0 ? r.suspensions : r.failures).push_back(x);
  }
  std::sort(r.failures.begin(), r.failures.end());
  std::sort(r.suspensions.begin(), r.suspensions.end());
  return r;
}

MleQuestions fiveLives(stats::BoundMethod method) {
  MleQuestions q;
  q.method = method;
  q.lives = {1, 5, 10, 50, 90};
  return q;
}

constexpr FittedDistribution kFour[] = {FittedDistribution::Weibull, FittedDistribution::Normal,
                                        FittedDistribution::Lognormal, FittedDistribution::Exponential};

stats::LocationScaleModel modelOf(FittedDistribution d) { return exactFitModel(d, 0, std::nullopt); }

// The fit alone: the likelihood of the units and its maximum.
double fitAlone(FittedDistribution d, const Ranked& r) {
  std::vector<stats::Observation> data;
  for (double t : r.failures) data.push_back(stats::exactFailure(t));
  for (double t : r.suspensions) data.push_back(stats::rightCensored(t));
  const stats::LocationScaleLikelihood likelihood(modelOf(d), data);
  return stats::fitLocationScale(likelihood).mu;
}

void BM_AnalyzeWeibullFitAlone(benchmark::State& state) {
  const Ranked r = generated(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(fitAlone(FittedDistribution::Weibull, r));
}
BENCHMARK(BM_AnalyzeWeibullFitAlone)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_AnalyzeWeibullReport(benchmark::State& state) {
  const Ranked r = generated(static_cast<int>(state.range(0)));
  const stats::BoundMethod method =
      state.range(1) ? stats::BoundMethod::LikelihoodRatio : stats::BoundMethod::Fisher;
  const MleQuestions q = fiveLives(method);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        exactFitReport(r.failures, r.suspensions, FittedDistribution::Weibull, 0, q, 0.75, false));
}
BENCHMARK(BM_AnalyzeWeibullReport)->Args({8000, 0})->Args({8000, 1})->Unit(benchmark::kMillisecond);

void BM_AnalyzeAllFitsAlone(benchmark::State& state) {
  const Ranked r = generated(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (FittedDistribution d : kFour) benchmark::DoNotOptimize(fitAlone(d, r));
}
BENCHMARK(BM_AnalyzeAllFitsAlone)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_AnalyzeAllReports(benchmark::State& state) {
  const Ranked r = generated(static_cast<int>(state.range(0)));
  const stats::BoundMethod method =
      state.range(1) ? stats::BoundMethod::LikelihoodRatio : stats::BoundMethod::Fisher;
  const MleQuestions q = fiveLives(method);
  for (auto _ : state)
    for (FittedDistribution d : kFour)
      benchmark::DoNotOptimize(exactFitReport(r.failures, r.suspensions, d, 0, q, 0.75, false));
}
BENCHMARK(BM_AnalyzeAllReports)->Args({8000, 0})->Args({8000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
