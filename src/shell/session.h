// The interactive program: the emulated PC built for the chosen front end
// (the terminal, or the headless key script and screen log), the program run
// under its error trap, and every way out reported.
#pragma once

#include "shell/command_line.h"

namespace velmora {

// Runs the program for the command line; its exit status (0 normal end, 1 a
// failure the error trap reported or a screen log that could not be
// written, 2 a device or program refused at start-up, 3 the key script used
// up, 128 + N a stop signal, 130 Ctrl-C).
int runSession(const CommandLine& options);

}  // namespace velmora
