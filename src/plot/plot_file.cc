#include "plot/plot_file.h"

#include <algorithm>
#include <bit>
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
constexpr float kControlX = -10000.0f;
// A control record's x stays a factor of ten below the axis minimum, so that
// the two never round to one seven-digit text; its powers of ten stop short
// of the largest single (at most 33 of them past 10^4).
constexpr float kLowestControlX = -1e37f;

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
  xmin_ = writableValue(box.xmin);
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

void PlotFile::control(int code) {
  if (!xmin_ || *xmin_ > kControlX) {
    line(kControlMark + std::to_string(code));
    return;
  }
  float x = kControlX;
  while (!(x < 10.0f * *xmin_) && x > kLowestControlX) x *= 10.0f;
  std::string mark;
  appendGeneralNumber(mark, x);
  mark.pop_back();  // the blank after the number
  line(mark + "," + std::to_string(code));
}

const std::string& PlotFile::numberText(NumberText& column, float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  if (!column.known || column.bits != bits) {
    column.text.clear();
    appendGeneralNumber(column.text, value);
    column.bits = bits;
    column.known = true;
  }
  return column.text;
}

void PlotFile::point(float x, float y) {
  // A point that is no number cannot be drawn, on the screen or the paper.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (xmin_ && x < *xmin_) x = *xmin_;
  // As appendPointRecord, with the texts of repeated numbers kept, the
  // record put together first and appended in one piece.
  const std::string& xText = numberText(lastX_, x);
  const std::string& yText = numberText(lastY_, y);
  const size_t yColumn = (xText.size() / kZoneWidth + 1) * kZoneWidth;
  const size_t size = yColumn + yText.size() + 2;
  const size_t start = text_.size();
  text_.resize(start + size, ' ');
  char* out = text_.data() + start;
  std::copy(xText.begin(), xText.end(), out);
  std::copy(yText.begin(), yText.end(), out + yColumn);
  out[size - 2] = '\r';
  out[size - 1] = '\n';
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
