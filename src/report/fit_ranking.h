// The exact fits of a sample ranked by AICc, best first, fits without one
// last; a searched location is a row of its own beside the fit at 0. The
// text table and the HTML report read the same ranking.
#pragma once

#include <string>
#include <vector>

#include "analysis/sample_record.h"

namespace velmora {

// A row of the ranking: a distribution at one location.
struct FitRow {
  std::string name;
  std::string xo;                     // empty for the families on the whole line
  const MleReport* report = nullptr;  // null: no fit, whyNoFit says why
  int parameters = 0;
  std::string whyNoFit;
  // The record the row comes from.
  const DistributionRecord* record = nullptr;
};

// REQUIRES: the rows do not outlive `file`.
std::vector<FitRow> fitsByAicc(const SampleRecord& file);

}  // namespace velmora
