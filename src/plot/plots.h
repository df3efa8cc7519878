// The two graphs that follow an analysis: the probability plot, then the
// CDF plot, each held on the screen for its hot keys in the interactive run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/program_state.h"

namespace velmora {

class FileSystem;
class GraphicsAdapter;
class Machine;

enum class PlotGraph { Probability, Cdf };

// What is done with each graph once drawn: the graph is on the screen and its
// plot file plotFileName in the files the plots were drawn with.
using GraphDrawn = std::function<void(PlotGraph graph, const std::string& plotFileName)>;

// Draws the probability plot and then the CDF plot on graphics, each with its
// plot file in files, and calls drawn after each. REQUIRES: graphics set up
// by setUpGraphScreen, a finished analysis.
void drawPlots(ProgramState& state, GraphicsAdapter& graphics, FileSystem& files, const GraphDrawn& drawn);

// Draws both graphs in the run's graph screen, each held by GRAFKEEP, and
// returns on the 80 x 25 text screen (with a form feed when autoPrint bit 0
// is set). Returns at once when screenModeCode is 0. REQUIRES: a finished
// analysis.
void runPlots(ProgramState& state, Machine& machine);

// The state the plots of one finished analysis start from away from the
// interactive run: the graph screen screenModeCode (2, 3 or 9) with the
// start-up colours, the data's name as titles show it, the options, the
// ranked sample with its plot points and the fit.
std::unique_ptr<ProgramState> plotStateOf(int16_t screenModeCode, const std::string& title,
                                          const AnalysisOptions& options, const Sample& sample,
                                          const FitResults& fit);

}  // namespace velmora
