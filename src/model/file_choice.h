// The choice of a data file at the menu, as loading needs it: the menu entry
// that the reply names and the names that messages show for a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/program_state.h"

namespace velmora {

// Menu replies: a new file, and the offset that asks for a file to be read
// directly.
inline constexpr float kNewFileReply = 99;
inline constexpr float kDirectReadOffset = 100;

// Entry of `fileNames` (1-based) that `fileChoice` names: the reply rounded
// half to even, less 100 above 100. 0 when it names no entry (99, a new file,
// among them).
int chosenFileEntry(const ProgramState& state);

// Code-page-437 text of a UTF-8 file name; none when the name holds invalid
// UTF-8, a control character or a character the code page lacks.
std::optional<std::string> cp437FileName(std::string_view utf8);

// A path as one screen row shows it: code page 437, unknown characters as
// "?", cut to the screen width.
std::string shownPath(const std::string& path);

// A data file's name as the screen shows it: the base name of its menu entry
// with the real extension, so "run1.Dat" of entry "run1    " shows as
// "run1.Dat". A name not in the list shows as itself in code page 437.
std::string shownFileName(const ProgramState& state, const std::string& realName);

}  // namespace velmora
