// The program-wide state: one object, created by start-up and passed by
// reference to every module. Arrays are zero-based in code; where the
// numbered element k of a sample array is meant, the code uses index k - 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/analysis_vocabulary.h"
#include "model/plotter_state.h"

namespace velmora {

// Colour numbers of the 16-colour graph screen, in command-line order.
struct ColourSet {
  int16_t backColour = 1;
  int16_t foreColour = 15;
  int16_t gridColour = 10;
  int16_t pointColour = 12;
  int16_t lineColour = 14;
  int16_t boundColour = 11;
};

// State of the screen plotter: 15 singles numbered 1..15.
struct PlotParams {
  std::array<float, 16> values{};  // element 0 unused
  float& operator()(int k) { return values[k]; }
  float operator()(int k) const { return values[k]; }
};

// What the screen plotter keeps from one call to the next.
struct Xy4PlotState {
  // Factor of the last axis scaled by a frame set-up: 0 until the first
  // set-up of the run, positive after it (a grid exists).
  float lastAxisFactor = 0;
};

// Options derived from the options form at every pass.
struct AnalysisOptions {
  Distribution distribution = Distribution::Weibull;
  int16_t confidencePct = 75;  // 50..99
  int16_t percentile = 5;      // 1..99
  std::string percentileLabel = " x.05";
  std::string percentilePlotLabel = " x@0@5";
  float extraCount = 0;
  float censorValue = 0;
  float rightCensor = 0;
  float rightCensorFrac = 1;
  AutoPrint autoPrint = AutoPrint::None;
  AnalysisMode analysisMode = AnalysisMode::RawData;
  float fitLineFlag = 1;
};

// The loaded sample; allocated at each load, filled by ranking.
struct Sample {
  std::vector<float> dataValues;   // N entries; negative = suspended
  float sampleSize = 0;            // N
  std::vector<float> pointValues;  // failures ascending
  std::vector<float> pointRanks;   // cumulative fractions
  float pointCount = 0;            // n
  std::vector<float> plotX;        // at least 100 entries
  std::vector<float> plotY;
  // Set by ranking when no failure remains as a point (for instance the first
  // failure already past the percentile at right-censor).
  bool noFailurePoint = false;
  // The file's values as it writes them, in double precision and in file
  // order, for the exact fit; empty where the reader was not asked for them
  // (the interactive program) or the sample has no file of values.
  std::vector<double> writtenValues;
};

// Results of the last analysis, read by the plots.
struct FitResults {
  float xo = 0;
  float xmean = 0;
  float sigx = 0;
  float lnMean = 0;
  float lnSigma = 0;
  float shape = 0;
  float scale = 0;
  float percentileBound = 0;
};

// Confidence bands of the probability plot, read by the CDF plot.
struct BandArrays {
  int16_t bandCount = 0;
  std::array<float, 30> bandX{};
  std::array<float, 30> lowerBand{};
  std::array<float, 30> upperBand{};
};

inline constexpr int kFormValueCount = 144;
inline constexpr int kMaxMenuFiles = 75;

struct ProgramState {
  ColourSet colours;
  int16_t screenModeCode = 0;
  PlotParams plotParams;
  Xy4PlotState xyPlotState;
  PlotterState plotterState;  // drawing mode of the plot file records, kept for the run

  std::vector<std::string> fileNames;      // 8-character base names, blank padded
  std::vector<std::string> fileRealNames;  // real file names for opening
  int16_t fileCount = 0;
  float fileChoice = 0;

  std::array<std::string, kFormValueCount + 1> formValues{};  // 1..144
  AnalysisOptions options;
  Sample sample;
  FitResults fit;
  BandArrays bands;
};

}  // namespace velmora
