// The plotter state: the drawing mode of the plot file's records.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Drawing mode of the plot file's records. It carries over from one plot to
// the next within a run (it belongs to the program state); every plot the
// drivers write selects its own mode before its first point.
struct PlotterState {
  bool lineSet = false;  // false: point set
  int16_t symbol = 0;    // symbol of a point set; 0 (the start) draws none
  // Plots that a check stopped since the run began, and the message of the
  // last of them; a batch run reads them to tell a stopped plot from a page.
  int stoppedPlots = 0;
  std::string lastStopMessage;
};

}  // namespace velmora
