// Pieces of the result screens that the three analyses share: the header
// line, the location warning and prompt, the end of the report, and the
// one-line notices for data that cannot be fitted.
#pragma once

#include <optional>
#include <string_view>

#include "analysis/analysis.h"

namespace velmora {

class TextScreen;
struct AnalysisOptions;

// The one-line notices of the result screens. Those marked "to the menu" end
// the analysis (the screen waits for a key, then the file menu follows); the
// others stand on the screen and the analysis goes on.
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
inline constexpr std::string_view kEstimateOutOfRange =
    "The percentile estimate is out of range for this fit.";
// Printed in the place of a number that has no value, with the blanks that
// a number has around it.
inline constexpr std::string_view kUndefined = " undefined ";
// The wait for a key after a notice that ends the analysis.
inline constexpr std::string_view kKeyForMenu = "Press any key to return to the file menu...";
}  // namespace notice

// Clears the screen and prints the line "N observed data, n failed data,
// N - n suspended data - <name>".
void printHeader(TextScreen& text, float observed, float failed, float suspended,
                 std::string_view distributionName);

// The bright-white warning that the location parameter needs physical
// reasoning, four lines.
void printLocationWarning(TextScreen& text);

// Asks for the location parameter; a value below 0 or above 0.99999 x1 (x1
// the smallest magnitude of the sample) becomes 0 without a message.
float askLocation(Machine& machine, float x1);

// numerator / divisor in the extended format, rounded to single; nullopt when
// the divisor is 0.
std::optional<float> quotient(float numerator, float divisor);

// A number in the general form, or "undefined" when it has none.
void printNumberOrUndefined(TextScreen& text, const std::optional<float>& value);

// The line "convergence failure at N iterations" of a MAXLLHD fit that did
// not settle; its last iterate is reported.
void printConvergenceFailure(TextScreen& text, int iterations);

// A notice on a line of its own.
void printNotice(TextScreen& text, std::string_view message);

// Ends an analysis whose notice stands on the screen: the screen print when
// automatic printing is on, then a wait for any key. Returns ToMenu.
AnalysisExit abandonAnalysis(Machine& machine, const AnalysisOptions& options);

// The end of a report: the screen print when automatic printing is on (then
// the plots), else the continue prompt, whose reply "0" leads to the menu.
AnalysisExit finishReport(Machine& machine, const AnalysisOptions& options);

}  // namespace velmora
