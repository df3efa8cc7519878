// Timings of the plots' work outside the fits, at n observations (every
// fifth unit suspended, as in the large samples of the output snapshots):
// the confidence bands, the plot-file records of both plots, and the PNG of
// a graph screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analysis/sample_checks.h"
#include "model/program_state.h"
#include "platform/file_system.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"
#include "plot/plot_file.h"
#include "plot/probability_plot.h"

namespace velmora {
namespace {

// A Weibull fit like that of the generated samples: shape 2.3, location 50.
FitResults weibullFit() {
  FitResults fit;
  fit.shape = 2.3f;
  fit.scale = 450.0f;
  fit.xo = 50.0f;
  return fit;
}

// The failures of n units in ascending order with their plotting fractions.
struct Failures {
  std::vector<float> values;
  std::vector<float> fractions;
};

Failures failures(int n) {
  std::mt19937 random(static_cast<uint32_t>(n));
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Failures f;
  for (int i = 1; i <= n; ++i) {
    const double x = 50.0 + 400.0 * std::pow(-std::log(1.0 - u(random)), 1.0 / 2.3);
    if (i % 5 != 0) f.values.push_back(static_cast<float>(std::round(x * 100.0) / 100.0));
  }
  std::sort(f.values.begin(), f.values.end());
  const auto m = static_cast<float>(f.values.size());
  for (size_t j = 1; j <= f.values.size(); ++j) {
    f.fractions.push_back((static_cast<float>(j) - 0.3f) / (m + 0.4f));
  }
  return f;
}

void BM_ConfidenceBands(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PlotPaper paper{Distribution::Weibull, weibullFit()};
  BandArrays bands;
  std::vector<float> abscissae;
  for (auto _ : state) {
    computeConfidenceBands(n, static_cast<float>(n), 90, paper, bands, abscissae);
    benchmark::DoNotOptimize(bands.lowerBand.data());
  }
}
BENCHMARK(BM_ConfidenceBands)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Both plots' files as the plots write them: the probability plot's points,
// fitted line and two bands; the CDF plot's step curve of twice the points
// and its fitted curve; each closed into a directory in memory.
void BM_PlotFileRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Failures f = failures(n);
  const PlotPaper paper{Distribution::Weibull, weibullFit()};
  BandArrays bands;
  std::vector<float> bandAbscissae;
  computeConfidenceBands(n, static_cast<float>(n), 90, paper, bands, bandAbscissae);
  std::vector<float> x, y;
  for (size_t j = 0; j < f.values.size(); ++j) {
    x.push_back(std::log(f.values[j]));
    y.push_back(paper.ordinate(f.fractions[j]));
  }
  const AxisBox probabilityBox{2.0f, 8.0f, 1.0f, -10.0f, 3.0f, 1.0f};
  const AxisBox cdfBox{0.0f, 2000.0f, 200.0f, 0.0f, 1.0f, 0.2f};
  MemoryFileSystem files;
  for (auto _ : state) {
    PlotFile probability("PROB.PLT");
    probability.header(probabilityBox);
    for (const char* text : {"BIG Data with 10%,90%CR", "shape = 2.30  scale(=x@6@3) =%450.00  ",
                             "ln (x - xo)", "Weibull Scale"}) {
      probability.line(text);
    }
    probability.control(kDataSymbol);
    for (size_t j = 0; j < x.size(); ++j) probability.point(x[j], y[j]);
    probability.control(kCommandLine);
    probability.line("SP2;");
    probability.control(kSolidLine);
    probability.point(x.front(), y.front());
    probability.point(x.back(), y.back());
    for (const auto* band : {&bands.lowerBand, &bands.upperBand}) {
      probability.control(kDashedLine);
      for (int k = 0; k < bands.bandCount; ++k) {
        probability.point(bandAbscissae[static_cast<size_t>(k)], paper.ordinate((*band)[k]));
      }
    }
    probability.close(files);

    PlotFile cdf("CDF.PLT");
    cdf.header(cdfBox);
    for (const char* text : {"BIG Data", "shape = 2.30  scale(=x@6@3) =%450.00   ", "x", "Weibull CDF"}) {
      cdf.line(text);
    }
    cdf.control(kSolidLine);
    const size_t m = f.values.size();
    for (size_t k = 1; k <= 2 * m; ++k) {
      cdf.point(f.values[(k - 1) / 2], k >= 2 ? f.fractions[k / 2 - 1] : 0.0f);
    }
    cdf.control(kCommandLine);
    cdf.line("SP2;");
    cdf.control(kSolidLine);
    for (int k = 1; k < 100; ++k) {
      const float F = static_cast<float>(k) / 100.0f;
      cdf.point(paper.quantile(F), F);
    }
    cdf.close(files);
    benchmark::DoNotOptimize(files.files.size());
  }
  state.counters["records"] = static_cast<double>(3 * f.values.size() + 2 * bands.bandCount + 101);
}
BENCHMARK(BM_PlotFileRecords)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A probability plot's graph screen in the colour mode: frame, grid, a
// circle per failure, the fitted line; then its PNG as the screen log and
// the printer write it.
void BM_GraphScreenPng(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Failures f = failures(n);
  GraphicsAdapter graphics;
  graphics.setMode(9);
  graphics.setColours(15, 1);
  const int left = 80, right = 620, top = 20, bottom = 320;
  graphics.line(left, top, right, top, 10);
  graphics.line(right, top, right, bottom, 10);
  graphics.line(right, bottom, left, bottom, 10);
  graphics.line(left, bottom, left, top, 10);
  for (int k = 1; k < 10; ++k) {
    const int gx = left + k * (right - left) / 10, gy = top + k * (bottom - top) / 10;
    graphics.line(gx, top, gx, bottom, 10);
    graphics.line(left, gy, right, gy, 10);
  }
  for (size_t j = 0; j < f.values.size(); ++j) {
    const double u = (std::log(f.values[j]) - 3.9) / (7.6 - 3.9);
    const double v = (std::log(-std::log(1.0 - f.fractions[j])) + 9.0) / 11.0;
    graphics.circle(left + static_cast<int>(u * (right - left)),
                    bottom - static_cast<int>(v * (bottom - top)), 2, 12);
  }
  graphics.line(left, bottom, right, top, 14);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(n) + ".png")).string();
  for (auto _ : state) {
    if (!writePng(path, graphics)) state.SkipWithError("PNG not written");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_GraphScreenPng)->Arg(100)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The point circles of a probability plot in each graph mode: one circle of
// radius 4 per failure inside the mode-9 frame, as the screen plotter draws
// them; the screen cleared outside the timing.
void BM_PointCircles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Failures f = failures(n);
  const int left = 80, right = 600, top = 10, bottom = 317;
  std::vector<std::pair<int, int>> centres;
  for (size_t j = 0; j < f.values.size(); ++j) {
    const double u = (std::log(f.values[j]) - 3.9) / (7.6 - 3.9);
    const double v = (std::log(-std::log(1.0 - f.fractions[j])) + 9.0) / 11.0;
    centres.emplace_back(left + static_cast<int>(u * (right - left)),
                         bottom - static_cast<int>(v * (bottom - top)));
  }
  GraphicsAdapter graphics;
  graphics.setMode(9);
  graphics.setColours(15, 1);
  for (auto _ : state) {
    state.PauseTiming();
    graphics.clear();
    state.ResumeTiming();
    for (const auto& [x, y] : centres) graphics.circle(x, y, 4, 12);
    benchmark::DoNotOptimize(graphics.version());
  }
  state.counters["circles"] = static_cast<double>(centres.size());
}
BENCHMARK(BM_PointCircles)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
