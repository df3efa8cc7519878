// The probability plot: failure points on the probability paper of the
// chosen distribution, the fitted straight line and the confidence bands, on
// the graph screen and in the plot file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/program_state.h"

namespace velmora {

class FileSystem;
class GraphicsAdapter;
class Machine;

// The probability paper of the plots, with the fit results they draw (the
// percentile bound has its own, ProbabilityPaper of the analysis, which
// rounds differently). F is a cumulative fraction.
//   Normal:    abscissa x,            T(F) = inverse normal of F
//   Lognormal: abscissa ln(x - xo),   T(F) = inverse normal of F
//   Weibull:   abscissa ln(x - xo),   T(F) = ln(-ln(1 - F))
struct PlotPaper {
  Distribution distribution;
  FitResults fit;

  float ordinate(float F) const;  // T(F)
  float abscissa(float F) const;  // G(F): the fitted line's abscissa at F
  float quantile(float F) const;  // X(F): the fitted line at F in natural units
  // G(F) of a band point; for Weibull taken as ln(X(F) - xo).
  float bandAbscissa(float F) const;
};

// True when the fit's parameters can draw a line: all finite, and for
// Weibull a positive shape and a scale above the location.
bool fitIsDrawable(Distribution distribution, const FitResults& fit);

// "<name> Data", with " with 10%,90%CR" (for 90 %) when bands are drawn.
std::string probabilityPlotTitle(const ProgramState& state);
// The parameter fields of the legend line, each "##.##" field as the picture
// form writes it ("%" and all digits when too wide).
std::string parameterLabels(Distribution distribution, const FitResults& fit);
// The end of the legend line: the percentile's bound label, or " ".
std::string boundLabel(const AnalysisOptions& options, const FitResults& fit);

// Ranks of the confidence-band points of N observations with step s: 1, 1 + s,
// ... up to (N + 1) div 2, then their mirror ranks up to N, ascending, the
// middle rank of an odd N once.
std::vector<int> bandRanks(int N, int s);
// Step of the band ranks: N div 20 + 1.
int bandStep(int N);

// The confidence bands of `observations` ranked values out of `sampleSize`
// units at confidencePct: the band ranks' fractions taken through the
// paper, the binomial bounds of each. Fills bands (count, natural-unit
// abscissae, lower and upper fractions) and the band points' abscissae on
// the paper.
void computeConfidenceBands(int observations, float sampleSize, int confidencePct, const PlotPaper& paper,
                            BandArrays& bands, std::vector<float>& abscissae);

// Puts graphics in the run's graph mode (screenModeCode) with its colours,
// cleared. REQUIRES: screenModeCode 2, 3 or 9.
void setUpGraphScreen(const ProgramState& state, GraphicsAdapter& graphics);
// Switches the machine to the run's graph screen: the text rows and border
// of the mode, and setUpGraphScreen.
void enterGraphScreen(const ProgramState& state, Machine& machine);

// Draws the probability plot on graphics, writes its plot file into files
// and fills state.bands; returns the plot file's name. REQUIRES: graphics set
// up by setUpGraphScreen, a finished analysis (points in plotX/plotY, fit
// results).
std::string probabilityPlot(ProgramState& state, GraphicsAdapter& graphics, FileSystem& files);

}  // namespace velmora
