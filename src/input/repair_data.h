// Files of repairable systems: the cumulative failure times of one system
// (a data file's list, or a CSV time column) for the growth fits, and a
// fleet's events (CSV system,time,event) for the mean cumulative function.
// Each value keeps its line for the analyses' messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/growth_analysis.h"
#include "analysis/mcf_analysis.h"
#include "platform/status.h"

namespace velmora {

class InputFile;

// Rows read of a growth file.
struct GrowthData {
  std::vector<double> times;
  std::vector<int> lines;
  // An end-of-test row (event E) of a CSV file: the test was time-terminated.
  std::optional<double> end;
  int endLine = 0;
  // Rows of units suspended (state S) in a life-data CSV file, not events of
  // the system and left out.
  size_t suspendedRows = 0;
};

// The times of `file`, named `path`: a data file holds numbers separated by
// commas or line ends; a CSV file (`csv`) a column time (or value) and, when
// it has one, a column event (or state) of F (a failure), E (the end of the
// test) or S (a suspended unit, left out). Without a header the first column
// is the time, the second the event. Bad data names the line.
Status readGrowthData(InputFile& file, const std::string& path, bool csv, GrowthData& out);

// The events of a CSV file of columns system, time and event (F a failure,
// E the end of the system's observation), by its header's names in any
// order, or in that order without a header. Bad data names the line.
Status readSystemEvents(InputFile& file, const std::string& path, std::vector<SystemEvent>& out);

}  // namespace velmora
