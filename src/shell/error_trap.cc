#include "shell/error_trap.h"

#include "platform/error_report.h"
#include "platform/machine.h"

namespace velmora {

bool isNoDataFileFailure(const ProgramError& error) {
  return error.code() == err::kFileNotFound && error.location() == loc::kDirectoryListing;
}

void showErrorReport(Machine& machine, const ProgramError& error) {
  machine.graphics.setMode(0);
  machine.text.setRows(25);
  machine.text.setColour(7, 0);
  machine.text.clear();
  machine.text.print(errorReport(error));
  machine.text.newline();
}

}  // namespace velmora
