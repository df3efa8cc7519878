// The CDF plot: the empirical distribution of the failures as a step curve,
// the fitted distribution function and, on the screen only, the confidence
// bands of the probability plot, on the graph screen and in the plot file.
#pragma once

#include <string>

namespace velmora {

class FileSystem;
class GraphicsAdapter;
struct ProgramState;

// Clears the graph screen left by the probability plot, draws the CDF plot
// on it and writes its plot file into files; returns the plot file's name.
// REQUIRES: the probability plot drawn before it (state.bands).
std::string cdfPlot(ProgramState& state, GraphicsAdapter& graphics, FileSystem& files);

}  // namespace velmora
