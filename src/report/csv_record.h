// The CSV form of records: a fixed header naming every field a record can
// hold, in record order, and one row per sample and distribution, written
// from the record's fields directly.
#pragma once

#include <string>

#include "analysis/sample_record.h"

namespace velmora {

// The header line, with its line end; `grouped`: a group column after the
// file's, for the records of analyze --by.
std::string csvHeader(bool grouped = false);

// A record's row under the header, with its line end; fields it lacks are
// empty.
std::string csvRecordRow(const SampleRecord& sample, const DistributionRecord& record);
// The same row appended to out.
void appendCsvRecordRow(std::string& out, const SampleRecord& sample, const DistributionRecord& record);

}  // namespace velmora
