// The analysis options form: eight fields (distribution, confidence level,
// percentile, units not in the file, right-censoring, AutoPrint) run by
// KEYENTRY and turned into AnalysisOptions.
#pragma once

#include "model/program_state.h"

namespace velmora {

class Machine;

// How a form was left: F2 (go on) or F1 (the caller ends the program).
enum class FormExit { Continue, End };

// Number of fields of the options form.
inline constexpr int kOptionsFieldCount = 8;
// Row of the footer that both forms show.
inline constexpr int kFormFooterRow = 24;

// The forms' footer: "[F1] - END" and "[F2] - CONTINUE" (the word bright) on
// row 24; the colour is left at 7 on 0.
void drawFormFooter(Machine& machine);

// Shows the form from its defaults in formValues 1..8 and runs the editor.
// F1 clears the screen and returns End. F2 derives state.options and, when
// automatic printing is on, copies the filled-in form to the printer.
FormExit runOptionsForm(ProgramState& state, Machine& machine);

// Turns formValues 1..8 into state.options; a percentile of 0 also rewrites
// field 3 to "50".
void deriveAnalysisOptions(ProgramState& state);

}  // namespace velmora
