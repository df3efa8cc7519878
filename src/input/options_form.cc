#include "input/options_form.h"

#include <cmath>
#include <string>
#include <vector>

#include "input/keyentry.h"
#include "model/option_choices.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/number_format.h"

namespace velmora {

namespace {

struct OptionsField {
  const char* prompt;  // ends with the glyph 0x10
  int16_t type;
  int16_t length;
  int16_t row;
  int16_t col;
  const char* defaultText;
};

constexpr OptionsField kOptionsFields[kOptionsFieldCount] = {
    {"Normal, Lognormal or Weibull (N,L or W) :\x10", 14, 1, 2, 15, "W"},
    {"Confidence bounds (50-99) :\x10", 6, 2, 4, 29, "75"},
    {"Percentile to estimate (01-99) :\x10", 6, 2, 6, 24, "05"},
    {"Number of data values NOT included in file :\x10", 6, 4, 9, 12, "0   "},
    {"Censor value of data NOT in file :\x10", 3, 9, 10, 22, "0        "},
    {"Right-censor value (0 for none) :\x10", 3, 9, 12, 23, "0        "},
    {"or Percentile @ right-censor (10-99,00) :\x10", 6, 2, 13, 15, "00"},
    {"AutoPrint option (N,T or G) :\x10", 13, 1, 16, 27, "N"},
};

constexpr char kFieldEndGlyph[] = "\x11";

}  // namespace

void drawFormFooter(Machine& machine) {
  machine.text.locate(kFormFooterRow, 10);
  machine.text.print("[F1] - END            [F2] - ");
  machine.text.locate(kFormFooterRow, 39);
  machine.text.setColour(15, 0);
  machine.text.print("CONTINUE");
  machine.text.setColour(7, 0);
}

FormExit runOptionsForm(ProgramState& state, Machine& machine) {
  for (int k = 1; k <= kOptionsFieldCount; ++k) {
    state.formValues[k] = kOptionsFields[k - 1].defaultText;
  }
  machine.text.clear();

  std::vector<std::string> prompts, values;
  std::vector<int16_t> types, lengths, rows, cols;
  for (int k = 1; k <= kOptionsFieldCount; ++k) {
    const OptionsField& field = kOptionsFields[k - 1];
    prompts.emplace_back(field.prompt);
    types.push_back(field.type);
    lengths.push_back(field.length);
    rows.push_back(field.row);
    cols.push_back(field.col);
    values.push_back(state.formValues[k]);
    const int endCol = field.col + static_cast<int>(prompts.back().size()) + field.length;
    writeText(machine, field.row, endCol, kFieldEndGlyph);
  }
  drawFormFooter(machine);

  int16_t exitCode = 0;
  KEYENTRY(machine, kOptionsFieldCount, prompts, types, lengths, rows, cols, values, exitCode);
  if (exitCode == -1) {
    machine.text.clear();
    return FormExit::End;
  }
  for (int k = 1; k <= kOptionsFieldCount; ++k) state.formValues[k] = values[k - 1];

  deriveAnalysisOptions(state);
  // Pre-ranked input (analysisMode 2) leaves autoPrint at 0: no copy.
  if (printsScreens(state.options.autoPrint)) printScreen(machine);
  return FormExit::Continue;
}

void deriveAnalysisOptions(ProgramState& state) {
  auto& fv = state.formValues;
  OptionChoices choices;
  if (fv[1] == "N") {
    choices.distribution = Distribution::Normal;
  } else if (fv[1] == "L") {
    choices.distribution = Distribution::Lognormal;
  }
  choices.confidencePct = roundHalfEven(numericValue(fv[2]));
  choices.percentile = roundHalfEven(numericValue(fv[3]));
  // A percentile of 0 stands for 50, in the field too.
  if (choices.percentile == 0) fv[3] = "50";
  choices.extraCount = numericValue(fv[4]);
  choices.censorValue = numericValue(fv[5]);
  choices.rightCensor = numericValue(fv[6]);
  choices.rightCensorPct = numericValue(fv[7]);
  if (fv[8] == "X") {
    choices.mode = AnalysisMode::PreRanked;
  } else if (fv[8] == "T") {
    choices.autoPrint = AutoPrint::Screens;
  } else if (fv[8] == "G") {
    choices.autoPrint = AutoPrint::ScreensAndGraphs;
  }
  state.options = deriveOptions(choices, fv[3]);
}

}  // namespace velmora
