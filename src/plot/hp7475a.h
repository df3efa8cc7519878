// HP7475A: draws the graph described by a plot file on the pen plotter of the
// first serial port, in HP-GL, on the whole page or on the top or bottom half.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/plotter_state.h"
#include "platform/file_system.h"
#include "platform/program_error.h"
#include "platform/serial_port.h"

namespace velmora {

namespace loc {
inline constexpr int32_t kPlotFileOpen = 5400;    // reading the plot file
inline constexpr int32_t kPlotterOpen = 5401;     // opening the serial channel
inline constexpr int32_t kPlotterOutput = 5402;   // every instruction line
inline constexpr int32_t kPlotFileRead = 5403;    // plot file ends inside a record
inline constexpr int32_t kPlotPointValue = 5405;  // point off a logarithmic axis
}  // namespace loc

// Page layouts by layoutCode; any other code is the whole page.
inline constexpr int16_t kWholePage = 0;
inline constexpr int16_t kTopHalf = 1;
inline constexpr int16_t kBottomHalf = 2;

// Reads the plot file plotFileName and sends its graph to the plotter on
// port. plotMessage is empty after a complete plot and holds the message of
// the check that stopped it otherwise (the port is then closed and nothing
// more is sent); an axis without a page scale stops it with "Error in axis
// scaling", and a stop before the graph's first instruction discards the
// port's plot. A stopped plot is also counted in state.stoppedPlots, its
// message kept in state.lastStopMessage. A plot file that cannot be read or a device time-out throws
// ProgramError.
void HP7475A(int16_t layoutCode, const std::string& plotFileName, std::string& plotMessage,
             FileSystem& files, SerialPort& port, PlotterState& state);

// Sends one instruction line, ended by a carriage return, with the label
// markup expanded: "@c" draws c as a subscript and "@^c" as a superscript.
void sendCommand(std::string_view command, SerialPort& port);

// Characters a label draws: its length without the markup characters.
int labelLength(std::string_view text);

}  // namespace velmora
