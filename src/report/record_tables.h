// The tables of an analysis record's JSON form in the HTML report: its
// plain fields, its values with bounds and its arrays of rows, in the
// record's order. Every number stands in a cell with data-field (its path
// in the JSON, arrays counted from 0) and data-value (the JSON's own
// digits), and every row names the record it is from (data-record, its
// place in the command's JSON Lines), so that the page is checked against
// the JSON and cannot show another number.
#pragma once

#include <set>
#include <string>

#include "report/json_value.h"

namespace velmora {

struct RecordTablesStyle {
  // The record's place in its command's JSON Lines (data-record).
  int record = 0;
  // Keys left out wherever they stand (the covariance matrix, the file's
  // name given in the heading).
  std::set<std::string> leftOut;
};

// The tables of `record` (an object).
std::string recordTables(const JsonValue& record, const RecordTablesStyle& style);

// A cell of one number of a record at `path`: six digits shown, its field
// and its JSON digits in attributes; "-" for null.
std::string recordNumberCell(const JsonValue& value, const std::string& path);

// The words of a field's name: "logLikelihood" as "log likelihood",
// "mle.fit.aicc" as "mle fit aicc".
std::string fieldWords(const std::string& path);

}  // namespace velmora
