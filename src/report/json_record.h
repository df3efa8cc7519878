// The JSON form of a record: one object per sample and distribution, on one
// line (JSON Lines), and the same as a tree for callers that read fields.
#pragma once

#include <string>

#include "analysis/sample_record.h"
#include "report/json_value.h"

namespace velmora {

// The record's JSON text, without a line end.
std::string jsonRecordText(const SampleRecord& sample, const DistributionRecord& record);
// The same text appended to out.
void appendJsonRecordText(std::string& out, const SampleRecord& sample, const DistributionRecord& record);

// The record as a JSON value.
JsonValue jsonRecordTree(const SampleRecord& sample, const DistributionRecord& record);

// An exact fit's report as an object (writeMleReportFields' fields).
JsonValue jsonMleReportTree(const MleReport& report);

}  // namespace velmora
