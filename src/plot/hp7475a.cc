#include "plot/hp7475a.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/number_format.h"
#include "plot/hpgl_axes.h"
#include "plot/hpgl_styles.h"

namespace velmora {
namespace {

constexpr char kLabelEnd = '\x03';   // HP-GL label terminator
constexpr char kBackspace = '\x08';  // moves a label back one character
constexpr char kLineFeed = '\x0A';   // moves a label down one line
constexpr char kLineEnd = '\r';      // ends every instruction line

constexpr std::string_view kFrameStart = ";SP2;PD";
constexpr std::string_view kFrameEnd = "PU;SP1";
constexpr std::string_view kTextRecordLabel = "CP.33,-.25;LB";
constexpr std::string_view kClosingLine = "PU;IN;PA10250,7600;SP0;";
constexpr std::string_view kXValueLabel = "CP.5,0;LB";
constexpr std::string_view kYValueLabel = "CP-.5,-.25;LB";
constexpr size_t kMaxValueLabel = 6;

// A half page holds the graph turned a quarter turn: (u, v) -> (4 - v, u),
// 4 being the width of the half page's user scale.
constexpr double kTurnedWidth = 4;

// Instructions and geometry of one page layout; ticks point into the graph.
struct PageLayout {
  std::string_view window;  // input window and scaling points
  std::string_view userScale;
  std::string_view characterSize;
  std::string_view penAndDirection;
  float x0, x1, y0, y1;  // graph area in page units, before turning
  bool turned;
  std::string_view titleStart;
  std::string_view legendStart;
  std::string_view xCaptionStart;
  std::string_view yCaptionPosition;
  std::string_view yCaptionStart;
  std::string_view valueLabelDirection;
  std::string_view bottomTick, topTick, leftTick, rightTick;
};

constexpr PageLayout kWholePageLayout = {"IP460,730,9540,6826;IW460,730,9540,6826;",
                                         "SC0,9,0,6;",
                                         "SR.556,1.5;",
                                         "SP1;DI1,0;",
                                         0.9f,
                                         8.67f,
                                         1.2f,
                                         5.92f,
                                         false,
                                         "PU;PA4.785,.41;LB",
                                         "PA4.785,.16;LB",
                                         "PU;PA4.785,.66;LB",
                                         "PA.3,3.56;",
                                         "DI0,1;LB",
                                         "DI1,0;",
                                         kTickUp,
                                         kTickDown,
                                         kTickRight,
                                         kTickLeft};

constexpr PageLayout halfPage(std::string_view window) {
  return {window,
          "SC0,4,0,6;",
          "SR1.25,1.5;",
          "SP1;DI0,1",
          0.9f,
          5.67f,
          1.2f,
          3.92f,
          true,
          "PU;PA3.59,3.285;LB",
          "PA3.84,3.285;LB",
          "PU;PA3.34,3.285;LB",
          "PA1.44,.3;",
          "DI-1,0;LB",
          "DI0,1;",
          kTickLeft,
          kTickRight,
          kTickUp,
          kTickDown};
}

constexpr std::array<PageLayout, 3> kPageLayouts = {
    kWholePageLayout,
    halfPage("IP460,1238,4492,7334;IW460,1238,4492,7334;"),
    halfPage("IP5508,1238,9540,7334;IW5508,1238,9540,7334;"),
};

// A check that stops the plot, with its message; nothingDrawn when it came
// before the first instruction of the graph itself.
struct PlotStopped {
  std::string message;
  bool nothingDrawn = false;
};

[[noreturn]] void stopPlot(std::string message, bool nothingDrawn = false) {
  throw PlotStopped{std::move(message), nothingDrawn};
}

constexpr std::string_view kAxisScalingMessage = "Error in axis scaling";

// The plot file, read line by line or number by number as a sequential text
// file is: numbers are separated by commas, blanks or line ends.
class PlotFileReader {
 public:
  explicit PlotFileReader(std::string content) : text_(std::move(content)) {}

  // True when only blanks and line ends are left.
  bool atEnd() const { return text_.find_first_not_of(" \t\r\n", pos_) == std::string::npos; }

