// Colours of the plotter's pens on rendered pages, and the text form of the
// --pens option that changes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hpgl_interpreter.h"

namespace velmora {

struct PenColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PenColour&) const = default;
};

// Colour of each pen by its number; entry 0 (no pen) is never drawn.
using PenTable = std::array<PenColour, kPlotterPenCount + 1>;

// Pen 1 black, 2 red, 3 green, 4 blue, 5 violet, 6 brown.
PenTable defaultPenTable();

// Reads colours for pens 1, 2, ... separated by commas into table: each is
// "#rrggbb" or a colour name, and an empty entry keeps the pen's colour.
// Returns what is wrong when the text is not such a list.
std::optional<std::string> parsePenTable(std::string_view text, PenTable& table);

// "#rrggbb" of a colour.
std::string penColourText(PenColour colour);

}  // namespace velmora
