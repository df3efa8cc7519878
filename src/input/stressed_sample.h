// The units of an accelerated life test from a CSV with a stress column
// (value,state[,count],stress or start,end[,count],stress), read by the
// labelled reader's rules; each row's stress must be a number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/alt_analysis.h"
#include "platform/status.h"

namespace velmora {

class InputFile;

struct StressedSample {
  std::vector<StressedObservation> units;
  // Not ok: "FILE row R: ..." for the first bad row, or what is wrong with
  // the header or the whole file (kBadData).
  Status status;
};

StressedSample readStressedCsv(std::string_view text, const std::string& fileName);
StressedSample readStressedCsv(InputFile& file, const std::string& fileName);

}  // namespace velmora
