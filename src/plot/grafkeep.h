// GRAFKEEP: holds a graph on the screen until the user leaves it, then
// deletes the graph's plot file.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

class Machine;
struct ProgramState;

namespace loc {
inline constexpr int32_t kPlotFileDelete = 5600;  // deleting the plot file on leaving
}  // namespace loc

// Waits for keys until Esc (other keys ring the bell); autoPrint 1 returns at
// once and autoPrint 3 prints the screen once, with the right-Shift bit of the
// keyboard status byte set around the print. Every return deletes
// plotFileName. REQUIRES: the plot file closed.
void GRAFKEEP(ProgramState& state, Machine& machine, const std::string& plotFileName,
              int16_t autoPrint, int16_t screenModeCode);

}  // namespace velmora
