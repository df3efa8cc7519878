// The file menu: the data files of the current directory, gathered into
// `fileNames`, shown numbered, and the user's choice of what to do next.
#pragma once

#include "model/program_state.h"

namespace velmora {

class Machine;

enum class MenuResult { Chosen, End };

// Menu head: lists the data files (extension "dat" in any case, base name of
// 1 to 8 characters without blanks, in name order) on the cleared 80x25
// screen and reads `fileNames` / `fileCount` back from the listing's cells.
// `fileRealNames` holds the real file name of every data file found, in the
// same order: entry k - 1 opens menu entry k, and the entries past
// `fileCount` are the files beyond the menu's 75 places, which the listing
// leaves out and the menu display counts.
// Returns how many files have the data extension but a name the menu cannot
// show (too long, blanks, characters outside code page 437). Raises code 53
// at loc::kDirectoryListing when no file has the data extension at all.
int gatherFileList(ProgramState& state, Machine& machine);

// Menu display and reply: shows the gathered list from memory, asks for a
// number until a reply is valid (the bell and the list again otherwise) and
// leaves the reply in `fileChoice`. 0 clears the screen and gives End.
// unshownFiles, from gatherFileList, is counted under the list.
MenuResult showMenuAndChoose(ProgramState& state, Machine& machine, int unshownFiles = 0);

}  // namespace velmora
