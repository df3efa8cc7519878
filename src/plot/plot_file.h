// The plot file: the graph of the screen in axis units, handed to the plotter
// driver. Lines end in CR LF: the header record, four text lines (title,
// legend, x label, y label), then point records and control records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/program_state.h"

namespace velmora {

class FileSystem;

namespace loc {
inline constexpr int32_t kPlotFileWrite = 5700;  // writing the plot file on close
}  // namespace loc

inline constexpr const char* kPlotFileName = "erase-me.plt";

// Control record codes the plot drivers write.
inline constexpr int kDataSymbol = 1;   // following points drawn as symbol 1
inline constexpr int kCommandLine = 0;  // next line goes to the plotter as it is
inline constexpr int kSolidLine = -1;   // following points joined, line type 1
inline constexpr int kDashedLine = -2;  // following points joined, line type 2

// Axis ranges and grid steps in axis units (scaled values times factors),
// from the screen plotter's state after a frame set-up.
struct AxisBox {
  float xmin, xmax, xstep;
  float ymin, ymax, ystep;
  bool containsX(float x) const { return xmin <= x && x <= xmax; }
  bool containsY(float y) const { return ymin <= y && y <= ymax; }
};
AxisBox axisBox(const PlotParams& plotParams);

// One point record without its line end: x in the general number form,
// blanks to the next 14-column print zone, y in the general form.
std::string pointRecordText(float x, float y);

// Builds the file text line by line; close() writes it in one piece,
// replacing any earlier file of that name.
//
// The plotter driver takes every record whose x lies below the header's x
// minimum for a control record. So after a header no point record goes
// below it: a point left of the x axis (the axis scaling's tolerance can put
// the first failure a hair left of it) is written at the axis minimum, on
// the frame's edge, as the screen rounds it onto its edge pixel. And a
// control record's x lies below the axis: "-10000" wherever the axis starts
// above -10000, a lower power of ten otherwise.
class PlotFile {
 public:
  explicit PlotFile(std::string name = kPlotFileName) : name_(std::move(name)) {}

  // "Landscape,linear," xmin "," xmax "," xstep ",linear," ymin "," ymax "," ystep;
  // an infinite value is written as the largest single of its sign, NaN as 0.
  void header(const AxisBox& box);
  void line(std::string_view text);  // a text line or a plotter instruction line
  void control(int code);            // "-10000," (or lower, see above) and the code
  // A point record; none for a point that is no finite number. The text of
  // a number just written in the same column is used again.
  void point(float x, float y);

  const std::string& text() const { return text_; }
  // The name the file is written under (after close, the one it went to).
  const std::string& name() const { return name_; }
  // Writes the file in the program's private temporary folder (one per
  // instance) or, where that cannot take it, in the current directory, whose
  // error then goes to the trap.
  void close(FileSystem& files);

 private:
  // A number's general form, from the column's last one when it is the same.
  struct NumberText {
    uint32_t bits = 0;
    bool known = false;
    std::string text;
  };
  static const std::string& numberText(NumberText& column, float value);

  std::string name_;
  std::string text_;
  std::optional<float> xmin_;  // the x minimum as the header wrote it
  NumberText lastX_, lastY_;
};

}  // namespace velmora
