#include "shell/main_loop.h"

#include "platform/machine.h"
#include "shell/startup.h"

namespace velmora {

void runProgram(ProgramState& state, Machine& machine, std::string_view commandLine) {
  if (!startUp(state, machine, commandLine)) return;
  machine.text.clear();
  machine.text.print("The file menu is not built yet. Press any key to end.");
  machine.waitKey();
}

}  // namespace velmora
