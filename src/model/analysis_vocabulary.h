// The analysis options' vocabulary: the distributions, the two analysis
// modes, the AutoPrint answer and the read limit, each named once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stats/life_scale.h"

namespace velmora {

// The distribution of the options form; the numbers are the form's codes.
enum class Distribution : int16_t { Normal = 1, Lognormal = 2, Weibull = 3 };

inline constexpr Distribution kAllDistributions[] = {Distribution::Weibull, Distribution::Normal,
                                                     Distribution::Lognormal};

// "Normal", "Lognormal" or "Weibull", as the result screens name them.
constexpr std::string_view distributionName(Distribution d) {
  switch (d) {
    case Distribution::Normal: return "Normal";
    case Distribution::Lognormal: return "Lognormal";
    case Distribution::Weibull: return "Weibull";
  }
  return "Weibull";
}

// The probability scale of a distribution's paper and likelihood.
constexpr LifeScale lifeScale(Distribution d) {
  switch (d) {
    case Distribution::Normal: return kNormalScale;
    case Distribution::Lognormal: return kLognormalScale;
    case Distribution::Weibull: return kWeibullScale;
  }
  return kWeibullScale;
}

// Raw data are ranked by the program; pre-ranked points come with their
// cumulative fractions.
enum class AnalysisMode : int16_t { RawData = 1, PreRanked = 2 };

// The AutoPrint answer: N nothing, T the result screens to the printer, G the
// screens and the graphs as well. Bit 0 prints the screens, bit 1 the graphs.
enum class AutoPrint : int16_t { None = 0, Screens = 1, ScreensAndGraphs = 3 };

constexpr bool printsScreens(AutoPrint a) { return (static_cast<int16_t>(a) & 1) != 0; }
constexpr bool printsGraphs(AutoPrint a) { return (static_cast<int16_t>(a) & 2) != 0; }

// Items (direct path) or points (pre-ranked path) read from one file at most.
inline constexpr int kMaxReadItems = 8000;

// Units of a value,state CSV or a sample in memory at most: the exact fit
// takes any number, the records count them in singles, whose whole numbers
// are exact up to 2^24. The screens' analysis still takes kMaxReadItems
// values at most.
inline constexpr size_t kMaxExactUnits = size_t{1} << 24;

}  // namespace velmora
