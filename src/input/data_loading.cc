#include "input/data_loading.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/sample_reader.h"
#include "model/file_choice.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

constexpr int kFirstDataField = 3;
constexpr int kMessageRow = 2;
constexpr int kKeyHintRow = 4;
constexpr int kMessageColumn = 2;

constexpr std::string_view kKeyHint = "Press any key for the file menu";

// The file that `fileChoice` names in the direct and pre-ranked paths.
int directFileEntry(const ProgramState& state) {
  const int entry = state.fileChoice > 100 ? chosenFileEntry(state) : 0;
  if (entry == 0 || static_cast<size_t>(entry) > state.fileRealNames.size()) {
    raiseError(err::kSubscriptOutOfRange, loc::kLoadNoFileEntry);
  }
  return entry;
}

void showProgress(Machine& machine, int row, std::string_view text) {
  machine.text.clear();
  machine.text.locate(row, 1);
  machine.text.print(text);
  machine.text.newline();
}

// The message for the first of the form's value fields 1..lastField that is
// not a number, though the conversion read it as one ("abc" as 0, which ends
// the sample; "12abc" as 12): the words the direct path refuses it with,
// with the file's line where the field still holds the file's item. None
// when every field is a number or blank.
std::optional<std::string> formItemMessage(const ProgramState& state, Machine& machine, int lastField) {
  int field = 1;
  std::string text;
  for (; field <= lastField; ++field) {
    text = state.formValues[static_cast<size_t>(field + kFirstDataField - 1)];
    if (!isNumericReply(text)) break;
  }
  if (field > lastField) return std::nullopt;
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  const std::string problem = quotedItem(text) + " is not a number";
  const int entry = chosenFileEntry(state);
  if (entry < 1 || static_cast<size_t>(entry) > state.fileRealNames.size()) {
    return "value " + std::to_string(field) + ": " + problem;
  }
  const std::string& realName = state.fileRealNames[static_cast<size_t>(entry - 1)];
  const std::string file = shownFileName(state, realName);
  try {
    const std::unique_ptr<InputFile> content =
        machine.files.openForReading(realName, loc::kReadFileIntoForm);
    const std::optional<ItemAt> item = nthItem(*content, static_cast<size_t>(field));
    if (item && item->text == text) return file + " line " + std::to_string(item->line) + ": " + problem;
  } catch (const ProgramError&) {
    // The file has gone since the form read it: the field alone is reported.
  }
  return file + " value " + std::to_string(field) + ": " + problem;
}

}  // namespace

bool readFileIntoForm(ProgramState& state, Machine& machine, const std::string& realFileName) {
  const std::unique_ptr<InputFile> content =
      machine.files.openForReading(realFileName, loc::kReadFileIntoForm);
  bool more = false;
  const std::vector<std::string> texts =
      readItemTexts(*content, shownFileName(state, realFileName), DATA_CAPACITY, kFormValueWidth, more);
  std::vector<std::string> fields(DATA_CAPACITY, std::string(kFormValueWidth, ' '));
  for (size_t i = 0; i < texts.size(); ++i) fields[i].replace(0, texts[i].size(), texts[i]);
  std::copy(fields.begin(), fields.end(), state.formValues.begin() + kFirstDataField);
  return more;
}

void convertFormToSample(ProgramState& state, Machine& machine) {
  showProgress(machine, 1, " Reading and Ranking data ...");
  std::vector<float> values;
  int lastRead = 0;
  for (int i = 1; i <= DATA_CAPACITY; ++i) {
    lastRead = i;
    const float x = numericValue(state.formValues[i + kFirstDataField - 1]);
    if (x == 0) break;
    values.push_back(x);
  }
  // The screens stay as they are; only the status line says where a field
  // that is no number was read as one.
  if (const std::optional<std::string> message = formItemMessage(state, machine, lastRead))
    machine.postStatus(*message);
  if (valueListIsEmpty(values.size(), state.options)) {
    std::string name = state.formValues[2];
    name.erase(name.find_last_not_of(' ') + 1);
    throw BadData((name.empty() ? std::string("The form") : name + ".DAT: the form") +
                  " holds no value before its first blank or 0 field");
  }
  state.sample = valueListSample(std::move(values), state.options);
}

void loadDirect(ProgramState& state, Machine& machine) {
  const int entry = directFileEntry(state);
  const std::string& realName = state.fileRealNames[entry - 1];
  showProgress(machine, 2, " Reading and Ranking data ...");
  const std::unique_ptr<InputFile> content = machine.files.openForReading(realName, loc::kReadDirect);
  const std::string file = shownFileName(state, realName);

  ValueList list = readValueList(*content, file, ReadLimit{});
  if (valueListIsEmpty(list.values.size(), state.options)) throw BadData(file, " holds no value");
  state.formValues[2] = state.fileNames[entry - 1];
  state.sample = valueListSample(std::move(list.values), state.options);
  // The screens stay as they are; the status line tells of values that a
  // decimal comma may have split.
  for (const std::string& warning : list.warnings) machine.postStatus(warning);
}

void loadPreRanked(ProgramState& state, Machine& machine) {
  if (state.fileChoice < 100) {
    const int entry = chosenFileEntry(state);
    throw BadData(entry > 0 ? shownFileName(state, state.fileRealNames[entry - 1]) +
                                  ": choose the file number plus 100 to read pre-ranked points"
                            : "Choose a listed file number plus 100 to read pre-ranked points");
  }
  const int entry = directFileEntry(state);
  const std::string& realName = state.fileRealNames[entry - 1];
  showProgress(machine, 2, " Reading data ...");
  const std::unique_ptr<InputFile> content = machine.files.openForReading(realName, loc::kReadPreRanked);
  const std::string file = shownFileName(state, realName);
  state.sample = preRankedSample(readPreRankedPoints(*content, file, state.options.rightCensor,
                                                     state.options.rightCensorFrac, ReadLimit{}));
  state.formValues[2] = state.fileNames[entry - 1];
}

void reportBadData(Machine& machine, const std::string& message) {
  TextScreen& screen = machine.text;
  screen.setRows(25);
  screen.clear();
  screen.locate(kMessageRow, kMessageColumn);
  screen.print(message);
  screen.locate(kKeyHintRow, kMessageColumn);
  screen.print(kKeyHint);
  machine.bell();
  machine.waitKey();
}

}  // namespace velmora
