#include "input/data_entry_form.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "input/data_loading.h"
#include "input/keyentry.h"
#include "model/file_choice.h"
#include "platform/cp437.h"
#include "platform/error_report.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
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
constexpr uint8_t kEscKey = 27;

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

bool isAllBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return up(x) == up(y);
  });
}

// The name field without its padding: the base name of the file.
std::string baseNameOf(const std::string& nameField) {
  std::string base = nameField;
  base.erase(base.find_last_not_of(' ') + 1);  // npos + 1 == 0 clears an all-blank name
  return base;
}

// The file a save under `base` writes: an existing file whose name, as the
// menu shows it, matches NAME.DAT without regard to case is replaced under
// its own name (an exact match wins, then the first in name order); a new
// file gets the typed name.
struct SaveTarget {
  std::string realName;
  bool exists = false;
};

SaveTarget findSaveTarget(Machine& machine, const std::string& base) {
  const std::string name = base + ".DAT";  // code page 437, as the form shows it
  std::vector<std::string> existing = machine.files.listFiles(loc::kSaveListing);
  std::sort(existing.begin(), existing.end());
  SaveTarget target;
  for (const std::string& file : existing) {
    const std::optional<std::string> shown = cp437FileName(file);
    if (!shown || !sameIgnoringCase(*shown, name)) continue;
    if (*shown == name) {
      target.realName = file;
      break;
    }
    if (target.realName.empty()) target.realName = file;
  }
  target.exists = !target.realName.empty();
  if (!target.exists) target.realName = cp437ToUtf8(name);
  return target;
}

void writeDataFile(Machine& machine, const std::string& realName,
                   const std::array<std::string, kFormValueCount + 1>& formValues) {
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

constexpr int16_t kNameFieldNumber = 2;
constexpr int kMessageCol = 2;

// Asks on the message row whether an existing file is to be replaced: Y
// (either case) replaces, N or Esc keeps it; other keys buzz.
bool confirmReplace(Machine& machine, const std::string& shownName) {
  const std::string question = shownName + " exists. Replace it? (Y/N)";
  showFormMessage(machine, question);
  machine.text.locate(kFormMessageRow, kMessageCol + static_cast<int>(question.size()) + 1);
  machine.text.setCursorVisible(true);
  bool replace = false;
  for (;;) {  // ends with an answer
    const PcKey key = machine.waitKey();
    if (!key.extended() && (key.code == 'Y' || key.code == 'y')) {
      replace = true;
      break;
    }
    if (!key.extended() && (key.code == 'N' || key.code == 'n' || key.code == kEscKey)) break;
    machine.buzz();
  }
  machine.text.setCursorVisible(false);
  showFormMessage(machine, "");
  return replace;
}

}  // namespace

std::optional<std::string> saveNameProblem(const std::string& nameField) {
  const std::string base = baseNameOf(nameField);
  if (base.empty()) return "Type a file name to save under";
  if (base.find(' ') != std::string::npos) return "A file name cannot hold blanks";
  if (base.front() == '.') return "A file name cannot start with a dot";
  // The drive separator; "/" would leave the folder.
  if (base.find_first_of(":/") != std::string::npos) return "A file name cannot hold \":\" or \"/\"";
  return std::nullopt;
}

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
  // A file with values past the form's last field: the form holds only part of it.
  bool loadedHoldsMore = false;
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
    loadedHoldsMore = readFileIntoForm(state, machine, state.fileRealNames[choice - 1]);
  }

  machine.text.clear();
  machine.text.locate(2, 4);
  machine.text.print(kDataHeading);

  std::vector<std::string> prompts, values;
  std::vector<int16_t> types, lengths, rows, cols;
  const auto addField = [&](const char* prompt, int16_t type, int16_t length, int16_t row, int16_t col,
                            const std::string& value) {
    prompts.emplace_back(prompt);
    types.push_back(type);
    lengths.push_back(length);
    rows.push_back(row);
    cols.push_back(col);
    values.push_back(value);
  };
  addField(kSaveField.prompt, kSaveField.type, kSaveField.length, kSaveField.row, kSaveField.col, fv[1]);
  addField(kNameField.prompt, kNameField.type, kNameField.length, kNameField.row, kNameField.col, fv[2]);
  for (int k = kFirstValueField; k <= kDataFormFieldCount; ++k) {
    addField(kValuePrompt, kValueType, kFormValueWidth, dataFieldRow(k), dataFieldPromptCol(k), fv[k]);
  }
  for (size_t i = 0; i < prompts.size(); ++i) {
    const int endCol = cols[i] + static_cast<int>(prompts[i].size()) + lengths[i];
    writeText(machine, rows[i], endCol, kFieldEndGlyph);
  }
  drawFormFooter(machine);

  // The file the form was loaded from is replaced without a question.
  const std::string loadedRealName = choice == kNewFileChoice ? "" : state.fileRealNames[choice - 1];
  int16_t firstField = 1;
  bool messageShown = false;
  for (;;) {  // until F1, or F2 with a save that went through or was not asked for
    int16_t exitCode = 0;
    KEYENTRY(machine, kDataFormFieldCount, prompts, types, lengths, rows, cols, values, exitCode,
             firstField);
    if (exitCode == -1) {
      machine.text.clear();
      return FormExit::End;
    }
    for (int k = 1; k <= kDataFormFieldCount; ++k) fv[k] = values[k - 1];
    if (messageShown) {
      showFormMessage(machine, "");
      messageShown = false;
    }
    if (fv[1] != "Y") break;
    firstField = kNameFieldNumber;
    if (const std::optional<std::string> problem = saveNameProblem(fv[2])) {
      machine.buzz();
      showFormMessage(machine, *problem);
      messageShown = true;
      continue;
    }
    const SaveTarget target = findSaveTarget(machine, baseNameOf(fv[2]));
    const std::string shownTarget = cp437FileName(target.realName).value_or(target.realName);
    if (loadedHoldsMore && target.realName == loadedRealName) {
      // Its part on the form never replaces the whole file.
      machine.buzz();
      showFormMessage(machine, shownTarget + " holds more than " + std::to_string(DATA_CAPACITY) +
                                   " values: save under another name");
      messageShown = true;
      continue;
    }
    if (target.exists && target.realName != loadedRealName && !confirmReplace(machine, shownTarget)) {
      continue;
    }
    try {
      writeDataFile(machine, target.realName, fv);
    } catch (const ProgramError& error) {
      // Every value typed stays on the form, to be saved under another name
      // (or not at all, with the answer N).
      machine.buzz();
      showFormMessage(machine, shownTarget + " not saved: " + errorReportWithReason(error));
      messageShown = true;
      continue;
    }
    break;
  }
  if (printsScreens(state.options.autoPrint)) printScreen(machine);
  return FormExit::Continue;
}

void saveDataFile(Machine& machine, const std::string& nameField,
                  const std::array<std::string, kFormValueCount + 1>& formValues) {
  const std::string base = baseNameOf(nameField);
  // The name goes to the file system as typed, but only into the current
  // directory, and ".DAT" alone would be a hidden file that no menu lists.
  if (base.empty() || base.find('/') != std::string::npos) {
    raiseError(err::kBadFileName, loc::kSaveFileName);
  }
  writeDataFile(machine, findSaveTarget(machine, base).realName, formValues);
}

}  // namespace velmora
