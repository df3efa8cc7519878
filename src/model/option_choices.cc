#include "model/option_choices.h"

#include <cmath>
#include <string>

namespace velmora {
namespace {

constexpr long kLowestConfidence = 50;
constexpr long kDefaultPercentile = 50;
// The smallest percentile at right-censor, as a fraction.
constexpr float kLowestRightCensorFrac = 0.1f;

}  // namespace

AnalysisOptions deriveOptions(const OptionChoices& choices, std::string_view percentileText) {
  AnalysisOptions o;
  o.distribution = choices.distribution;

  long c = choices.confidencePct;
  if (c < kLowestConfidence) {
    c = 100 - c;
    if (c == 100) c = kLowestConfidence;
  }
  o.confidencePct = static_cast<int16_t>(c);

  long p = choices.percentile;
  if (p == 0) {
    p = kDefaultPercentile;
    percentileText = "50";
  }
  o.percentile = static_cast<int16_t>(p);
  if (p < 10) {
    const char digit = static_cast<char>('0' + p);
    o.percentileLabel = std::string(" x.0") + digit;
    o.percentilePlotLabel = std::string(" x@0@") + digit;
  } else {
    std::string t = percentileText.empty() ? std::to_string(p) : std::string(percentileText);
    t.resize(2, ' ');
    o.percentileLabel = " x." + t;
    o.percentilePlotLabel = std::string(" x@") + t.front() + "@" + t.back();
  }

  o.censorValue = std::fabs(choices.censorValue);
  o.extraCount = choices.extraCount;
  o.fitLineFlag = 1;
  o.analysisMode = choices.mode;
  o.autoPrint = AutoPrint::None;

  o.rightCensor = std::fabs(choices.rightCensor);
  o.rightCensorFrac = choices.rightCensorPct / 100.0f;
  if (o.rightCensorFrac == 0) o.rightCensorFrac = 1;
  if (o.rightCensorFrac < kLowestRightCensorFrac) o.rightCensorFrac = kLowestRightCensorFrac;

  if (choices.mode == AnalysisMode::PreRanked) {
    // Pre-ranked points: the count of units not in the file says whether the
    // fitted line is drawn.
    o.fitLineFlag = o.extraCount;
    return o;
  }
  o.autoPrint = choices.autoPrint;
  return o;
}

}  // namespace velmora
