// Start-up: the colour set of the command line, the title and notice
// screens, and the graph screen of the run from the display adapter.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/program_state.h"

namespace velmora {

class Machine;

// Colours from the first "(" and the first ")" of the command line text:
// six two-character fields when exactly 17 characters stand between them,
// else all six defaults.
ColourSet parseColourSet(std::string_view commandLine);

// Graph screen of the run from the active adapter type: EGA and VGA give 9,
// the Hercules HGC and HGC+ 3, CGA 2, anything else 0.
int16_t screenModeFromAdapter(uint8_t adapterType);

// Title box with its animation, the coprocessor check and the notice box.
// Returns false when the program must end (no coprocessor).
bool showSplash(Machine& machine);

// Runs start-up up to the file menu; false when the program must end.
bool startUp(ProgramState& state, Machine& machine, std::string_view commandLine);

}  // namespace velmora
