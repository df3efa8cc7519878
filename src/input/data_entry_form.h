// The data entry form: a file-name field, a save answer and a grid of 140
// value fields, run by KEYENTRY; on the answer Y the values are saved as a
// data file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "input/options_form.h"
#include "model/program_state.h"

namespace velmora {

class Machine;

// Fields of the form: save answer, file name, then the 140 values.
inline constexpr int kDataFormFieldCount = 142;
inline constexpr int kFirstValueField = 3;

namespace loc {
inline constexpr int32_t kDataFormFileEntry = 2400;  // the menu's file entry
inline constexpr int32_t kSaveListing = 2410;        // looking for the old file
inline constexpr int32_t kSaveFileName = 2411;       // a name we refuse
inline constexpr int32_t kSaveWrite = 2412;          // writing the file
}  // namespace loc

// Place of data field k (3..142): 7 columns of 20 rows, filled down.
int16_t dataFieldRow(int k);
int16_t dataFieldPromptCol(int k);

// Shows the form for a new file (fileChoice 99) or the listed file
// fileChoice, runs the editor and saves on the answer Y. F1 clears the screen
// and returns End without saving. Under automatic printing the edited form is
// copied to the printer. A save name that saveNameProblem refuses, an
// existing data file other than the one loaded that the user does not want
// replaced, the file loaded when it holds more values than the form shows
// (its part never replaces it), and a save that fails (reported on the form
// with its error report and reason) bring the editor back on the name field
// with every value kept.
FormExit runDataEntryForm(ProgramState& state, Machine& machine);

// Why the form's name field cannot name a data file that the menu lists
// again (empty, blanks inside, a leading dot, a character no DOS name holds),
// as a one-line message; none when it can.
std::optional<std::string> saveNameProblem(const std::string& nameField);

// Writes fields 3.. up to the first all-blank one, 9 characters and CR LF
// each, as the file NAME.DAT (NAME = the name field without trailing blanks).
// A file of the directory whose name matches without regard to case is
// replaced under its own name. A name with "/" or no name at all raises
// ProgramError 64 (bad file name); a failed write raises the file system's
// error and leaves the old file as it was.
void saveDataFile(Machine& machine, const std::string& nameField,
                  const std::array<std::string, kFormValueCount + 1>& formValues);

}  // namespace velmora
