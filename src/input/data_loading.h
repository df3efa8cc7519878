// Data files and the three ways a file becomes the sample: through the data
// entry form, read directly, or read as pre-ranked points.
//
// A data file is text; items are separated by commas or line ends (CR LF, LF
// or CR), blanks before an item are skipped and blank lines hold no item.
// A value list holds one number per item, a negative one being a unit
// suspended at its absolute value; a pre-ranked file holds pairs x, F.
//
// Files that cannot be read raise ProgramError as every file operation does.
// Contents that cannot be analysed throw BadData instead: the main loop
// catches it, shows it with reportBadData and returns to the file menu. It is
// thrown before anything of the sample or the form's name is replaced, and
// nothing is written to any file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "input/sample_reader.h"
#include "model/program_state.h"

namespace velmora {

class Machine;

// Values the data entry form holds.
inline constexpr int DATA_CAPACITY = 140;
// Characters of a value in the data entry form.
inline constexpr int kFormValueWidth = 9;

namespace loc {
inline constexpr int32_t kReadFileIntoForm = 2300;
inline constexpr int32_t kReadDirect = 2310;
inline constexpr int32_t kReadPreRanked = 2320;
// A loading path asked for a file entry that does not exist.
inline constexpr int32_t kLoadNoFileEntry = 2330;
}  // namespace loc

// Form path: fills `formValues` 3..142 with the file's first 140 items, each
// padded to 9 characters (9 blanks where the file ends); true when the file
// holds more items than that. Throws BadData for an item longer than 9
// characters.
bool readFileIntoForm(ProgramState& state, Machine& machine, const std::string& realFileName);

// Form path after the data entry form: the values of fields 3.. up to the
// first one whose value is 0 become `dataValues`, with the units not in the
// file appended. Throws BadData when the sample would be empty.
void convertFormToSample(ProgramState& state, Machine& machine);

// Direct path (`fileChoice` above 100): the first 8000 numbers of the file
// entry `fileChoice` - 100 become `dataValues`, zero included, with the units
// not in the file appended; `formValues` 2 names the file. Throws BadData for
// an item that is not a number and for an empty sample.
void loadDirect(ProgramState& state, Machine& machine);

// Pre-ranked path: points x, F of the file entry `fileChoice` - 100 become
// `pointValues` and `pointRanks` up to the first point past the right-censor
// limits; `sampleSize` is inverted from the first F. Throws BadData for an
// item that is not a number, an F outside (0, 1], a point without its F, no
// point at all, and a `fileChoice` that is not a file number plus 100.
void loadPreRanked(ProgramState& state, Machine& machine);

// Clears the screen, shows the message of a BadData and waits for a key.
void reportBadData(Machine& machine, const std::string& message);

}  // namespace velmora
