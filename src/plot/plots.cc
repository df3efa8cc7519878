#include "plot/plots.h"

#include "platform/machine.h"
#include "plot/cdf_plot.h"
#include "plot/grafkeep.h"
#include "plot/probability_plot.h"

namespace velmora {
namespace {

// Back to the text screen of 25 rows, and the page of an automatic print
// ended.
void leaveGraphScreen(const ProgramState& state, Machine& machine) {
  machine.graphics.setMode(0);
  machine.text.setRows(25);
  machine.text.clear();
  if (printsScreens(state.options.autoPrint)) machine.printer.formFeed();
}

}  // namespace

void drawPlots(ProgramState& state, GraphicsAdapter& graphics, FileSystem& files, const GraphDrawn& drawn) {
  drawn(PlotGraph::Probability, probabilityPlot(state, graphics, files));
  drawn(PlotGraph::Cdf, cdfPlot(state, graphics, files));
}

void runPlots(ProgramState& state, Machine& machine) {
  if (state.screenModeCode == 0) return;
  enterGraphScreen(state, machine);
  drawPlots(state, machine.graphics, machine.files, [&](PlotGraph, const std::string& plotFileName) {
    GRAFKEEP(state.plotterState, machine, plotFileName, state.options.autoPrint, state.screenModeCode);
  });
  leaveGraphScreen(state, machine);
}

std::unique_ptr<ProgramState> plotStateOf(int16_t screenModeCode, const std::string& title,
                                          const AnalysisOptions& options, const Sample& sample,
                                          const FitResults& fit) {
  auto state = std::make_unique<ProgramState>();
  // The screen plotter's mode and colours, as start-up sets them.
  state->screenModeCode = screenModeCode;
  state->plotParams(13) = screenModeCode;
  state->plotParams(14) = state->colours.foreColour;
  state->plotParams(15) = state->colours.gridColour;
  // The data's name, where the options form keeps it for the titles.
  state->formValues[2] = title;
  state->options = options;
  state->sample = sample;
  state->fit = fit;
  return state;
}

}  // namespace velmora
