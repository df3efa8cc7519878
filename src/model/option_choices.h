// The choices of an analysis as typed values, and the options derived from
// them as every pass derives them: the options form turns its field texts
// into choices, the batch command its command line.
#pragma once

#include <string_view>

#include "model/program_state.h"

namespace velmora {

struct OptionChoices {
  Distribution distribution = Distribution::Weibull;
  long confidencePct = 75;   // a level below 50 is read as its complement: 5 means 95
  long percentile = 5;       // 0 means 50
  float extraCount = 0;      // units not in the file; with pre-ranked points the fitted-line flag
  float censorValue = 0;     // their censor value (its magnitude)
  float rightCensor = 0;     // magnitude; 0 for none
  float rightCensorPct = 0;  // percentile at right-censor; 0 for none, at least 10
  AnalysisMode mode = AnalysisMode::RawData;
  AutoPrint autoPrint = AutoPrint::None;  // pre-ranked points print nothing automatically
};

// The options of the choices. A percentile of 10 or more is labelled by the
// two characters of `percentileText` where given (the options form's field
// as typed), else by its two digits.
AnalysisOptions deriveOptions(const OptionChoices& choices, std::string_view percentileText = {});

}  // namespace velmora
