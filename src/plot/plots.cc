#include "plot/plots.h"

#include "model/program_state.h"
#include "plot/cdf_plot.h"
#include "plot/probability_plot.h"

namespace velmora {

void runPlots(ProgramState& state, Machine& machine) {
  if (state.screenModeCode == 0) return;
  probabilityPlot(state, machine);
  cdfPlot(state, machine);
}

}  // namespace velmora
