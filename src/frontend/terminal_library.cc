// The terminal front end lives in the terminal library, libvelmora-terminal.so
// beside the program, with curses and chafa behind it: it is loaded only when
// the interactive program takes over a terminal, so that the batch commands,
// the headless runs and the Python module load neither. The library takes
// the rest of the program's code from the program itself.
#include <memory>
#include <string>

#include "frontend/curses_frontend.h"
#include "platform/own_library.h"

namespace velmora {

std::unique_ptr<Frontend> makeCursesFrontend(const CursesOptions& options) {
  using OpenFunction = Frontend* (*)(const CursesOptions&);
  std::string why;
  auto* open = reinterpret_cast<OpenFunction>(
      ownLibrarySymbol("libvelmora-terminal.so", "velmora_open_curses_frontend", &why));
  if (open == nullptr) throw TerminalUnavailable("the terminal front end cannot be loaded: " + why);
  return std::unique_ptr<Frontend>(open(options));
}

}  // namespace velmora
