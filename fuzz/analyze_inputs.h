// One pass of `velmora analyze` on arbitrary bytes held in memory: the first
// byte chooses the layout (a data file or a CSV file, whose header picks the
// value,state,count or the start,end,count reader) and the distributions,
// the second the censoring and location options; the rest is the file. The
// records are written in every form and the graphs of the screens' three
// distributions drawn, all in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/analysis_request.h"
#include "analysis/sample_record.h"

namespace velmora::fuzz {

// Failures the program reports (a record's status, a refused file) are
// outcomes; anything that escapes, and every sanitizer report, is a finding.
void analyzeBytes(const uint8_t* data, size_t size);

// The request of the option bytes: one family of the table or all of them
// (by the first byte), units outside the file, censoring at a value or a
// percentile, and the location answer (by the second).
AnalysisRequest requestOf(uint8_t first, uint8_t second);

// The record in every form: its text block, and each analysis's JSON line
// and CSV row, and its plot files (in memory).
std::string recordForms(const SampleRecord& record);

}  // namespace velmora::fuzz