  std::string readLine() {
    if (pos_ >= text_.size()) raiseError(err::kInputPastEnd, loc::kPlotFileRead);
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(pos_, end - pos_);
    pos_ = end < text_.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  float readNumber() {
    if (atEnd()) raiseError(err::kInputPastEnd, loc::kPlotFileRead);
    pos_ = text_.find_first_not_of(" \t\r\n", pos_);
    size_t end = text_.find_first_of(" \t,\r\n", pos_);
    if (end == std::string::npos) end = text_.size();
    float value = numericValue(std::string_view(text_).substr(pos_, end - pos_));
    pos_ = end;
    // One separator ends the number: a comma (blanks before it allowed) or
    // the line end.
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == ',') {
      ++pos_;
    } else if (pos_ < text_.size() && text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (pos_ < text_.size() && text_[pos_] == '\n') {
      ++pos_;
    }
    return value;
  }

 private:
  std::string text_;
  size_t pos_ = 0;
};

// Header record: orientation word (not used), then type, minimum, maximum
// and step of x and of y. A type word whose second letter is "i" ("linear")
// makes the axis linear. Missing fields read as empty words and zeros.
void readHeader(const std::string& line, PlotAxis& x, PlotAxis& y) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {  // one field per comma of the line
    size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  fields.resize(std::max<size_t>(fields.size(), 9));
  auto isLinear = [](const std::string& word) {
    size_t first = word.find_first_not_of(' ');
    return first != std::string::npos && first + 1 < word.size() &&
           (word[first + 1] == 'i' || word[first + 1] == 'I');
  };
  auto fill = [&](PlotAxis& axis, char letter, size_t at) {
    axis.letter = letter;
    axis.linear = isLinear(fields[at]);
    axis.minimum = numericValue(fields[at + 1]);
    axis.maximum = numericValue(fields[at + 2]);
    axis.step = numericValue(fields[at + 3]);
  };
  fill(x, 'X', 1);
  fill(y, 'Y', 5);
}

// Page-unit scale of one axis over its part of the graph area. An axis of no
// width, a logarithmic one reaching 0, or a range so narrow that the factor
// is no number has no scale: the plot stops with the plotter's scaling
// message before it draws anything. The factor is kept as a single, the sums
// wider.
struct AxisScale {
  bool linear = true;
  bool usable = true;
  double minimum = 0;  // data units, or ln of the minimum on a log axis
  double origin = 0;   // page units at the minimum
  float factor = 0;    // page units per data unit (or per unit of ln)

  AxisScale() = default;
  AxisScale(const PlotAxis& axis, float from, float to) : linear(axis.linear), origin(from) {
    double range;
    if (linear) {
      minimum = axis.minimum;
      range = double(axis.maximum) - double(axis.minimum);
    } else {
      if (!(axis.minimum > 0 && axis.maximum > 0)) {
        usable = false;
        return;
      }
      minimum = std::log(double(axis.minimum));
      range = std::log(double(axis.maximum)) - minimum;
    }
    factor = static_cast<float>((double(to) - double(from)) / range);
    usable = range != 0 && std::isfinite(minimum) && std::isfinite(factor) && factor != 0;
  }

  double page(float value) const {
    if (linear) return origin + (double(value) - minimum) * factor;
    if (!(value > 0)) raiseError(err::kIllegalFunctionCall, loc::kPlotPointValue);
    return origin + (std::log(double(value)) - minimum) * factor;
  }
};

// Page position rounded to three decimals.
float pageUnits(double value) {
  if (!std::isfinite(value)) raiseError(err::kOverflow, loc::kPlotPointValue);
  return static_cast<float>(std::floor(value * 1000 + 0.5)) / 1000.0f;
}

// Concatenates instruction pieces into one line.
template <typename... Pieces>
std::string join(const Pieces&... pieces) {
  std::string line;
  (line += ... += pieces);
  return line;
}

// One plot: the instructions of a plot file in the order of the page.
class PlotJob {
 public:
  PlotJob(const PageLayout& layout, SerialPort& port, PlotterState& state)
      : layout_(layout), port_(port), state_(state) {}

