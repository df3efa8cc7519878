// Axes of the plotter graph: the checks that decide whether an axis of the
// plot file's header can be drawn, its interior division values and the texts
// of its value labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// One axis of the header record, with what checkAxis derives from it.
struct PlotAxis {
  char letter = 'X';   // "X" or "Y" in the messages
  bool linear = true;  // false: logarithmic (the step is not used)
  float minimum = 0;   // data units
  float maximum = 0;
  float step = 0;
  int16_t decimals = 0;       // fraction digits of linear value labels
  int16_t divisionCount = 0;  // interior division values
  int16_t decadeCount = 0;    // logarithmic axes
};

inline constexpr int kMaxLinearDivisions = 15;
inline constexpr int kMaxLogDivisions = 9;

// Checks an axis before anything of the graph is sent: sets decimals and the
// division count (linear) or the decade count (logarithmic). Returns the stop
// message when the axis cannot be drawn, nothing when it can.
std::optional<std::string> checkAxis(PlotAxis& axis);

// Interior division values D(1..n) of an axis checked by checkAxis; a
// logarithmic axis sets its division count here. Returns the stop message
// when a logarithmic axis has no division table (0 or more than 8 decades).
std::optional<std::string> axisDivisions(PlotAxis& axis, std::vector<float>& divisions);

// Value label text of a value on a checked axis ("5." or "0.3" on a linear
// axis, "15" or "0.015" on a logarithmic one).
std::string formatAxisValue(float value, const PlotAxis& axis);

}  // namespace velmora
