// The analysis step of the main loop: the engine's record of the chosen
// distribution printed on the result screen, the location asked between its
// two steps, and its fit left in the program state for the plots.
#pragma once

#include "report/result_lines.h"

namespace velmora {

class Machine;
class TextScreen;
struct ProgramState;

// Where the main loop goes after an analysis.
enum class AnalysisExit { ToPlots, ToMenu };

// Runs the Normal, Lognormal or Weibull analysis by state.options.distribution
// on the ranked (or pre-ranked) sample, from the header line to the continue
// prompt or the automatic screen print. REQUIRES: the sample arrays filled by
// ranking or by the pre-ranked reading.
AnalysisExit runAnalysis(ProgramState& state, Machine& machine);

// Prints lines on the text screen where its cursor stands, each ending in a
// line break, wrapping as the screen wraps.
void printLines(TextScreen& text, const ResultLines& lines);

// Asks for the location parameter; a value below 0 or above 0.99999 x1 (x1 the
// smallest magnitude of the sample) becomes 0 without a message.
float askLocation(Machine& machine, float x1);

}  // namespace velmora