  void run(PlotFileReader& file) {
    send(join(layout_.window, layout_.userScale));
    readHeader(file.readLine(), x_, y_);
    std::string title = file.readLine();
    std::string legend, xCaption, yCaption;
    if (!title.empty()) {
      legend = file.readLine();
      xCaption = file.readLine();
      yCaption = file.readLine();
    }
    xScale_ = AxisScale(x_, layout_.x0, layout_.x1);
    yScale_ = AxisScale(y_, layout_.y0, layout_.y1);
    send(layout_.characterSize);
    send(layout_.penAndDirection);
    if (!title.empty()) {
      if (auto message = checkAxis(x_)) stopPlot(*message, true);
      if (auto message = checkAxis(y_)) stopPlot(*message, true);
    }
    if (!xScale_.usable || !yScale_.usable) stopPlot(std::string(kAxisScalingMessage), true);
    if (!title.empty()) {
      sendLabel(layout_.titleStart, title);
      if (!legend.empty()) sendLabel(layout_.legendStart, legend);
      sendLabel(layout_.xCaptionStart, xCaption);
      send(layout_.yCaptionPosition);
      sendLabel(layout_.yCaptionStart, yCaption);
      drawFrame();
      drawXAxis();
      drawYAxis();
    }
    drawRecords(file);
    send(kClosingLine);
  }

 private:
  void send(std::string_view command) { sendCommand(command, port_); }

  // "PA u,v;" for a data point, turned on a half page.
  std::string point(float x, float y) const {
    double u = xScale_.page(x);
    double v = yScale_.page(y);
    if (layout_.turned) {
      double turnedU = kTurnedWidth - v;
      v = u;
      u = turnedU;
    }
    return join("PA", plotterNumber(pageUnits(u)), ",", plotterNumber(pageUnits(v)), ";");
  }

  // A centred text label: backspaces over half its drawn length.
  void sendLabel(std::string_view start, const std::string& text) {
    long back = roundHalfEven(labelLength(text) / 2.0);
    send(join(start, std::string(static_cast<size_t>(std::max(back, 0L)), kBackspace), text, kLabelEnd));
  }

  void drawFrame() {
    send(point(x_.minimum, y_.minimum));
    send(kFrameStart);
    send(point(x_.maximum, y_.minimum));
    send(point(x_.maximum, y_.maximum));
    send(point(x_.minimum, y_.maximum));
    send(point(x_.minimum, y_.minimum));
    send(kFrameEnd);
  }

  // Value label under a bottom-edge position, centred on it.
  void xValueLabel(float value) {
    std::string text = formatAxisValue(value, x_);
    if (text.size() > kMaxValueLabel) stopPlot("X-axis value too large");
    send(join(layout_.valueLabelDirection, kXValueLabel, kLineFeed,
              std::string(text.size() / 2, kBackspace), text, kLabelEnd));
  }

  // Value label left of a left-edge position, ending at it.
  void yValueLabel(float value) {
    std::string text = formatAxisValue(value, y_);
    if (text.size() > kMaxValueLabel) stopPlot("Y-axis value too large");
    send(join(layout_.valueLabelDirection, kYValueLabel, std::string(text.size(), kBackspace), text,
              kLabelEnd));
  }

  void drawXAxis() {
    std::vector<float> divisions;
    if (auto message = axisDivisions(x_, divisions)) stopPlot(*message);
    xValueLabel(x_.minimum);
    for (float d : divisions) {
      send(point(d, y_.minimum));
      send(layout_.bottomTick);
      xValueLabel(d);
    }
    send(point(x_.maximum, y_.minimum));
    xValueLabel(x_.maximum);
    for (float d : divisions) {
      send(point(d, y_.maximum));
      send(layout_.topTick);
    }
  }

  void drawYAxis() {
    std::vector<float> divisions;
    if (auto message = axisDivisions(y_, divisions)) stopPlot(*message);
    send(point(x_.minimum, y_.minimum));
    yValueLabel(y_.minimum);
    for (float d : divisions) {
      send(point(x_.minimum, d));
      send(layout_.leftTick);
      yValueLabel(d);
    }
    send(point(x_.minimum, y_.maximum));
    yValueLabel(y_.maximum);
    for (float d : divisions) {
      send(point(x_.maximum, d));
      send(layout_.rightTick);
    }
  }

