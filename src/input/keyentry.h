// KEYENTRY, the form field editor: shows a set of fixed-width fields, each
// after its prompt, and lets the user move between them and edit them until
// F2 (continue) or F1 (end) is pressed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Machine;

// Characters a field type takes: a code range plus extra characters, and
// whether lower-case letters are raised to capitals first.
struct FieldType {
  char low;
  char high;
  std::string_view extra;
  bool capitals;
};

inline constexpr int16_t kFieldTypeCount = 17;
// Type codes 1..17; an unknown code takes no characters.
const FieldType& fieldType(int16_t code);
// True when the (already raised) character is allowed by the type.
bool fieldTypeAllows(const FieldType& type, uint8_t ch);

inline constexpr int kHelpLineCount = 17;
inline constexpr int kHelpLineWidth = 49;
inline constexpr int kHelpRow = 4;
inline constexpr int kHelpCol = 12;
// The help panel lines as stored: bytes 0x00..0x1F and the quotation mark
// shifted up by 0x80 (mapLowGlyphs turns them back).
extern const char* const kStoredHelpLines[kHelpLineCount];

// Runs the editor on `count` fields (all vectors zero-based, `count` entries).
// exitCode in: 0 form mode (colours 7 on 0, "[F4] - HELP", the help panel),
// anything else plain mode (drawn with Machine::printAt, so it also works on a
// graph screen). Out: -1 after F1, else unchanged. values receives the text
// (exactly the field's width) of every field the user left; the field that
// was current at F1 keeps its old value.
// A number field (type 3) whose number lies beyond the single range cannot be
// left except with F1: the buzz, a message on the form's message row, and the
// field stays current with the text as typed. The editor starts in field
// firstField (1..count).
void KEYENTRY(Machine& machine, int16_t count, const std::vector<std::string>& prompts,
              const std::vector<int16_t>& fieldTypes, const std::vector<int16_t>& fieldLengths,
              const std::vector<int16_t>& fieldRows, const std::vector<int16_t>& fieldCols,
              std::vector<std::string>& values, int16_t& exitCode, int16_t firstField = 1);

// Row of the forms' one-line messages, between the fields and the footer.
inline constexpr int kFormMessageRow = 23;
// Shows a one-line message on the form's message row (blanks it for an empty
// message); attributes and the cursor stay.
void showFormMessage(Machine& machine, std::string_view message);

}  // namespace velmora
