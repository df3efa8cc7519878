// `velmora analyze` of a value,state CSV beyond the screens' 8000 values:
// the record holds the exact fit alone, with null screen fits and a note
// saying why; 8000 values still take the screens. Expected values: R's
// survreg (tests/batch/large_sample_reference.R, which builds the same
// sample).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch/batch_run.h"

namespace velmora {
namespace {

using batch_test::runVelmora;

// Weibull quantiles (shape 1.7, scale 1000) at i / (n + 1), every third unit
// suspended at 0.8 of its quantile, in six significant digits.
std::string quantileCsv(int n) {
  std::string text = "value,state\n";
  for (int i = 1; i <= n; ++i) {
    const bool suspended = i % 3 == 0;
    double t = 1000 * std::pow(-std::log(1 - static_cast<double>(i) / (n + 1)), 1 / 1.7);
    if (suspended) t *= 0.8;
    char row[64];
    std::snprintf(row, sizeof row, "%.6g,%s\n", t, suspended ? "S" : "F");
    text += row;
  }
  return text;
}

// The number after `key` in the text, from `from` on.
double numberAfter(const std::string& text, const std::string& key, size_t from = 0) {
  const size_t at = text.find(key, from);
  if (at == std::string::npos) return NAN;
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

TEST(AnalyzeLargeSample, BeyondTheScreensTheRecordHoldsTheExactFitAlone) {
  e2e::Folder folder;
  folder.write("LARGE.csv", quantileCsv(8001));
  const auto run = runVelmora(folder, "analyze --format=json --dist=all LARGE.csv");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string note =
      "\"note\":\"the screens' GRAPH, MAXLLHD and percentile bound take at most 8000 values: the record "
      "holds the exact fit alone\"";
  for (const char* family : {"Weibull", "Lognormal", "Normal"}) {
    const size_t at = run.out.find(std::string("\"distribution\":\"") + family + "\"");
    ASSERT_NE(at, std::string::npos) << family;
    const std::string record = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_NE(record.find("\"counts\":{\"observed\":8001,\"failed\":5334,\"suspended\":2667}"),
              std::string::npos);
    EXPECT_NE(record.find("\"location_search\":null"), std::string::npos) << family;
    EXPECT_NE(record.find("\"graph\":null,\"maxllhd\":null,\"percentile\":null"), std::string::npos);
    EXPECT_NE(record.find(note), std::string::npos) << family;
    EXPECT_NE(record.find("\"error\":null"), std::string::npos) << family;
  }
  // R: Weibull shape 1.804359158 scale 1190.572283 logLik -42168.07132;
  // Lognormal mu 6.798582961 sigma 0.7891620135 logLik -42710.8586.
  const size_t weibull = run.out.find("\"distribution\":\"Weibull\"");
  const size_t lognormal = run.out.find("\"distribution\":\"Lognormal\"");
  EXPECT_NEAR(numberAfter(run.out, "\"mle\":{\"xo\":0,\"shape\":", weibull), 1.804359158, 2e-9);
  EXPECT_NEAR(numberAfter(run.out, "\"scale\":", run.out.find("\"mle\"", weibull)), 1190.572283, 1e-6);
  EXPECT_NEAR(numberAfter(run.out, "\"logLikelihood\":", weibull), -42168.07132, 1e-5);
  EXPECT_NEAR(numberAfter(run.out, "\"lnMean\":", lognormal), 6.798582961, 1e-9);
  EXPECT_NEAR(numberAfter(run.out, "\"lnSigma\":", lognormal), 0.7891620135, 1e-9);
  EXPECT_NEAR(numberAfter(run.out, "\"logLikelihood\":", lognormal), -42710.8586, 1e-4);
  // Exponential has the exact fit only whatever the size: its own note.
  EXPECT_NE(run.out.find("\"note\":\"Exponential has the exact fit only"), std::string::npos);
}

TEST(AnalyzeLargeSample, TheTextSaysSoAndTheScreensLocationSearchIsNotRun) {
  e2e::Folder folder;
  folder.write("LARGE.csv", quantileCsv(8001));
  const auto run = runVelmora(folder, "analyze --xo=search --life=10 LARGE.csv");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("Exact")),
            "the screens' GRAPH, MAXLLHD and percentile bound take at most 8000 values: the record holds "
            "the exact fit alone.\nWeibull, xo = 0\n");
  EXPECT_NE(run.out.find("  shape = 1.80436  se "), std::string::npos) << run.out;
  EXPECT_EQ(run.err,
            "velmora analyze: LARGE.csv (Weibull): --xo=search: the location search is the screens', for "
            "at most 8000 values; the fit uses xo = 0\n");
  // A location typed below the first failure is the fit's.
  const auto typed = runVelmora(folder, "analyze --xo=1 --format=json LARGE.csv");
  EXPECT_NE(typed.out.find("\"xo\":1,\"graph\":null"), std::string::npos) << typed.out;
  // No plots of it: the graphs are the screens'.
  const auto plots = runVelmora(folder, "analyze --plots=P LARGE.csv");
  EXPECT_EQ(plots.exitStatus, 0) << plots.err;
  EXPECT_TRUE(!folder.exists("P") || std::filesystem::is_empty(folder.path() / "P"));
}

TEST(AnalyzeLargeSample, EightThousandValuesTakeTheScreens) {
  e2e::Folder folder;
  folder.write("EDGE.csv", quantileCsv(8000));
  const auto run = runVelmora(folder, "analyze --format=json EDGE.csv");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("\"graph\":{"), std::string::npos);
  EXPECT_NE(run.out.find("\"maxllhd\":{"), std::string::npos);
  EXPECT_NE(run.out.find("\"note\":null"), std::string::npos);
}

}  // namespace
}  // namespace velmora
