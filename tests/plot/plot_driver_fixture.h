// Shared by the plot-driver tests: a program state with a sample and a fit,
// a test machine that keeps the plot file as GRAFKEEP finds it, and the
// line-by-line comparison of plot files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "support/test_machine.h"

namespace velmora {

// One expected plot-file line: a text compared exactly, or a point record
// compared by its two numbers (computed values, such as quantiles, may
// differ from the reference in the last digit).
struct ExpectedLine {
  std::string text;
  bool approximate = false;
  double x = 0, y = 0;
};

inline ExpectedLine L(std::string text) { return ExpectedLine{std::move(text)}; }
// An exact point record from the two number texts as the general form writes
// them (leading blank or "-", trailing blank): x padded to the 14-column zone.
inline ExpectedLine R(std::string x, std::string y) {
  x.resize(x.size() <= 13 ? 14 : 28, ' ');
  return ExpectedLine{x + y};
}
inline ExpectedLine P(double x, double y) { return ExpectedLine{"", true, x, y}; }

// Relative tolerance of an approximate record (about 40 single-precision
// units in the last place), absolute below magnitude 1.
inline constexpr double kRecordTolerance = 5e-6;

// The lines of a plot file; every line must end in CR LF.
inline std::vector<std::string> plotLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "line without CR LF at the end: " << text.substr(start);
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A point record: x in columns 1..14 (ending in a blank), y from column 15.
inline bool parseRecord(const std::string& line, double& x, double& y) {
  if (line.size() < 16 || line[13] != ' ' || (line[14] != ' ' && line[14] != '-') || line.back() != ' ') {
    return false;
  }
  char* end = nullptr;
  const std::string xs = line.substr(0, 14), ys = line.substr(14);
  x = std::strtod(xs.c_str(), &end);
  if (end == xs.c_str()) return false;
  y = std::strtod(ys.c_str(), &end);
  return end != ys.c_str();
}

inline void expectPlotFile(const std::string& text, const std::vector<ExpectedLine>& expected) {
  const std::vector<std::string> lines = plotLines(text);
  EXPECT_EQ(lines.size(), expected.size()) << text;
  for (size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) {
    SCOPED_TRACE(testing::Message() << "line " << i + 1 << ": \"" << lines[i] << "\"");
    const ExpectedLine& e = expected[i];
    if (!e.approximate) {
      EXPECT_EQ(lines[i], e.text);
      continue;
    }
    double x = 0, y = 0;
    ASSERT_TRUE(parseRecord(lines[i], x, y)) << "not a point record";
    EXPECT_NEAR(x, e.x, kRecordTolerance * std::max(1.0, std::fabs(e.x)));
    EXPECT_NEAR(y, e.y, kRecordTolerance * std::max(1.0, std::fabs(e.y)));
  }
}

// The state after an analysis: screen mode and colours as start-up leaves
// them, the data named DEMO, and the sample's failure points.
struct PlotBench {
  TestMachine tm;
  ProgramState state;
  std::vector<std::string> seenFiles;  // the plot file at each GRAFKEEP wait
  int waitsWithoutFile = 0;

  explicit PlotBench(int16_t mode = 9) {
    setMode(mode);
    state.formValues[2] = "DEMO";
    state.options.confidencePct = 90;
    state.options.fitLineFlag = 1;
    state.options.autoPrint = AutoPrint::None;
    state.options.analysisMode = AnalysisMode::RawData;
    tm.frontend.onWait = [this](Machine&, WaitKind) {
      const auto it = tm.files.files.find(std::string(MemoryFileSystem::kPrivatePrefix) + "erase-me.plt");
      if (it == tm.files.files.end()) {
        ++waitsWithoutFile;
      } else {
        seenFiles.push_back(it->second);
      }
    };
  }

  void setMode(int16_t mode) {
    state.screenModeCode = mode;
    state.plotParams(13) = mode;
    state.plotParams(14) = state.colours.foreColour;
    state.plotParams(15) = state.colours.gridColour;
  }

  // Failures x_j with fractions F_j, N observations in all; plotX/plotY get
  // the transformed points as the analysis leaves them.
  void sample(const std::vector<float>& x, const std::vector<float>& F, float N,
              const std::vector<float>& plotX, const std::vector<float>& plotY) {
    Sample& s = state.sample;
    s.pointValues = x;
    s.pointRanks = F;
    s.pointCount = static_cast<float>(x.size());
    s.sampleSize = N;
    s.dataValues.assign(static_cast<size_t>(N), 0.0f);
    s.plotX.assign(100, 0.0f);
    s.plotY.assign(100, 0.0f);
    std::copy(plotX.begin(), plotX.end(), s.plotX.begin());
    std::copy(plotY.begin(), plotY.end(), s.plotY.begin());
  }

  void normalFit(float xmean, float sigx) {
    state.options.distribution = Distribution::Normal;
    state.fit = FitResults{};
    state.fit.xmean = xmean;
    state.fit.sigx = sigx;
  }

  // The plot file a plot function wrote under name, or "" when there is none.
  std::string plotFile(const std::string& name) {
    EXPECT_TRUE(tm.files.exists(name)) << name;
    return tm.files.exists(name) ? tm.files.readFile(name, 0) : std::string();
  }

  // The plot file GRAFKEEP saw (the only wait), or "" when there was none.
  std::string onlyFile() const {
    EXPECT_EQ(seenFiles.size(), 1u);
    return seenFiles.empty() ? std::string() : seenFiles.front();
  }
};

}  // namespace velmora
