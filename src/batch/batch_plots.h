// Plots without a terminal: for a file and distribution, the probability and
// CDF graph screens as PNG images and the plotter's whole page of each (its
// HP-GL and the SVG and PDF renderings the plotter port makes of it), drawn
// by the interactive program's own plot code on an off-screen VGA graph
// screen and plotter driver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/file_analysis.h"
#include "platform/exclusive_file.h"
#include "platform/status.h"
#include "plot/plots.h"

namespace velmora {

// The name stem of each file's plots: its base name, with its argument
// number added where two arguments share a base name (the same file given
// twice included).
class PlotNames {
 public:
  explicit PlotNames(const std::vector<std::string>& files);
  // The stem of argument i (from 0). REQUIRES: i below the number of files.
  const std::string& stem(size_t i) const { return stems_[i]; }

 private:
  std::vector<std::string> stems_;
};

// Makes the folder (and its parents); the message when that fails.
Status preparePlotFolder(const std::string& dir);

// The title of a plot page: the data's name, the distribution and the graph
// ("BEARINGS Weibull probability plot"), code page 437 as titles are.
std::string plotPageTitle(const SampleRecord& file, const DistributionRecord& analysis, PlotGraph graph);

// One file of a plot set: where it goes and its bytes.
struct PlotOutput {
  std::string path;
  std::string bytes;
};

// The files of writePlots in memory, named base + "probability.png",
// base + "probability-page.svg" and so on; the message when a plot failed
// (outputs then hold what was drawn before it).
Status plotFiles(const SampleRecord& file, const DistributionRecord& analysis, const std::string& base,
                 std::vector<PlotOutput>& outputs);

// Writes STEM-DIST-probability.png (stem from PlotNames), STEM-DIST-cdf.png and the pages
// STEM-DIST-probability-page.hpgl, STEM-DIST-cdf-page.hpgl with their .svg
// and .pdf renderings into dir, and where the record has an exact fit its
// pages STEM-DIST-life-probability.svg, -life-reliability.svg and
// -life-hazard.svg (report/life_charts.h): all of them or none. Each file is written
// to a temporary of its own and renamed into place when complete, the whole
// set under a lock on dir (waited for up to ten seconds), so a set on disk
// is always one run's; temporaries of the set found under the lock are a
// dead run's and are removed. With ExistingFile::kKeep a name already taken
// refuses the whole set (told as an incomplete set when a dead run's
// temporaries were beside it); with kReplace a file of the old set that was
// not drawn this time is removed (when anything was drawn at all). A plot the plotter driver stops is a
// failure. The message of a failure; nothing when all was written. A stop
// signal ends it with StopRequested, its temporaries removed. REQUIRES: an
// analysis that ran to its end.
Status writePlots(const SampleRecord& file, const DistributionRecord& analysis, const std::string& stem,
                  const std::string& dir, ExistingFile existing);

// Puts every output in place, or none: each staged beside its path first.
// The message of a failure. REQUIRES: the folder's lock held.
std::optional<std::string> placePlotOutputs(const std::vector<PlotOutput>& outputs, ExistingFile existing);

}  // namespace velmora
