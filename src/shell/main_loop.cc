#include "shell/main_loop.h"

#include "input/data_entry_form.h"
#include "input/data_loading.h"
#include "input/options_form.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "plot/plots.h"
#include "ranking/ranking.h"
#include "report/analysis_screen.h"
#include "shell/error_trap.h"
#include "shell/file_menu.h"
#include "shell/startup.h"

namespace velmora {

namespace {

enum class Step { Next, End };

// Menu head and display: gathers the data files and takes the reply. A folder
// without data files leads straight to a new file.
Step chooseFile(ProgramState& state, Machine& machine) {
  int unshownFiles = 0;
  try {
    unshownFiles = gatherFileList(state, machine);
  } catch (const ProgramError& error) {
    if (!isNoDataFileFailure(error)) throw;
    machine.graphics.setMode(0);
    machine.text.setRows(25);
    machine.text.clear();
    state.fileChoice = 99;
    return Step::Next;
  }
  return showMenuAndChoose(state, machine, unshownFiles) == MenuResult::End ? Step::End : Step::Next;
}

// Loading and ranking by the path the reply and the options chose.
Step loadSample(ProgramState& state, Machine& machine) {
  if (state.options.analysisMode == AnalysisMode::PreRanked) {
    loadPreRanked(state, machine);
    return Step::Next;
  }
  if (state.fileChoice >= 100) {
    loadDirect(state, machine);
  } else {
    if (runDataEntryForm(state, machine) == FormExit::End) return Step::End;
    convertFormToSample(state, machine);
  }
  rankLoadedSample(state, machine.printer);
  return Step::Next;
}

}  // namespace

void rankLoadedSample(ProgramState& state, Printer& printer) {
  if (printsScreens(state.options.autoPrint)) printer.formFeed();
  rankSample(state.sample, state.options.rightCensor, state.options.rightCensorFrac);
}

void runProgram(ProgramState& state, Machine& machine, std::string_view commandLine) {
  if (!startUp(state, machine, commandLine)) return;
  for (;;) {
    if (chooseFile(state, machine) == Step::End) return;
    if (runOptionsForm(state, machine) == FormExit::End) return;
    try {
      if (loadSample(state, machine) == Step::End) return;
    } catch (const BadData& bad) {
      reportBadData(machine, bad.message());
      continue;
    }
    if (runAnalysis(state, machine) == AnalysisExit::ToMenu) continue;
    if (state.screenModeCode == 0) continue;
    runPlots(state, machine);
  }
}

}  // namespace velmora
