// The two graphs that follow an analysis: the probability plot, then the
// CDF plot, each held on the screen for its hot keys.
#pragma once

namespace velmora {

class Machine;
struct ProgramState;

// Draws both graphs in the run's graph screen; returns on the 80 x 25 text
// screen. REQUIRES: screenModeCode not 0 and a finished analysis.
void runPlots(ProgramState& state, Machine& machine);

}  // namespace velmora
