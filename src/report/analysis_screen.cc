#include "report/analysis_screen.h"

#include <string>

#include "analysis/analysis_engine.h"
#include "model/program_state.h"
#include "platform/line_input.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"

namespace velmora {
namespace {

constexpr int kBrightWhite = 15;
constexpr int kWhite = 7;
constexpr int kBlack = 0;

// The wait for a key after a notice that ends the analysis.
constexpr std::string_view kKeyForMenu = "Press any key to return to the file menu...";

// Ends an analysis whose notice stands on the screen: the screen print when
// automatic printing is on, then a wait for any key.
AnalysisExit abandonAnalysis(Machine& machine, const AnalysisOptions& options) {
  if (printsScreens(options.autoPrint)) printScreen(machine);
  machine.text.print(kKeyForMenu);
  machine.waitKey();
  machine.text.newline();
  return AnalysisExit::ToMenu;
}

// The end of a report: the screen print when automatic printing is on (then
// the plots), else the continue prompt, whose reply "0" leads to the menu.
AnalysisExit finishReport(Machine& machine, const AnalysisOptions& options) {
  if (printsScreens(options.autoPrint)) {
    printScreen(machine);
    return AnalysisExit::ToPlots;
  }
  const std::string reply = inputLine(machine, "Press ENTER key to continue...");
  return reply == "0" ? AnalysisExit::ToMenu : AnalysisExit::ToPlots;
}

}  // namespace

void printLines(TextScreen& text, const ResultLines& lines) {
  bool bright = false;
  for (const ResultLine& line : lines) {
    for (const LinePiece& piece : line.pieces) {
      if (piece.bright != bright) {
        bright = piece.bright;
        text.setColour(bright ? kBrightWhite : kWhite, kBlack);
      }
      switch (piece.kind) {
        case LinePiece::Kind::Text: text.print(piece.text); break;
        case LinePiece::Kind::Number: text.printNumberText(piece.text); break;
        case LinePiece::Kind::Zone: text.nextZone(); break;
      }
    }
    text.newline();
  }
  if (bright) text.setColour(kWhite, kBlack);
}

float askLocation(Machine& machine, float x1) {
  return acceptedLocation(inputNumber(machine, kLocationPrompt), x1);
}

AnalysisExit runAnalysis(ProgramState& state, Machine& machine) {
  // Nothing of an earlier pass reaches the plots, whatever happens below.
  state.fit = FitResults{};
  AnalysisResult result = startAnalysis(state.sample, state.options);
  machine.text.clear();
  printLines(machine.text, searchLines(result));
  const float xo = result.asksLocation() ? askLocation(machine, result.location->x1) : 0.0f;
  fitAtLocation(result, state.sample, state.options, xo);
  printLines(machine.text, fitLines(result, state.options));
  state.fit = plotFitResults(result);
  if (result.stopped()) return abandonAnalysis(machine, state.options);
  fillPlotPoints(state.sample, *result.ordinates, result.xo);
  return finishReport(machine, state.options);
}

}  // namespace velmora
