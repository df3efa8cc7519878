// A sample of 10^6 units (a quarter suspended) through the whole record
// (Weibull, beyond the screens: the exact fit with its bounds and measures
// of fit), from its values in memory and from the bytes of its value,state
// CSV: the difference is the CSV reader's. Also the CSV read alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/sample_record.h"
#include "batch/file_analysis.h"
#include "input/csv_data.h"
#include "input/sample_reader.h"
#include "platform/file_system.h"

namespace velmora {
namespace {

// Weibull (shape 1.7, scale 1000) in six digits, every fourth suspended.
std::string largeCsv(int n) {
  std::mt19937_64 random(33);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::string text = "value,state\n";
  for (int i = 0; i < n; ++i) {
    char row[48];
    const double t = 1000 * std::pow(-std::log(1 - uniform(random)), 1 / 1.7);
    std::snprintf(row, sizeof row, "%.6g,%s\n", t, i % 4 == 3 ? "S" : "F");
    text += row;
  }
  return text;
}

const std::string& csvText() {
  static const std::string text = largeCsv(1000000);
  return text;
}

void BM_LargeSampleCsvRead(benchmark::State& state) {
  for (auto _ : state) {
    MemoryInputFile file(csvText());
    benchmark::DoNotOptimize(readCsvValues(file, "large.csv", kMaxExactUnits));
  }
}

void BM_LargeSampleInMemory(benchmark::State& state) {
  MemoryInputFile file(csvText());
  const CsvValues read = readCsvValues(file, "large.csv", kMaxExactUnits);
  const AnalysisRequest request;
  for (auto _ : state) {
    std::optional<Sample> sample =
        rankedValueSample(read.values, read.written, "large.csv", readingOptions(request));
    benchmark::DoNotOptimize(analyzeSample("large.csv", std::move(sample), Status(), request));
  }
}

void BM_LargeSampleFromCsv(benchmark::State& state) {
  const AnalysisRequest request;
  for (auto _ : state) {
    benchmark::DoNotOptimize(analyzeInput(
        "large.csv", [](std::string&) { return std::make_unique<MemoryInputFile>(csvText()); }, request));
  }
}

BENCHMARK(BM_LargeSampleCsvRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeSampleInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeSampleFromCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
