// Inspection data kept as CSV, in named columns start,end,count (any case,
// any order; count optional, 1 by default). start = end: a failure at that
// time. end empty: a unit still running at start. start empty or 0: a
// failure before end. Otherwise a failure in (start, end]. A row stands for
// `count` identical units. Fields are separated by commas, or by semicolons
// with decimal commas, as in the value,state,count layout.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stats/life_data.h"

namespace velmora {

class InputFile;

// Rows a file may hold, and units a row may stand for.
inline constexpr size_t kMaxIntervalRows = 1'000'000;
inline constexpr long kMaxIntervalCount = 1'000'000;

// Whether a header row (its trimmed fields) names the interval layout: it
// has a start and an end column.
bool isIntervalHeader(const std::vector<std::string>& headerFields);

// The observation of one row from its start, end and count fields (trimmed,
// empty when absent); nothing, with the message in `problem`, when the row
// is not one.
std::optional<stats::Observation> intervalObservation(const std::string& startField,
                                                     const std::string& endField,
                                                     const std::string& countText, std::string& problem);

struct IntervalRow {
  stats::Observation observation;  // left censored: lower = -inf
  int row = 0;                     // its row number in the file, from 1
};

struct IntervalSample {
  // False when the first row is not an interval header: the file is in the
  // value,state,count layout (or none), and nothing else was read.
  bool intervalLayout = false;
  std::vector<IntervalRow> rows;
  // Empty, or what is wrong: "FILE row R: ..." for the first bad row.
  std::string error;
};

// Reads the rows from `read` (as InputFile::read), the name for messages.
// A failed read throws ProgramError.
IntervalSample readIntervalCsv(const std::function<size_t(char*, size_t)>& read,
                               const std::string& fileName);
IntervalSample readIntervalCsv(std::string_view text, const std::string& fileName);
IntervalSample readIntervalCsv(InputFile& file, const std::string& fileName);

}  // namespace velmora
