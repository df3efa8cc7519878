// The notices of an analysis record: why it stopped, or what it left out.
// Those marked "to the menu" end the analysis (the interactive screen waits
// for a key, then the file menu follows); the others stand on the result
// screen and the analysis goes on.
#pragma once

#include <string_view>

#include "stats/percentile_bound.h"

namespace velmora {

namespace notice {
// To the menu: checks of the sample before any fit.
inline constexpr std::string_view kEmptySample = "The sample holds no value: there is nothing to fit.";
inline constexpr std::string_view kNoFailurePoint =
    "No failure lies below the percentile at right-censor: nothing to fit.";
inline constexpr std::string_view kNoFailureBelowCensor =
    "No failure lies at or below the right-censor value: nothing to fit.";
inline constexpr std::string_view kAllSuspended = "Every unit is suspended: there is no failure to fit.";
inline constexpr std::string_view kNoPoint = "No point is left to fit.";
inline constexpr std::string_view kOneFailure = "Only one failure: the fit needs at least two failures.";
inline constexpr std::string_view kEqualFailures =
    "All failures have the same value: the fit needs two different values.";
inline constexpr std::string_view kValueNotPositive =
    "A failure at 0 or below has no logarithm: this fit needs values above 0.";
inline constexpr std::string_view kPointsNotAscending =
    "The pre-ranked points are not in ascending order of value.";
inline constexpr std::string_view kFractionOutOfRange = "A pre-ranked fraction lies outside 0 < F <= 1.";
inline constexpr std::string_view kFractionOneOnWeibull =
    "A pre-ranked fraction of 1 has no place on Weibull paper.";
// To the menu: the straight line of the probability paper is not defined.
inline constexpr std::string_view kNoPositiveCc =
    "No location gives a positive cc: the failures lie too close together.";
inline constexpr std::string_view kNoLine = "The failures lie too close together for a straight-line fit.";
// To the menu: a Weibull line so flat that its 63.2 % point is beyond the
// single range (a tiny shape extrapolated far past the last failure).
inline constexpr std::string_view kScaleOutOfRange =
    "The fitted scale lies beyond the range of numbers: the data spread too widely.";
// The analysis goes on.
inline constexpr std::string_view kWeibullShapeSmall =
    "Shape too small: the mean and spread of x are out of range.";
inline constexpr std::string_view kWeibullShapeLarge =
    "Shape too large: the spread of x is lost in rounding.";
inline constexpr std::string_view kLogSigmaLarge =
    "sig(ln x-xo) too large: the mean and spread of x are out of range.";
inline constexpr std::string_view kMaxLikelihoodFailed =
    "The MAXLLHD fit breaks down on these data: the GRAPH values are kept.";
inline constexpr std::string_view kEstimateOutOfRange = kPercentileEstimateOutOfRange;
}  // namespace notice

}  // namespace velmora
