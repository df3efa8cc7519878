// The program from start-up to its end: the file menu, the options form,
// loading, ranking, the analysis and the plots, round and round.
#pragma once

#include <string_view>

#include "model/program_state.h"

namespace velmora {

class Machine;
class Printer;

// Ranks the loaded sample by the options; under automatic printing a form
// feed first ends the printed page of the forms.
void rankLoadedSample(ProgramState& state, Printer& printer);

// Runs the program on the machine; returns when the user ends it. Failures
// other than the handled ones leave as ProgramError for the trap.
void runProgram(ProgramState& state, Machine& machine, std::string_view commandLine);

}  // namespace velmora
