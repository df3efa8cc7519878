#include "input/data_entry_form.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "input/data_loading.h"
#include "input/keyentry.h"
#include "model/file_choice.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/number_format.h"
#include "platform/program_error.h"

namespace velmora {

namespace {

constexpr int16_t kNewFileChoice = 99;
constexpr int kGridRows = 20;
constexpr int kGridFirstRow = 3;
constexpr int kGridFirstCol = 2;
constexpr int kGridColStep = 11;  // 0x10, nine characters, 0x11
constexpr int kNameWidth = 8;

struct FormField {
  const char* prompt;
  int16_t type;
  int16_t length;
  int16_t row;
  int16_t col;
};

constexpr FormField kSaveField = {"Save file? (Y/N) :\x10", 10, 1, 1, 2};
constexpr FormField kNameField = {"Filename? (8 char) :\x10", 5, kNameWidth, 1, 26};
constexpr const char* kValuePrompt = "\x10";
constexpr int16_t kValueType = 3;
constexpr char kFieldEndGlyph[] = "\x11";
constexpr char kDataHeading[] = "Data \x19";

const std::string kBlankValue(kFormValueWidth, ' ');

bool isAllBlanks(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return up(x) == up(y);
  });
}

}  // namespace

int16_t dataFieldRow(int k) {
  return static_cast<int16_t>(kGridFirstRow + (k - kFirstValueField) % kGridRows);
}

int16_t dataFieldPromptCol(int k) {
  return static_cast<int16_t>(kGridFirstCol + kGridColStep * ((k - kFirstValueField) / kGridRows));
}

FormExit runDataEntryForm(ProgramState& state, Machine& machine) {
  auto& fv = state.formValues;
  for (int k = kFirstValueField; k <= kDataFormFieldCount; ++k) fv[k] = kBlankValue;

  const long choice = roundHalfEven(state.fileChoice);
  if (choice == kNewFileChoice) {
    fv[1] = "Y";
    fv[2] = "NEWFILE ";
  } else {
    if (choice < 1 || choice > static_cast<long>(state.fileNames.size()) ||
        choice > static_cast<long>(state.fileRealNames.size())) {
      raiseError(err::kSubscriptOutOfRange, loc::kDataFormFileEntry);
    }
    fv[1] = "N";
    fv[2] = state.fileNames[choice - 1];
    fv[2].resize(kNameWidth, ' ');
    readFileIntoForm(state, machine, state.fileRealNames[choice - 1]);
  }

  machine.text.clear();
  machine.text.locate(2, 4);
  machine.text.print(kDataHeading);

  std::vector<std::string> prompts, values;
  std::vector<int16_t> types, lengths, rows, cols;
  const auto addField = [&](const char* prompt, int16_t type, int16_t length, int16_t row,
                            int16_t col, const std::string& value) {
    prompts.emplace_back(prompt);
    types.push_back(type);
    lengths.push_back(length);
    rows.push_back(row);
    cols.push_back(col);
    values.push_back(value);
  };
  addField(kSaveField.prompt, kSaveField.type, kSaveField.length, kSaveField.row, kSaveField.col,
           fv[1]);
  addField(kNameField.prompt, kNameField.type, kNameField.length, kNameField.row, kNameField.col,
           fv[2]);
  for (int k = kFirstValueField; k <= kDataFormFieldCount; ++k) {
    addField(kValuePrompt, kValueType, kFormValueWidth, dataFieldRow(k), dataFieldPromptCol(k),
             fv[k]);
  }
  for (size_t i = 0; i < prompts.size(); ++i) {
    const int endCol = cols[i] + static_cast<int>(prompts[i].size()) + lengths[i];
    writeText(machine, rows[i], endCol, kFieldEndGlyph);
  }
  drawFormFooter(machine);

  int16_t exitCode = 0;
  KEYENTRY(machine, kDataFormFieldCount, prompts, types, lengths, rows, cols, values, exitCode);
  if (exitCode == -1) {
    machine.text.clear();
    return FormExit::End;
  }
  for (int k = 1; k <= kDataFormFieldCount; ++k) fv[k] = values[k - 1];

  if (fv[1] == "Y") saveDataFile(machine, fv[2], fv);
  if (state.options.autoPrint & 1) printScreen(machine);
  return FormExit::Continue;
}

void saveDataFile(Machine& machine, const std::string& nameField,
                  const std::array<std::string, kFormValueCount + 1>& formValues) {
  std::string base = nameField;
  base.erase(base.find_last_not_of(' ') + 1);  // npos + 1 == 0 clears an all-blank name
  // The name goes to the file system as typed, but only into the current
  // directory, and ".DAT" alone would be a hidden file that no menu lists.
  if (base.empty() || base.find('/') != std::string::npos) {
    raiseError(err::kBadFileName, loc::kSaveFileName);
  }
  const std::string name = base + ".DAT";  // code page 437, as the form shows it

  // An existing file whose name, as the menu shows it, matches without regard
  // to case is replaced under its own name; an exact match wins, then the
  // first in name order. A new file gets the typed name.
  std::vector<std::string> existing = machine.files.listFiles(loc::kSaveListing);
  std::sort(existing.begin(), existing.end());
  std::string realName;
  for (const std::string& file : existing) {
    const std::optional<std::string> shown = cp437FileName(file);
    if (!shown || !sameIgnoringCase(*shown, name)) continue;
    if (*shown == name) {
      realName = file;
      break;
    }
    if (realName.empty()) realName = file;
  }
  if (realName.empty()) realName = cp437ToUtf8(name);

  std::string content;
  for (int k = kFirstValueField; k <= kDataFormFieldCount; ++k) {
    if (isAllBlanks(formValues[k])) break;
    std::string line = formValues[k];
    line.resize(kFormValueWidth, ' ');
    content += line;
    content += "\r\n";
  }
  machine.files.writeFile(realName, content, loc::kSaveWrite);
}

}  // namespace velmora
