#include "plot/plot_file.h"

#include <cmath>
#include <limits>

#include "platform/file_system.h"
#include "platform/number_format.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr size_t kZoneWidth = 14;  // print zones of a BASIC print list
constexpr const char* kControlMark = "-10000,";

// pointRecordText appended to text.
void appendPointRecord(std::string& text, float x, float y) {
  const size_t start = text.size();
  appendGeneralNumber(text, x);
  // The comma of a print list moves to the next zone: at least one blank.
  const size_t width = text.size() - start;
  const size_t next = (width / kZoneWidth + 1) * kZoneWidth;
  text.append(next - width, ' ');
  appendGeneralNumber(text, y);
}

// The plot file holds numbers only: a value beyond the single range is
// written as the largest single of its sign (the plotter's axis checks then
// refuse the axis), no number at all as 0.
float writableValue(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value)) return std::copysign(std::numeric_limits<float>::max(), value);
  return value;
}

}  // namespace

AxisBox axisBox(const PlotParams& p) {
  AxisBox box{};
  box.xmin = p(5) * p(9);
  box.xmax = p(6) * p(9);
  box.xstep = p(10) * p(9);
  box.ymin = p(7) * p(11);
  box.ymax = p(8) * p(11);
  box.ystep = p(12) * p(11);
  return box;
}

std::string pointRecordText(float x, float y) {
  std::string record;
  appendPointRecord(record, x, y);
  return record;
}

void PlotFile::header(const AxisBox& box) {
  const auto number = [](float value) { return generalNumber(writableValue(value)); };
  std::string h = "Landscape,linear,";
  h += number(box.xmin) + "," + number(box.xmax) + "," + number(box.xstep);
  h += ",linear,";
  h += number(box.ymin) + "," + number(box.ymax) + "," + number(box.ystep);
  line(h);
}

void PlotFile::line(std::string_view text) {
  text_ += text;
  text_ += kLineEnd;
}

void PlotFile::control(int code) { line(kControlMark + std::to_string(code)); }

void PlotFile::point(float x, float y) {
  // A point that is no number cannot be drawn, on the screen or the paper.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  appendPointRecord(text_, x, y);
  text_ += kLineEnd;
}

void PlotFile::close(FileSystem& files) {
  // The program's private folder first: a plot file of its own, that no
  // other instance in the same folder replaces or deletes. The current
  // directory only where no private folder can be made.
  const std::string own = files.privateName(name_);
  if (!own.empty()) {
    try {
      files.writeScratchFile(own, text_, loc::kPlotFileWrite);
      name_ = own;
      return;
    } catch (const ProgramError&) {
      // The temporary folder is full or gone: the current directory may take it.
    }
  }
  files.writeScratchFile(name_, text_, loc::kPlotFileWrite);
}

}  // namespace velmora
