// Inspection data end to end, without the process: 1,000 rows of grouped
// intervals as CSV text (intervals of 10 between 0 and 10,000, counts from a
// Weibull of shape 1.5 and scale 3,000 on 10^6 units, the units still
// running at 10,000 in the last row) read by the start,end,count reader,
// Turnbull's estimate, and the Weibull fit with its Fisher report (one life,
// one reliability), beside the parts alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/exact_fit_report.h"
#include "input/interval_csv.h"
#include "stats/turnbull.h"

namespace velmora {
namespace {

std::string groupedCsv(int rows) {
  std::string text = "start,end,count\n";
  const double width = 10000.0 / rows;
  auto cdf = [](double t) { return -std::expm1(-std::pow(t / 3000, 1.5)); };
  for (int i = 0; i < rows; ++i) {
    const long count = std::lround(1e6 * (cdf((i + 1) * width) - cdf(i * width)));
    if (count > 0)
      text += std::to_string(i * width) + "," + std::to_string((i + 1) * width) + "," +
              std::to_string(count) + "\n";
  }
  text += "10000,," + std::to_string(std::lround(1e6 * (1 - cdf(10000)))) + "\n";
  return text;
}

std::vector<stats::Observation> observations(const IntervalSample& sample) {
  std::vector<stats::Observation> out;
  for (const IntervalRow& r : sample.rows) out.push_back(r.observation);
  return out;
}

void BM_IntervalCsvRead(benchmark::State& state) {
  const std::string text = groupedCsv(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(readIntervalCsv(text, "grouped.csv").rows.size());
}
BENCHMARK(BM_IntervalCsvRead)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TurnbullGrouped(benchmark::State& state) {
  const auto data = observations(readIntervalCsv(groupedCsv(static_cast<int>(state.range(0))), "g.csv"));
  for (auto _ : state) benchmark::DoNotOptimize(stats::turnbullEstimate(data).passes);
}
BENCHMARK(BM_TurnbullGrouped)->Arg(1000)->Unit(benchmark::kMillisecond);

// 1,000 units each inspected on a schedule of its own (gaps uniform in
// 50..600, a Weibull of shape 1.5 and scale 3,000), so that the intervals
// overlap: the EM's slow case.
void BM_TurnbullOverlapping(benchmark::State& state) {
  std::vector<stats::Observation> data;
  double s = 7;
  auto uniform = [&] {
    s = std::fmod(s * 1103515245 + 12345, 2147483648.0);
    return (s + 0.5) / 2147483648.0;
  };
  for (int i = 0; i < state.range(0); ++i) {
    const double t = 3000 * std::pow(-std::log(1 - uniform()), 1 / 1.5);
    double lower = 0, upper = 50 + 550 * uniform();
    // Each pass moves one inspection on; at most 9000 / 50 of them.
    while (upper < t && upper < 9000) {
      lower = upper;
      upper += 50 + 550 * uniform();
    }
    data.push_back(upper >= 9000 && t > upper ? stats::rightCensored(upper)
                   : lower == 0               ? stats::leftCensored(upper)
                                              : stats::intervalCensored(lower, upper));
  }
  for (auto _ : state) benchmark::DoNotOptimize(stats::turnbullEstimate(data).passes);
}
BENCHMARK(BM_TurnbullOverlapping)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_IntervalFitWithReport(benchmark::State& state) {
  const std::string text = groupedCsv(static_cast<int>(state.range(0)));
  MleQuestions questions;
  questions.lives = {10};
  questions.times = {1000};
  for (auto _ : state) {
    const auto data = observations(readIntervalCsv(text, "grouped.csv"));
    const stats::LocationScaleLikelihood likelihood(stats::weibullModel(), data);
    const stats::LocationScaleFit fit = stats::fitLocationScale(likelihood);
    const stats::LikelihoodBounds bounds(likelihood, fit, {});
    const MleReport report = mleReport(bounds, questions, 2, likelihood.units(), stats::benardSteps(data));
    benchmark::DoNotOptimize(report.parameters.front().value.lower);
    benchmark::DoNotOptimize(stats::turnbullEstimate(data).passes);
  }
}
BENCHMARK(BM_IntervalFitWithReport)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
