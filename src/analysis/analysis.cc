#include "analysis/analysis.h"

#include "analysis/lognormal_analysis.h"
#include "analysis/normal_analysis.h"
#include "analysis/weibull_analysis.h"
#include "model/program_state.h"

namespace velmora {

AnalysisExit runAnalysis(ProgramState& state, Machine& machine) {
  // Every analysis starts from empty results, so that nothing of an earlier
  // pass reaches the plots.
  state.fit = FitResults{};
  switch (state.options.distCode) {
    case 1:
      return runNormalAnalysis(state, machine);
    case 2:
      return runLognormalAnalysis(state, machine);
    default:
      return runWeibullAnalysis(state, machine);
  }
}

}  // namespace velmora
