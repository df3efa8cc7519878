#include "input/keyentry.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/number_format.h"
#include "platform/text_screen.h"

namespace velmora {

namespace {

constexpr std::string_view kFileNameExtras = " !#$%&'()-0123456789_`{}.:";

// Indexed by type code; entry 0 takes nothing and stands for unknown codes.
constexpr FieldType kFieldTypes[kFieldTypeCount + 1] = {
    {'\x01', '\x00', "", true},          // 0: no characters
    {'!', '~', " ", true},               // 1: printable, blank
    {' ', '~', "", true},                // 2: printable (graph-screen file names)
    {'0', '9', " +-.E", true},           // 3: numbers (data and censor values)
    {'A', 'Z', " ", true},               // 4: letters
    {'@', 'Z', kFileNameExtras, true},   // 5: file names of the data entry form
    {'0', '9', " ", true},               // 6: whole numbers
    {'X', 'Z', " APL", true},            // 7
    {'0', '1', " ", true},               // 8
    {'0', '9', "-. ", true},             // 9
    {'N', 'N', "Y", true},               // 10: save answer
    {'0', '9', ". ", true},              // 11
    {'0', '9', "-. L", true},            // 12
    {'N', 'N', "TGX", true},             // 13: AutoPrint option
    {'N', 'N', "LW", true},              // 14: distribution
    {'A', 'A', "D", true},               // 15
    {'B', 'C', "S", true},               // 16
    {'#', 'z', kFileNameExtras, false},  // 17: file names, case kept
};

constexpr uint8_t kEnterCode = 13;
constexpr uint8_t kBackspaceCode = 8;
constexpr uint8_t kTabCode = 9;
constexpr uint8_t kEscCode = 27;

constexpr uint8_t kAcceptedScans[] = {
    keys::kLeft, keys::kRight,   keys::kUp,       keys::kDown, keys::kHome, keys::kEnd, keys::kIns,
    keys::kDel,  keys::kCtrlEnd, keys::kShiftTab, keys::kF1,   keys::kF2,   keys::kF4,
};

constexpr int kFooterRow = 24;
constexpr int kHelpKeyCol = 59;
constexpr std::string_view kHelpKeyText = "[F4] - HELP";
constexpr int kFormForeground = 7;
constexpr int kFormBackground = 0;
constexpr int kFormMessageCol = 2;
constexpr int16_t kNumberFieldType = 3;

enum class Leave { Forward, Backward, Continue, Help, End };

// The field's text is always exactly its width.
std::string fitToWidth(const std::string& value, int width) {
  std::string text = value.substr(0, static_cast<size_t>(width));
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

// One field being edited: its place, its text, the cursor and insert mode.
class FieldEditor {
 public:
  FieldEditor(Machine& machine, const FieldType& type, int row, int col, int width,
              const std::string& value)
      : machine_(machine),
        type_(type),
        row_(row),
        col_(col),
        width_(width),
        text_(fitToWidth(value, width)) {}

  // Edits until a key leaves the field; returns how it was left.
  Leave run() {
    machine_.discardTypeAhead();
    showCursor();
    for (;;) {
      const PcKey key = machine_.waitKey();
      if (key.extended()) {
        if (auto leave = extendedKey(key.scan)) return *leave;
      } else {
        if (auto leave = plainKey(key.code)) return *leave;
      }
    }
  }

  const std::string& text() const { return text_; }

 private:
  std::optional<Leave> plainKey(uint8_t ch) {
    if (type_.capitals && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
    if (ch == kEnterCode || ch == kTabCode) return Leave::Forward;
    if (ch == kBackspaceCode) {
      if (pos_ == 1) {
        machine_.buzz();
      } else {
        --pos_;
        deleteAtCursor();
      }
      return std::nullopt;
    }
    if (!fieldTypeAllows(type_, ch)) {
      refuse();
      return std::nullopt;
    }
    if (ch < ' ') return std::nullopt;  // no type takes control codes
    if (pos_ > width_) {
      machine_.bell();
    } else if (!insert_) {
      text_[pos_ - 1] = static_cast<char>(ch);
      ++pos_;
      redraw();
    } else if (text_.back() == ' ') {
      text_.insert(text_.begin() + (pos_ - 1), static_cast<char>(ch));
      text_.pop_back();
      ++pos_;
      redraw();
    } else {
      machine_.buzz();
    }
    return std::nullopt;
  }

  std::optional<Leave> extendedKey(uint8_t scan) {
    if (std::find(std::begin(kAcceptedScans), std::end(kAcceptedScans), scan) == std::end(kAcceptedScans)) {
      refuse();
      return std::nullopt;
    }
    if (insert_ && scan != keys::kIns) setInsert(false);
    switch (scan) {
      case keys::kIns: setInsert(!insert_); break;
      case keys::kHome: pos_ = 1; break;
      case keys::kLeft:
        if (pos_ > 1) {
          --pos_;
          machine_.discardTypeAhead();
        } else {
          machine_.buzz();
        }
        break;
      case keys::kRight:
        if (pos_ < width_) {
          ++pos_;
          machine_.discardTypeAhead();
        } else {
          machine_.buzz();
        }
        break;
      case keys::kEnd: {
        const size_t last = text_.find_last_not_of(' ');
        if (last == std::string::npos) {
          pos_ = 1;
        } else {
          pos_ = std::min(static_cast<int>(last) + 2, width_);
        }
        break;
      }
      case keys::kDel: deleteAtCursor(); break;
      case keys::kCtrlEnd:
        if (pos_ <= width_) {
          std::fill(text_.begin() + (pos_ - 1), text_.end(), ' ');
          redraw();
        }
        break;
      case keys::kDown: return Leave::Forward;
      case keys::kF2: return Leave::Continue;
      case keys::kF4: return Leave::Help;
      case keys::kUp:
      case keys::kShiftTab: return Leave::Backward;
      case keys::kF1: return Leave::End;
      default: break;
    }
    showCursor();
    return std::nullopt;
  }

  // A key the field does not take: the buzz, and keys typed after it in
  // haste are dropped so that they do not land in the field.
  void refuse() {
    machine_.buzz();
    machine_.discardTypeAhead();
  }

  void deleteAtCursor() {
    if (pos_ > width_) {
      showCursor();
      return;
    }
    text_.erase(static_cast<size_t>(pos_ - 1), 1);
    text_.push_back(' ');
    redraw();
  }

  void setInsert(bool on) {
    insert_ = on;
    machine_.text.setCursorShape(on ? CursorShape::Insert : CursorShape::Normal);
  }

  void redraw() {
    machine_.text.setCursorVisible(false);
    machine_.printAt(row_, col_, text_);
    showCursor();
  }

  void showCursor() {
    const int column = std::min(col_ + pos_ - 1, machine_.text.cols());
    machine_.text.locate(row_, column);
    machine_.text.setCursorVisible(true);
  }

  Machine& machine_;
  const FieldType& type_;
  int row_;
  int col_;
  int width_;
  std::string text_;
  int pos_ = 1;  // 1..width + 1
  bool insert_ = false;
};

// Shows the help panel over the form until Esc, then puts back what it covered.
void showHelpPanel(Machine& machine, const std::vector<std::string>& lines) {
  TextScreen& screen = machine.text;
  std::vector<Cell> saved;
  saved.reserve(kHelpLineCount * kHelpLineWidth);
  for (int r = 0; r < kHelpLineCount; ++r) {
    for (int c = 0; c < kHelpLineWidth; ++c) saved.push_back(screen.cell(kHelpRow + r, kHelpCol + c));
  }
  for (int r = 0; r < kHelpLineCount; ++r) machine.printAt(kHelpRow + r, kHelpCol, lines[r]);
  for (;;) {
    const PcKey key = machine.waitKey();
    if (!key.extended() && key.code == kEscCode) break;
    machine.bell();
  }
  size_t i = 0;
  for (int r = 0; r < kHelpLineCount; ++r) {
    for (int c = 0; c < kHelpLineWidth; ++c) screen.setCell(kHelpRow + r, kHelpCol + c, saved[i++]);
  }
}

}  // namespace

// Blanks are stored as they are; the arrows (0x18..0x1B) and the quotation
// mark are stored shifted.
const char* const kStoredHelpLines[kHelpLineCount] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xBB",
    "\xBA         HELP - EDITING THE FORM FIELDS        \xBA",
    "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xB6",
    "\xBA Enter  Tab  \x99  next field                     \xBA",
    "\xBA Shift-Tab  \x98   previous field                 \xBA",
    "\xBA \x9B  \x9A           cursor left / right            \xBA",
    "\xBA Home  End      start of field / end of text   \xBA",
    "\xBA Ins            insert on / off                \xBA",
    "\xBA Del            delete character at cursor     \xBA",
    "\xBA Backspace      delete character before it     \xBA",
    "\xBA Ctrl-End       blank field from the cursor    \xBA",
    "\xBA F2             CONTINUE with these entries    \xBA",
    "\xBA F1             END the program                \xBA",
    "\xBA F4             this help, then next field     \xBA",
    "\xBA A key the field does not take buzzes; typing  \xBA",
    "\xBA past the end of the field rings the bell.     \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD Press \xA2"
    "Esc\xA2 to return to the form \xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};

const FieldType& fieldType(int16_t code) {
  if (code < 1 || code > kFieldTypeCount) return kFieldTypes[0];
  return kFieldTypes[code];
}

bool fieldTypeAllows(const FieldType& type, uint8_t ch) {
  const auto low = static_cast<uint8_t>(type.low);
  const auto high = static_cast<uint8_t>(type.high);
  if (ch >= low && ch <= high) return true;
  return ch != 0 && type.extra.find(static_cast<char>(ch)) != std::string_view::npos;
}

void KEYENTRY(Machine& machine, int16_t count, const std::vector<std::string>& prompts,
              const std::vector<int16_t>& fieldTypes, const std::vector<int16_t>& fieldLengths,
              const std::vector<int16_t>& fieldRows, const std::vector<int16_t>& fieldCols,
              std::vector<std::string>& values, int16_t& exitCode, int16_t firstField) {
  // Never run past the shortest table the caller gave.
  const int n = static_cast<int>(
      std::min({static_cast<size_t>(std::max<int16_t>(count, 0)), prompts.size(), fieldTypes.size(),
                fieldLengths.size(), fieldRows.size(), fieldCols.size(), values.size()}));
  if (n == 0) return;
  const bool formMode = exitCode == 0;

  std::vector<std::string> helpLines;
  if (formMode) {
    for (const char* stored : kStoredHelpLines) {
      std::string line = stored;
      mapLowGlyphs(line);
      helpLines.push_back(std::move(line));
    }
    machine.text.setColour(kFormForeground, kFormBackground);
  }

  machine.text.setCursorVisible(false);
  machine.text.setCursorShape(CursorShape::Normal);
  for (int i = 0; i < n; ++i) {
    machine.printAt(fieldRows[i], fieldCols[i], prompts[i]);
    machine.printAt(fieldRows[i], fieldCols[i] + static_cast<int>(prompts[i].size()),
                    fitToWidth(values[i], std::max<int16_t>(fieldLengths[i], 0)));
  }
  if (formMode) machine.printAt(kFooterRow, kHelpKeyCol, kHelpKeyText);

  int f = firstField;
  // Text of a field refused on leaving: the field is entered again with it.
  std::optional<std::string> refusedText;
  bool messageShown = false;
  for (;;) {
    if (f < 1) f = n;
    if (f > n) f = 1;
    const int i = f - 1;
    FieldEditor editor(machine, fieldType(fieldTypes[i]), fieldRows[i],
                       fieldCols[i] + static_cast<int>(prompts[i].size()),
                       std::max<int16_t>(fieldLengths[i], 0), refusedText.value_or(values[i]));
    refusedText.reset();
    const Leave leave = editor.run();

    machine.text.setCursorVisible(false);
    machine.text.setCursorShape(CursorShape::Normal);
    if (leave == Leave::End) {
      exitCode = -1;
      return;
    }
    // Such a number could never be read back, so it never leaves the field:
    // one beyond the singles, and one that is not 0 but would read as 0 (or
    // as less than a data file holds), where 0 ends the list of values.
    const bool tooLarge = fieldTypes[i] == kNumberFieldType && numericValueOverflows(editor.text());
    const bool tooSmall = fieldTypes[i] == kNumberFieldType && numericValueBelowSingles(editor.text());
    if (tooLarge || tooSmall) {
      machine.buzz();
      if (formMode) {
        std::string typed = editor.text();
        typed.erase(typed.find_last_not_of(' ') + 1);
        typed.erase(0, typed.find_first_not_of(' '));
        std::string message = typed + " is out of range";
        if (tooSmall) {
          message += ": the smallest a data file holds is";
          appendGeneralNumber(message, std::numeric_limits<float>::min());
        }
        showFormMessage(machine, message);
        messageShown = true;
      }
      refusedText = editor.text();
      continue;
    }
    if (messageShown) {
      showFormMessage(machine, "");
      messageShown = false;
    }
    if (leave == Leave::Help && formMode) showHelpPanel(machine, helpLines);
    values[i] = editor.text();
    if (leave == Leave::Continue) return;
    f += leave == Leave::Backward ? -1 : 1;
  }
}

void showFormMessage(Machine& machine, std::string_view message) {
  const size_t width = static_cast<size_t>(TextScreen::kCols - kFormMessageCol);
  std::string line(message.substr(0, width));
  line.resize(width, ' ');
  machine.text.writeText(kFormMessageRow, kFormMessageCol, line);
}

}  // namespace velmora
