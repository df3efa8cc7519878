// Plots without a terminal: for a file and distribution, the probability and
// CDF graph screens as PNG images and the plotter's whole page of each (its
// HP-GL and the rendering the plotter port makes of it), drawn by the
// interactive program's own plot code on an off-screen VGA machine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/file_analysis.h"

namespace velmora {

// The name stem of each file's plots: its base name, with its argument
// number added where two files share a base name.
class PlotNames {
 public:
  explicit PlotNames(const std::vector<std::string>& files);
  std::string stem(const std::string& path) const;

 private:
  std::vector<std::string> files_;
  std::vector<std::string> stems_;
};

// Makes the folder (and its parents); the message when that fails.
std::optional<std::string> preparePlotFolder(const std::string& dir);

// Writes STEM-DIST-probability.png, STEM-DIST-cdf.png and the pages
// STEM-DIST-probability-page.hpgl, STEM-DIST-cdf-page.hpgl (with their
// renderings beside them) into dir. REQUIRES: an analysis that ran to its
// end. The message of a failure; nothing when all was written.
std::optional<std::string> writePlots(const FileAnalysis& file, const DistributionAnalysis& analysis,
                                      const PlotNames& names, const std::string& dir);

}  // namespace velmora
