#include "input/data_loading.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_choice.h"
#include "platform/machine.h"
#include "platform/number_format.h"
#include "platform/program_error.h"
#include "input/sample_reader.h"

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

}  // namespace

void readFileIntoForm(ProgramState& state, Machine& machine, const std::string& realFileName) {
  const std::unique_ptr<InputFile> content =
      machine.files.openForReading(realFileName, loc::kReadFileIntoForm);
  const std::vector<std::string> texts = readItemTexts(*content, shownFileName(state, realFileName),
                                                       DATA_CAPACITY, kFormValueWidth);
  std::vector<std::string> fields(DATA_CAPACITY, std::string(kFormValueWidth, ' '));
  for (size_t i = 0; i < texts.size(); ++i) fields[i].replace(0, texts[i].size(), texts[i]);
  std::copy(fields.begin(), fields.end(), state.formValues.begin() + kFirstDataField);
}

void convertFormToSample(ProgramState& state, Machine& machine) {
  showProgress(machine, 1, " Reading and Ranking data ...");
  std::vector<float> values;
  for (int i = 1; i <= DATA_CAPACITY; ++i) {
    const float x = numericValue(state.formValues[i + kFirstDataField - 1]);
    if (x == 0) break;
    values.push_back(x);
  }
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

  std::vector<float> values = readValueList(*content, file, ReadLimit{});
  if (valueListIsEmpty(values.size(), state.options)) throw BadData(file, " holds no value");
  state.formValues[2] = state.fileNames[entry - 1];
  state.sample = valueListSample(std::move(values), state.options);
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
  state.sample = preRankedSample(
      readPreRankedPoints(*content, file, state.options.rightCensor, state.options.rightCensorFrac, ReadLimit{}));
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
