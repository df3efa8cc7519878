// Samples whose rows carry one more named column beside the times: the
// failure mode of each failure, the group (supplier, design, lot) a unit
// belongs to, or the stress it ran at. Both CSV layouts take it, with a
// header that names every column (any order, any case):
//   value,state[,count],LABEL       a value and F or S, as a sample CSV
//   start,end[,count],LABEL         inspection intervals, as an interval CSV
// The rows are read by the same rules as the two layouts without the label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "stats/life_data.h"

namespace velmora {

class InputFile;

struct LabelledRow {
  // Value rows: an exact failure at the value, or a unit suspended there,
  // its count as the weight. Interval rows: as the interval layout reads
  // them (left censored: lower = -inf).
  stats::Observation observation;
  // Value rows: the value as the program's single, negative when suspended
  // (as in a data file); 0 for interval rows.
  float value = 0;
  // The label field, trimmed; empty when the row leaves it blank.
  std::string label;
  int row = 0;  // its row number in the file, from 1
};

struct LabelledSample {
  bool intervalLayout = false;
  std::vector<LabelledRow> rows;
  // Not ok: "FILE row R: ..." for the first bad row, or what is wrong with
  // the header or the whole file (kBadData).
  Status status;
};

// Reads a CSV with a label column named `column` (lower case, as "mode").
// A file without a header row, or whose header has no such column, is
// refused with a message that shows the layouts.
LabelledSample readLabelledCsv(std::string_view text, const std::string& fileName, std::string_view column);
LabelledSample readLabelledCsv(InputFile& file, const std::string& fileName, std::string_view column);

// Whether the header row of CSV text names `column` (for a command that
// takes a labelled file and a plain one alike); false when the first row is
// no header.
bool csvHeaderNames(std::string_view text, std::string_view column);

// The labels in the order of their first row (empty labels left out).
std::vector<std::string> labelsInOrder(const std::vector<LabelledRow>& rows);

}  // namespace velmora
