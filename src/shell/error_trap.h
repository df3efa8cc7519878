// The program's error trap: the one place where failures are caught.
#pragma once

#include <string>

#include "platform/program_error.h"

namespace velmora {

class Machine;

// The listing of the menu head found no data file: the new-file path.
bool isNoDataFileFailure(const ProgramError& error);

// The report row is errorReport (platform/program_error.h).

// Clears the screen and prints the report on its first row.
void showErrorReport(Machine& machine, const ProgramError& error);

}  // namespace velmora
