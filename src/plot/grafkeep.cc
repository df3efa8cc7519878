#include "plot/grafkeep.h"

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "shell/program_state.h"

namespace velmora {
namespace {

constexpr uint8_t kEscCode = 27;

// The print-screen service prints as if right Shift were held; the status
// byte is given back exactly as it was.
void printWithShift(Machine& machine) {
  const uint8_t saved = machine.keyboardStatus;
  machine.keyboardStatus = static_cast<uint8_t>(saved | kStatusRightShift);
  printScreen(machine);
  machine.keyboardStatus = saved;
}

}  // namespace

void GRAFKEEP(ProgramState&, Machine& machine, const std::string& plotFileName, int16_t autoPrint,
              int16_t) {
  if ((autoPrint & 3) == 1) {
    // Text pages only: the graph is not held.
  } else if ((autoPrint & 2) == 2) {
    printWithShift(machine);
  } else {
    // The graph stays until the user leaves it; each wait is for one key,
    // and the front end ends the run when no key can come.
    for (;;) {
      const PcKey key = machine.waitKey();
      if (!key.extended() && key.code == kEscCode) break;
      machine.bell();
    }
  }
  machine.files.removeFile(plotFileName, loc::kPlotFileDelete);
}

}  // namespace velmora