  void drawRecords(PlotFileReader& file) {
    firstPoint_ = true;
    while (!file.atEnd()) {  // every pass reads at least one record
      float x = file.readNumber();
      float y = file.readNumber();
      if (x < x_.minimum) {
        controlRecord(y, file);
      } else if (state_.lineSet) {
        if (firstPoint_) {
          send(join("PU;", point(x, y), "PD;"));
          firstPoint_ = false;
        } else {
          send(point(x, y));
        }
      } else {
        size_t symbol = state_.symbol >= 1 && state_.symbol <= kSymbolCount ? size_t(state_.symbol) : 0;
        send(join("PU;", point(x, y), pointSymbols[symbol]));
      }
    }
  }

  void controlRecord(float code, PlotFileReader& file) {
    long rounded = roundHalfEven(code);
    if (rounded == 0) {
      send(file.readLine());
      return;
    }
    if (rounded > 0) {
      state_.lineSet = false;
      send("LT;");
      bool valid = rounded <= kSymbolCount;
      state_.symbol = valid ? static_cast<int16_t>(rounded) : 0;
      if (!valid) stopPlot("Error in point set parameter, value is " + plotterNumber(code));
      return;
    }
    state_.lineSet = true;
    firstPoint_ = true;
    long type = -rounded;
    if (type <= kLineTypeCount) {
      send(lineTypes[static_cast<size_t>(type)]);
    } else if (type == kTextRecordCode) {
      float x = file.readNumber();
      float y = file.readNumber();
      send(join("PU;", point(x, y)));
      send(join(kTextRecordLabel, file.readLine(), kLabelEnd));
    } else {
      stopPlot("Error in line set parameter, value is " + plotterNumber(-code));
    }
  }

  const PageLayout& layout_;
  SerialPort& port_;
  PlotterState& state_;
  PlotAxis x_, y_;
  AxisScale xScale_, yScale_;
  bool firstPoint_ = true;
};

// Closes the serial channel on every way out of a plot; a plot stopped
// before it drew anything is discarded.
class ChannelCloser {
 public:
  explicit ChannelCloser(SerialPort& port) : port_(port) {}
  ~ChannelCloser() {
    if (discard_) {
      port_.discard();
    } else {
      port_.close();
    }
  }
  void discardInstead() { discard_ = true; }
  ChannelCloser(const ChannelCloser&) = delete;
  ChannelCloser& operator=(const ChannelCloser&) = delete;

 private:
  SerialPort& port_;
  bool discard_ = false;
};

}  // namespace

int labelLength(std::string_view text) {
  int length = static_cast<int>(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '@') continue;
    --length;
    if (i + 1 < text.size() && text[i + 1] == '^') --length;
  }
  return length;
}

void sendCommand(std::string_view command, SerialPort& port) {
  std::string line;
  std::string_view rest = command;
  for (;;) {  // every pass consumes one "@" of the command
    size_t at = rest.find('@');
    if (at == std::string_view::npos) break;
    line += rest.substr(0, at);
    line += kLabelEnd;
    rest.remove_prefix(at + 1);
    bool superscript = !rest.empty() && rest.front() == '^';
    if (superscript) rest.remove_prefix(1);
    std::string_view marked = rest.substr(0, 1);
    rest.remove_prefix(marked.size());
    line += superscript ? "CP0,.4;LB" : "CP0,-.4;LB";
    line += marked;
    line += kLabelEnd;
    line += superscript ? "CP0,-.4;LB" : "CP0,.4;LB";
    line += kLabelEnd;
    line += "LB";
  }
  line += rest;
  line += kLineEnd;
  port.write(line, loc::kPlotterOutput);
}

void HP7475A(int16_t layoutCode, const std::string& plotFileName, std::string& plotMessage,
             FileSystem& files, SerialPort& port, PlotterState& state) {
  plotMessage.clear();
  const PageLayout& layout =
      kPageLayouts[layoutCode == kTopHalf || layoutCode == kBottomHalf ? size_t(layoutCode) : 0];
  PlotFileReader file(files.readFile(plotFileName, loc::kPlotFileOpen));
  port.open(loc::kPlotterOpen);
  ChannelCloser closer(port);
  try {
    PlotJob(layout, port, state).run(file);
  } catch (const PlotStopped& stop) {
    plotMessage = stop.message;
    ++state.stoppedPlots;
    state.lastStopMessage = stop.message;
    if (stop.nothingDrawn) closer.discardInstead();
  }
}

}  // namespace velmora
