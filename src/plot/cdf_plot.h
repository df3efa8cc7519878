// The CDF plot: the empirical distribution of the failures as a step curve,
// the fitted distribution function and, on the screen only, the confidence
// bands of the probability plot; then GRAFKEEP and back to the text screen.
#pragma once

namespace velmora {

class Machine;
struct ProgramState;

// Draws the CDF plot in the graph screen left by the probability plot,
// writes its plot file, calls GRAFKEEP, restores the 80 x 25 text screen and
// sends a form feed when autoPrint bit 0 is set. Returns at once when
// screenModeCode is 0. REQUIRES: the probability plot run before it (bands).
void cdfPlot(ProgramState& state, Machine& machine);

}  // namespace velmora
