// Libraries of the program's own that hold the pieces only some runs need
// (the terminal front end with curses and chafa, the page encoders with
// libpng and cairo), so that a run that draws nothing loads none of the
// libraries behind them. They are found only in the folder of the file that
// holds this code: the program (the file /proc/self/exe names) or the Python
// module; never through a path from the environment or the current folder.
#pragma once

#include <string>

namespace velmora {

// The address of symbol in the library fileName of that folder, loaded on
// the first call and kept for the rest of the process (what it returns
// stays valid); nullptr, with the reason in *why when why is given, when
// the library or the symbol is missing.
void* ownLibrarySymbol(const char* fileName, const char* symbol, std::string* why = nullptr);

// The folder of the file that holds this code, with a trailing slash; empty
// when it cannot be told.
std::string ownFolder();

}  // namespace velmora
