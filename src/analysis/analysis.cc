#include "analysis/analysis.h"

#include "analysis/analysis_engine.h"
#include "analysis/analysis_report.h"
#include "analysis/result_screen.h"
#include "model/program_state.h"
#include "platform/machine.h"

namespace velmora {

AnalysisExit runAnalysis(ProgramState& state, Machine& machine) {
  // Nothing of an earlier pass reaches the plots, whatever happens below.
  state.fit = FitResults{};
  AnalysisResult result = startAnalysis(state.sample, state.options);
  printSearchLines(machine.text, result);
  const float xo = result.asksLocation() ? askLocation(machine, result.location->x1) : 0.0f;
  fitAtLocation(result, state.sample, state.options, xo);
  printFitLines(machine.text, result, state.options);
  state.fit = plotFitResults(result);
  if (result.stopped()) return abandonAnalysis(machine, state.options);
  fillPlotPoints(state.sample, result.distribution, result.xo);
  return finishReport(machine, state.options);
}

}  // namespace velmora
