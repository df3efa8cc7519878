// The text form of a sample's records: each distribution's result screen
// lines as the interactive program shows them and the exact fit's block
// (Exponential: a line saying it has no screen, then the block), an empty
// line between them, and with several distributions the table of the exact
// fits by AICc.
#pragma once

#include <string>
#include <vector>

#include "analysis/sample_record.h"

namespace velmora {

// The exact fit's block: a heading, the parameters with their bounds, each
// life and each reliability line, the measures of fit.
std::vector<std::string> exactFitLines(const MleReport& report);

// The text of a sample. With `named`, a first line "==> PATH <==" (and for a
// sample that was not read, why); without, nothing for such a sample.
std::string textBlock(const SampleRecord& sample, bool named);

}  // namespace velmora
