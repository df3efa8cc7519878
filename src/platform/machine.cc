#include "platform/machine.h"

namespace velmora {

void Machine::printAt(int row, int col, std::string_view cp437) {
  if (graphicsShown()) {
    graphics.printAt(row, col, cp437);
    return;
  }
  text.locate(row, col);
  text.print(cp437);
}

}  // namespace velmora
