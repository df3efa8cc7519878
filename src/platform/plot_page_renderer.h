// Renders finished plotter streams to page files (SVG and PDF), and puts a
// top-half plot and the bottom-half plot that follows it on one sheet, as
// the paper in the plotter would hold them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hershey_font.h"
#include "platform/pen_table.h"
#include "platform/plot_page.h"

namespace velmora {

enum class PageHalf { kNone, kTop, kBottom };

// Which half of the sheet a page was drawn on: the windows of all its
// strokes left of the middle of the plotting area (the top-half layout) or
// right of it (the bottom half); kNone for anything else or no ink at all.
PageHalf pageHalf(const PlotPage& page);

class PlotPageRenderer {
 public:
  explicit PlotPageRenderer(PenTable pens = defaultPenTable(), std::string fontPath = kPlotterFontPath);

  // One page file: its path, and 0 or the errno of the failure that kept
  // it from being written (EIO when the drawing library failed).
  struct PageFile {
    std::string path;
    int error = 0;
  };

  // Draws stream into base + ".svg" and base + ".pdf", titled name, each
  // written whole or not at all. When it is a bottom half right after a top
  // half, both also go on one sheet, into the path sheetPath returns (asked
  // only then; a file there is never replaced). The files in that order;
  // the stream itself is kept by the caller.
  std::vector<PageFile> render(std::string_view stream, const std::string& base, const std::string& name,
                               const std::function<std::string()>& sheetPath);

 private:
  const HersheyFont* font();

  PenTable pens_;
  std::string fontPath_;
  std::optional<HersheyFont> font_;
  bool fontRead_ = false;
  std::optional<PlotPage> topHalf_;  // the last page, when it was a top half
  std::string topName_;
};

}  // namespace velmora
