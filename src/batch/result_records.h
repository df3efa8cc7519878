// The results of `velmora analyze` in its three forms: the result screen's
// lines and the exact fit's block (with a table by AICc when several
// distributions were fitted; Exponential has the block alone), one
// JSON object per file and distribution, and one CSV row per file and
// distribution under a fixed header.
#pragma once

#include <string>
#include <vector>

#include "batch/analyze_options.h"
#include "batch/file_analysis.h"
#include "batch/json_value.h"

namespace velmora {

// The words of the two methods of the screens.
inline constexpr const char* kGraphMethod =
    "rank regression of x on y, Johnson adjusted ranks, Benard positions";
inline constexpr const char* kMaxllhdMethod = "maximum likelihood with suspended units";

// The record of one file and distribution.
JsonValue analysisRecord(const FileAnalysis& file, const DistributionAnalysis& analysis,
                         const AnalyzeOptions& options);

// The CSV header: every field a record can hold, in record order.
std::string csvHeader();
// A record's row under the header; fields it lacks are empty.
std::string csvRow(const JsonValue& record);

// The text form of a file: each distribution's result screen lines and its
// exact fit's block (Exponential: a line saying it has no screen, then the
// block), an empty line between them, and with several distributions the
// table of the exact fits by AICc. With `named`, a first line "==> PATH <==" (and for a
// file that was not loaded, its error); without, nothing for such a file.
std::string textBlock(const FileAnalysis& file, bool named);

}  // namespace velmora
