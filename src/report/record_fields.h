// The fields of a record, in record order, handed to a sink: the one walk
// that the JSON and CSV writers and the Python module's dictionaries all
// read, so that the forms cannot disagree. A sink sees nested objects and
// arrays opened and closed, and leaves under their keys (empty inside an
// array).
#pragma once

#include <string_view>

#include "analysis/sample_record.h"

namespace velmora {

// The words of the two methods of the screens.
inline constexpr const char* kGraphMethod =
    "rank regression of x on y, Johnson adjusted ranks, Benard positions";
inline constexpr const char* kMaxllhdMethod = "maximum likelihood with suspended units";

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void openObject(std::string_view key) = 0;
  virtual void openArray(std::string_view key) = 0;
  virtual void close() = 0;  // the innermost object or array
  virtual void null(std::string_view key) = 0;
  virtual void boolean(std::string_view key, bool value) = 0;
  // A double, or a single-precision result (`single`: written with the
  // fewest digits that give back the same single). REQUIRES: finite.
  virtual void number(std::string_view key, double value, bool single) = 0;
  virtual void text(std::string_view key, std::string_view value) = 0;
};

// Walks the record of one sample and distribution. Numbers that are not
// finite are null.
void writeRecordFields(const SampleRecord& sample, const DistributionRecord& record, RecordSink& sink);

// Walks an exact fit's report alone, as its record's `mle` ends: parameters
// with bounds, covariance, bounds settings, lives, reliabilities, fit.
void writeMleReportFields(const MleReport& report, RecordSink& sink);

}  // namespace velmora
