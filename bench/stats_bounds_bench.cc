// The exact maximum-likelihood fit alone against the fit with everything a
// life report asks of it: Fisher (or likelihood-ratio) bounds of the
// parameters, five life questions and one reliability, the information
// criteria and the adjusted Anderson-Darling statistic; for Weibull alone
// and for the four distributions of --dist=all. n = 8000 is the snapshot
// script's BIG8000.DAT generator (every fifth unit suspended); beside it the
// record's exact fit alone (analysis/exact_fit_report) on the same values, and the fit of 1,000 rows of
// grouped interval data.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/exact_fit_report.h"
#include "stats/goodness_of_fit.h"
#include "stats/reported_parameters.h"

namespace velmora::stats {
namespace {

std::vector<Observation> generated(int count) {
  std::vector<Observation> out;
  double s = 11;
  for (int i = 1; i <= count; ++i) {
    s = std::fmod(s * 1103515245 + 12345, 2147483648.0);
    const double u = (s + 0.5) / 2147483648.0;
    const double x = std::round(100 * (50 + 400 * std::pow(-std::log(1 - u), 1 / 2.3))) / 100;
    out.push_back(i % 5 == 0 ? rightCensored(x) : exactFailure(x));
  }
  return out;
}

const LocationScaleModel kAll[] = {weibullModel(), lognormalModel(), normalModel(), exponentialModel()};
constexpr double kLives[] = {1, 5, 10, 50, 90};

// Everything one distribution's report needs; returns something to keep.
// The empirical steps of the Anderson-Darling statistic are the sample's,
// computed once for all the distributions.
double report(const LocationScaleModel& model, const std::vector<Observation>& data,
              const BenardSteps& steps, BoundMethod method) {
  const LocationScaleLikelihood likelihood(model, data);
  const LocationScaleFit fit = fitLocationScale(likelihood);
  const LikelihoodBounds bounds(likelihood, fit, {method, BoundSides::Two, 0.95});
  double keep = 0;
  for (const NamedEstimate& p : reportedParameters(bounds)) keep += p.value.lower + p.value.upper;
  for (double p : kLives) keep += lifeAnswer(bounds, p).lower;
  keep += reliabilityAnswer(bounds, 300).lower;
  keep += informationCriteria(fit.logLikelihood, fit.parameters, likelihood.units()).aicc;
  keep += andersonDarlingAdjusted(model, fit, steps);
  return keep;
}

void BM_WeibullFitAlone(benchmark::State& state) {
  const auto data = generated(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const LocationScaleLikelihood likelihood(weibullModel(), data);
    benchmark::DoNotOptimize(fitLocationScale(likelihood).mu);
  }
}
BENCHMARK(BM_WeibullFitAlone)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_WeibullFitFisherReport(benchmark::State& state) {
  const auto data = generated(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(report(weibullModel(), data, benardSteps(data), BoundMethod::Fisher));
}
BENCHMARK(BM_WeibullFitFisherReport)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_WeibullFitLikelihoodRatioReport(benchmark::State& state) {
  const auto data = generated(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(report(weibullModel(), data, benardSteps(data), BoundMethod::LikelihoodRatio));
}
BENCHMARK(BM_WeibullFitLikelihoodRatioReport)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_AllFitsAlone(benchmark::State& state) {
  const auto data = generated(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const LocationScaleModel& m : kAll) {
      const LocationScaleLikelihood likelihood(m, data);
      benchmark::DoNotOptimize(fitLocationScale(likelihood).mu);
    }
  }
}
BENCHMARK(BM_AllFitsAlone)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_AllFitsFisherReport(benchmark::State& state) {
  const auto data = generated(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const BenardSteps steps = benardSteps(data);
    for (const LocationScaleModel& m : kAll)
      benchmark::DoNotOptimize(report(m, data, steps, BoundMethod::Fisher));
  }
}
BENCHMARK(BM_AllFitsFisherReport)->Arg(8000)->Unit(benchmark::kMillisecond);

// The record's exact fit on the same values, for comparison.
void BM_AnalysisExactMleWeibull(benchmark::State& state) {
  const auto data = generated(static_cast<int>(state.range(0)));
  std::vector<double> failures, suspensions;
  for (const Observation& o : data) (o.upper == o.lower ? failures : suspensions).push_back(o.lower);
  for (auto _ : state)
    benchmark::DoNotOptimize(exactFitAlone(failures, suspensions, FittedDistribution::Weibull, 0).mu);
}
BENCHMARK(BM_AnalysisExactMleWeibull)->Arg(8000)->Unit(benchmark::kMillisecond);

// 1,000 rows of grouped inspection data: intervals of 10 between 0 and
// 10,000, counts from a Weibull of shape 1.5 and scale 3,000 on 10^6 units,
// the units still running at 10,000 in the last row.
void BM_GroupedIntervalFit(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<Observation> data;
  const double width = 10000.0 / rows;
  auto cdf = [](double t) { return -std::expm1(-std::pow(t / 3000, 1.5)); };
  for (int i = 0; i < rows; ++i) {
    const double count = std::round(1e6 * (cdf((i + 1) * width) - cdf(i * width)));
    if (count > 0)
      data.push_back(i == 0 ? leftCensored(width, count)
                            : intervalCensored(i * width, (i + 1) * width, count));
  }
  data.push_back(rightCensored(10000, std::round(1e6 * (1 - cdf(10000)))));
  for (auto _ : state) {
    const LocationScaleLikelihood likelihood(weibullModel(), data);
    benchmark::DoNotOptimize(fitLocationScale(likelihood).mu);
  }
}
BENCHMARK(BM_GroupedIntervalFit)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::stats
