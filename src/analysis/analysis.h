// The analysis step of the main loop: the engine's record of the chosen
// distribution printed on the result screen, the location asked between its
// two steps, and its fit left in the program state for the plots.
#pragma once

namespace velmora {

class Machine;
struct ProgramState;

// Where the main loop goes after an analysis.
enum class AnalysisExit { ToPlots, ToMenu };

// Runs the Normal, Lognormal or Weibull analysis by state.options.distribution on
// the ranked (or pre-ranked) sample, from the header line to the continue
// prompt or the automatic screen print. REQUIRES: the sample arrays filled by
// ranking or by the pre-ranked reading.
AnalysisExit runAnalysis(ProgramState& state, Machine& machine);

}  // namespace velmora
