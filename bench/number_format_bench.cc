// Timings of the number texts, per number, on the values a plot of n
// observations writes: lifetimes, their logarithms, plotting positions and
// their Weibull ordinates, and plotter page coordinates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "input/sample_reader.h"
#include "platform/file_system.h"
#include "platform/number_format.h"

namespace velmora {
namespace {

// n lifetimes with two decimals, as a data file gives them.
std::vector<float> lifetimes(int n) {
  std::mt19937 random(static_cast<uint32_t>(n));
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<float> values(static_cast<size_t>(n));
  for (float& v : values) {
    const double x = 50.0 + 400.0 * std::pow(-std::log(1.0 - u(random)), 1.0 / 2.3);
    v = static_cast<float>(std::round(x * 100.0) / 100.0);
  }
  return values;
}

// The coordinates of a probability plot and a CDF plot of n values: ln t,
// ln(-ln(1 - F)), t and F with median ranks F.
std::vector<float> plotCoordinates(int n) {
  std::vector<float> values;
  values.reserve(static_cast<size_t>(4 * n));
  const std::vector<float> t = lifetimes(n);
  for (int i = 0; i < n; ++i) {
    const float F = (static_cast<float>(i + 1) - 0.3f) / (static_cast<float>(n) + 0.4f);
    values.push_back(std::log(t[static_cast<size_t>(i)]));
    values.push_back(static_cast<float>(std::log(-std::log(1.0L - F))));
    values.push_back(t[static_cast<size_t>(i)]);
    values.push_back(F);
  }
  return values;
}

// Plotter page units: thousandths of a step, as the plotter driver rounds them.
std::vector<float> pageCoordinates(int n) {
  std::vector<float> values;
  const std::vector<float> xy = plotCoordinates(n);
  values.reserve(xy.size());
  for (float v : xy) {
    const double page = 460.0 + (static_cast<double>(v) + 10.0) * 453.7;
    values.push_back(static_cast<float>(std::floor(page * 1000 + 0.5)) / 1000.0f);
  }
  return values;
}

void perNumber(benchmark::State& state, size_t count) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
  state.counters["per_number"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GeneralNumber(benchmark::State& state) {
  const std::vector<float> values = plotCoordinates(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (float v : values) {
      std::string text = generalNumber(v);
      benchmark::DoNotOptimize(text.data());
    }
  }
  perNumber(state, values.size());
}
BENCHMARK(BM_GeneralNumber)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_PlotterNumber(benchmark::State& state) {
  const std::vector<float> values = pageCoordinates(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (float v : values) {
      std::string text = plotterNumber(v);
      benchmark::DoNotOptimize(text.data());
    }
  }
  perNumber(state, values.size());
}
BENCHMARK(BM_PlotterNumber)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A fixed field and an exponent field, as the legends and tables use them.
void BM_PictureNumber(benchmark::State& state) {
  const std::vector<float> values = plotCoordinates(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (size_t i = 0; i < values.size(); ++i) {
      std::string text = pictureNumber(i % 2 == 0 ? "##.##" : "#.####^^^^", values[i]);
      benchmark::DoNotOptimize(text.data());
    }
  }
  perNumber(state, values.size());
}
BENCHMARK(BM_PictureNumber)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A data file of n lifetimes read into a value list: the items, and each
// item's number read once, e.g. BM_ReadValueList/8000.
void BM_ReadValueList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MemoryFileSystem files;
  std::string text;
  for (float v : lifetimes(n)) text += generalNumber(v) + "\r\n";
  files.writeFile("LIFE.DAT", text, 0);
  for (auto _ : state) {
    const std::unique_ptr<InputFile> file = files.openForReading("LIFE.DAT", 0);
    benchmark::DoNotOptimize(readValueList(*file, "LIFE.DAT", ReadLimit{}));
  }
  perNumber(state, static_cast<size_t>(n));
}
BENCHMARK(BM_ReadValueList)->Arg(100)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
