#include "plot/hp7475a.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/serial_port.h"
#include "support/program_errors.h"
#include "support/test_devices.h"

namespace velmora {
namespace {

// Control characters of the instruction lines, as shown in expectations.
const std::string BS = "\b";     // label backspace
const std::string ETX = "\x03";  // label terminator
const std::string LF = "\n";     // label line feed

std::string backspaces(int n) { return std::string(static_cast<size_t>(n), '\b'); }

// Instruction lines as sent: each ends in a carriage return only.
std::string lines(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& line : list) out += line + "\r";
  return out;
}

std::vector<std::string> splitLines(const std::string& data) {
  std::vector<std::string> out;
  std::string current;
  for (char c : data) {
    if (c == '\r') {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(current + "<no line end>");
  return out;
}

// Plot file text with carriage return and line feed after every line.
std::string plotFile(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& line : list) out += line + "\r\n";
  return out;
}

const std::string kSampleHeader = "Landscape,linear, 0 , 8 , 1 ,linear,-4 , 2 , 1 ";
const std::string kWholeWindow = "IP460,730,9540,6826;IW460,730,9540,6826;SC0,9,0,6;";
const std::string kTopWindow = "IP460,1238,4492,7334;IW460,1238,4492,7334;SC0,4,0,6;";
const std::string kBottomWindow = "IP5508,1238,9540,7334;IW5508,1238,9540,7334;SC0,4,0,6;";
const std::string kClosing = "PU;IN;PA10250,7600;SP0;";

class PlotterTest : public testing::Test {
 protected:
  // Runs one plot of the given plot file text; returns what the port got.
  std::string plot(int16_t layout, const std::string& content) {
    files.files["erase-me.plt"] = content;
    port.data.clear();
    HP7475A(layout, "erase-me.plt", message, files, port, state);
    return port.data;
  }

  MemoryFileSystem files;
  MemorySerialPort port;
  PlotterState state;
  std::string message = "left over";
};

// ---- sendCommand and labels ---------------------------------------------

struct MarkupCase {
  const char* command;
  std::string line;
};

// Markup expanded as one line: the label is closed before the marked
// character, which is shifted, drawn as a label of its own and shifted back.
const std::vector<MarkupCase> kMarkup = {
    {"PA1,2;", "PA1,2;\r"},
    {"", "\r"},
    {"LBx@o\x03", "LBx" + ETX + "CP0,-.4;LBo" + ETX + "CP0,.4;LB" + ETX + "LB" + ETX + "\r"},
    {"LBa@^2b\x03", "LBa" + ETX + "CP0,.4;LB2" + ETX + "CP0,-.4;LB" + ETX + "LBb" + ETX + "\r"},
    {" scale(=x@6@3)", " scale(=x" + ETX + "CP0,-.4;LB6" + ETX + "CP0,.4;LB" + ETX + "LB" + ETX +
                           "CP0,-.4;LB3" + ETX + "CP0,.4;LB" + ETX + "LB)\r"},
    {"@@", ETX + "CP0,-.4;LB@" + ETX + "CP0,.4;LB" + ETX + "LB\r"},
    {"ab@", "ab" + ETX + "CP0,-.4;LB" + ETX + "CP0,.4;LB" + ETX + "LB\r"},
};

TEST(SendCommand, ExpandsMarkupIntoOneLine) {
  for (const auto& c : kMarkup) {
    MemorySerialPort port;
    sendCommand(c.command, port);
    EXPECT_EQ(port.data, c.line) << c.command;
  }
}

TEST(LabelLength, LeavesOutMarkup) {
  EXPECT_EQ(labelLength(""), 0);
  EXPECT_EQ(labelLength("Weibull Scale"), 13);
  EXPECT_EQ(labelLength("x@o"), 2);
  EXPECT_EQ(labelLength("x@^2"), 2);
  EXPECT_EQ(labelLength(" x@6@3"), 4);
  EXPECT_EQ(labelLength("@^@^"), 0);
}

// ---- page layouts ---------------------------------------------------------

struct LayoutCase {
  int16_t code;
  std::string window;
  std::string size;
  std::string direction;
  std::string corner;  // lower-left corner of the graph area
  std::string far;     // upper-right corner
};

// Half pages turn the graph: (u, v) -> (4 - v, u), so the lower-left corner
// (.9, 1.2) is sent as 2.8, .9 and the upper-right (5.67, 3.92) as .08, 5.67.
const std::vector<LayoutCase> kLayouts = {
    {0, kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", "PA .9, 1.2;", "PA 8.67, 5.92;"},
    {1, kTopWindow, "SR1.25,1.5;", "SP1;DI0,1", "PA 2.8, .9;", "PA .08, 5.67;"},
    {2, kBottomWindow, "SR1.25,1.5;", "SP1;DI0,1", "PA 2.8, .9;", "PA .08, 5.67;"},
    {3, kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", "PA .9, 1.2;", "PA 8.67, 5.92;"},
    {-1, kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", "PA .9, 1.2;", "PA 8.67, 5.92;"},
};

// An empty title line: no frame, texts or axes; the records follow the
// header at once.
TEST_F(PlotterTest, EmptyTitleSendsSetUpRecordsAndClosingLine) {
  for (const auto& c : kLayouts) {
    std::string sent =
        plot(c.code, plotFile({kSampleHeader, "", "-10000,1", " 0            -4 ", " 8             2 "}));
    EXPECT_EQ(sent, lines({c.window, c.size, c.direction, "LT;", "PU;" + c.corner + "CI.030,30;",
                           "PU;" + c.far + "CI.030,30;", kClosing}))
        << "layout " << c.code;
    EXPECT_EQ(message, "");
    EXPECT_FALSE(port.isOpen);
  }
}

// ---- a whole plot, byte for byte -------------------------------------------

// x 0..4 step 2 (one division at 2), y 0..3 step 1 (divisions 1 and 2).
// Whole page: u = .9 + x * 7.77/4, v = 1.2 + y * 4.72/3, so x 2 -> 4.785,
// y 1 -> 2.773(33), y 2 -> 4.346(67). Half page: u = .9 + x * 4.77/4,
// v = 1.2 + y * 2.72/3, turned (4 - v, u): y 1 -> 1.893, y 2 -> .987.
const std::string kSmallPlot = plotFile({
    "Landscape,linear, 0 , 4 , 2 ,linear, 0 , 3 , 1 ",
    "Demo Data",
    "shape = 1.85 ",
    "x@o",
    "Weibull Scale",
    "-10000,1",
    " 2             1 ",
    "-10000,0",
    "SP2;",
    "-10000,-1",
    " 0             0 ",
    " 4             3 ",
    "-10000,-7",
    " 2 , 1 ",
    "ab@^2",
});

// Centring: "Demo Data" 9 / 2 = 4.5 -> 4 backspaces (half to even), the
// legend 13 / 2 = 6.5 -> 6, "x@o" draws 2 -> 1, "Weibull Scale" -> 6.
const std::string kSubscriptO = "x" + ETX + "CP0,-.4;LBo" + ETX + "CP0,.4;LB" + ETX + "LB" + ETX;
const std::string kSuperscript2 = "ab" + ETX + "CP0,.4;LB2" + ETX + "CP0,-.4;LB" + ETX + "LB" + ETX;

std::string xLabel(const std::string& direction, const std::string& text) {
  return direction + "CP.5,0;LB" + LF + backspaces(static_cast<int>(text.size() / 2)) + text + ETX;
}
std::string yLabel(const std::string& direction, const std::string& text) {
  return direction + "CP-.5,-.25;LB" + backspaces(static_cast<int>(text.size())) + text + ETX;
}

const std::string kUp = "PD;PR0,.08;PU;PR0,-.08;";
const std::string kDown = "PD;PR0,-.08;PU;PR0,.08;";
const std::string kRight = "PD;PR.08,0;PU;PR-.08,0;";
const std::string kLeft = "PD;PR-.08,0;PU;PR.08,0;";

TEST_F(PlotterTest, WholePageInstructionsInOrder) {
  const std::string d = "DI1,0;";
  std::vector<std::string> expected = {
      kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;",
      // texts
      "PU;PA4.785,.41;LB" + backspaces(4) + "Demo Data" + ETX,
      "PA4.785,.16;LB" + backspaces(6) + "shape = 1.85 " + ETX, "PU;PA4.785,.66;LB" + BS + kSubscriptO,
      "PA.3,3.56;", "DI0,1;LB" + backspaces(6) + "Weibull Scale" + ETX,
      // frame
      "PA .9, 1.2;", ";SP2;PD", "PA 8.67, 1.2;", "PA 8.67, 5.92;", "PA .9, 5.92;", "PA .9, 1.2;", "PU;SP1",
      // x axis: bottom ticks up with labels, top ticks down
      xLabel(d, "0."), "PA 4.785, 1.2;", kUp, xLabel(d, "2."), "PA 8.67, 1.2;", xLabel(d, "4."),
      "PA 4.785, 5.92;", kDown,
      // y axis: left ticks right with labels, right ticks left
      "PA .9, 1.2;", yLabel(d, "0."), "PA .9, 2.773;", kRight, yLabel(d, "1."), "PA .9, 4.347;", kRight,
      yLabel(d, "2."), "PA .9, 5.92;", yLabel(d, "3."), "PA 8.67, 2.773;", kLeft, "PA 8.67, 4.347;", kLeft,
      // records
      "LT;", "PU;PA 4.785, 2.773;CI.030,30;", "SP2;", "LT;", "PU;PA .9, 1.2;PD;", "PA 8.67, 5.92;",
      "PU;PA 4.785, 2.773;", "CP.33,-.25;LB" + kSuperscript2, kClosing};
  EXPECT_EQ(splitLines(plot(0, kSmallPlot)), expected);
  EXPECT_EQ(message, "");
  EXPECT_EQ(port.opens, 1);
  EXPECT_FALSE(port.isOpen);
}

TEST_F(PlotterTest, HalfPageInstructionsInOrder) {
  const std::string d = "DI0,1;";
  std::vector<std::string> expected = {
      kTopWindow, "SR1.25,1.5;", "SP1;DI0,1", "PU;PA3.59,3.285;LB" + backspaces(4) + "Demo Data" + ETX,
      "PA3.84,3.285;LB" + backspaces(6) + "shape = 1.85 " + ETX, "PU;PA3.34,3.285;LB" + BS + kSubscriptO,
      "PA1.44,.3;", "DI-1,0;LB" + backspaces(6) + "Weibull Scale" + ETX, "PA 2.8, .9;", ";SP2;PD",
      "PA 2.8, 5.67;", "PA .08, 5.67;", "PA .08, .9;", "PA 2.8, .9;", "PU;SP1",
      // turned: bottom-edge ticks point left, top-edge ticks right
      xLabel(d, "0."), "PA 2.8, 3.285;", kLeft, xLabel(d, "2."), "PA 2.8, 5.67;", xLabel(d, "4."),
      "PA .08, 3.285;", kRight,
      // left-edge ticks point up, right-edge ticks down
      "PA 2.8, .9;", yLabel(d, "0."), "PA 1.893, .9;", kUp, yLabel(d, "1."), "PA .987, .9;", kUp,
      yLabel(d, "2."), "PA .08, .9;", yLabel(d, "3."), "PA 1.893, 5.67;", kDown, "PA .987, 5.67;", kDown,
      "LT;", "PU;PA 1.893, 3.285;CI.030,30;", "SP2;", "LT;", "PU;PA 2.8, .9;PD;", "PA .08, 5.67;",
      "PU;PA 1.893, 3.285;", "CP.33,-.25;LB" + kSuperscript2, kClosing};
  EXPECT_EQ(splitLines(plot(1, kSmallPlot)), expected);
  EXPECT_EQ(message, "");
}

TEST_F(PlotterTest, BottomHalfDiffersOnlyInItsWindow) {
  std::vector<std::string> top = splitLines(plot(1, kSmallPlot));
  std::vector<std::string> bottom = splitLines(plot(2, kSmallPlot));
  ASSERT_EQ(top.size(), bottom.size());
  EXPECT_EQ(bottom[0], kBottomWindow);
  bottom[0] = top[0];
  EXPECT_EQ(bottom, top);
}

TEST_F(PlotterTest, EmptyLegendLineIsNotSent) {
  std::vector<std::string> sent = splitLines(
      plot(0, plotFile({"Landscape,linear, 0 , 4 , 2 ,linear, 0 , 3 , 1 ", "Demo Data", "", "x", "y"})));
  ASSERT_GE(sent.size(), 6u);
  EXPECT_EQ(sent[3], "PU;PA4.785,.41;LB" + backspaces(4) + "Demo Data" + ETX);
  // One character: 1 / 2 = .5 rounds to the even 0, no backspace.
  EXPECT_EQ(sent[4], "PU;PA4.785,.66;LBx" + ETX);
}

// ---- single-precision page positions ----------------------------------------

// The graph area ends and the factor are singles: .9 is 0.89999998 and
// 7.77/8 is 0.97124999762, so x = 2 on a 0..8 axis lands just below 2.8425
// and rounds down, x = 6 just below 6.7275 likewise (worked out with the
// values rounded to 32 bits).
TEST_F(PlotterTest, PagePositionsUseSingles) {
  std::string sent =
      plot(0, plotFile({kSampleHeader, "", "-10000,-1", " 2            -4 ", " 6            -4 "}));
  EXPECT_EQ(splitLines(sent)[4], "PU;PA 2.842, 1.2;PD;");
  EXPECT_EQ(splitLines(sent)[5], "PA 6.727, 1.2;");
}

// ---- stopped plots ----------------------------------------------------------

struct StopCase {
  const char* name;
  std::vector<std::string> file;
  std::string message;
  std::string lastLine;  // the last instruction line sent before the stop
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kTexts = {"Demo Data", "", "x", "y"};

std::vector<std::string> withTexts(const std::string& header,
                                   const std::vector<std::string>& records = {}) {
  std::vector<std::string> file = {header};
  file.insert(file.end(), kTexts.begin(), kTexts.end());
  file.insert(file.end(), records.begin(), records.end());
  return file;
}

// Axis checks stop before any text (only the three set-up lines went out);
// value labels and records stop while drawing, leaving what was drawn.
const std::vector<StopCase> kStops = {
    {"StepTooSmall", withTexts("Landscape,linear, 0 , 8 , 0 ,linear,-4 , 2 , 1 "),
     "X-axis divisions,  0 are too small", "SP1;DI1,0;"},
    {"StepTooBig", withTexts("Landscape,linear, 0 , 8 , 1 ,linear,-4 , 2 , 200000 "),
     "Y-axis divisions,  200000 are too big", "SP1;DI1,0;"},
    {"TooManyDivisions", withTexts("Landscape,linear, 0 , 20 , 1 ,linear,-4 , 2 , 1 "),
     "Too many divisions along X-axis (15 allowed)", "SP1;DI1,0;"},
    {"YChecksAfterX", withTexts("Landscape,linear, 0 , 8 , 1 ,linear, 0 , 20 , 1 "),
     "Too many divisions along Y-axis (15 allowed)", "SP1;DI1,0;"},
    {"LogTooSmall", withTexts("Landscape,linear, 0 , 8 , 1 ,log, .00005 , .0005 , 0 "),
     "Y axis values cannot fit into 6 characters", "SP1;DI1,0;"},
    // 1..5 is no whole decade: texts and frame are out, the x axis stops.
    {"AxisScaling", withTexts("Landscape,log, 1 , 5 , 0 ,linear,-4 , 2 , 1 "), "Error in axis scaling",
     "PU;SP1"},
    // 100000 passes the end check (ln / 2.303 = 4.9991) but "100000." has
    // seven characters: the stop comes after the point of the x maximum.
    {"XValueTooLarge", withTexts("Landscape,linear, 0 , 100000 , 20000 ,linear, 0 , 3 , 1 "),
     "X-axis value too large", "PA 8.67, 1.2;"},
    // -10000 passes (3.9993), its label "-10000." does not: the y axis
    // stops at its first label.
    {"YValueTooLarge", withTexts("Landscape,linear, 0 , 4 , 2 ,linear,-10000 , 0 , 5000 "),
     "Y-axis value too large", "PA .9, 1.2;"},
    {"PointSetSeven",
     {kSampleHeader, "", "-10000,7", " 1  1 "},
     "Error in point set parameter, value is  7",
     "LT;"},
    {"PointSetRoundsToSeven",
     {kSampleHeader, "", "-10000,6.6"},
     "Error in point set parameter, value is  6.6",
     "LT;"},
    {"LineSetNine",
     {kSampleHeader, "", "-10000,-9", " 1  1 "},
     "Error in line set parameter, value is  9",
     "SP1;DI1,0;"},
    {"LineSetRoundsToEight",
     {kSampleHeader, "", "-10000,-1", " 0 -4 ", "-10000,-7.6"},
     "Error in line set parameter, value is  7.6",
     "PU;PA .9, 1.2;PD;"},
};

class StoppedPlot : public PlotterTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedPlot, SetsTheMessageAndSendsNothingMore) {
  std::vector<std::string> sent = splitLines(plot(0, plotFile(GetParam().file)));
  EXPECT_EQ(message, GetParam().message);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), GetParam().lastLine);
  EXPECT_FALSE(port.isOpen);
  EXPECT_EQ(port.opens, 1);
  EXPECT_EQ(state.stoppedPlots, 1);
  EXPECT_EQ(state.lastStopMessage, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Plots, StoppedPlot, testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotterTest, CompletedPlotClearsAnEarlierMessage) {
  plot(0, plotFile({kSampleHeader, "", "-10000,9"}));
  EXPECT_NE(message, "");
  plot(0, plotFile({kSampleHeader, ""}));
  EXPECT_EQ(message, "");
}

// The state counts the stopped plots of a run and keeps the last message; a
// completed plot leaves both as they were.
TEST_F(PlotterTest, StoppedPlotsAreCountedInTheState) {
  plot(0, plotFile({kSampleHeader, ""}));
  EXPECT_EQ(state.stoppedPlots, 0);
  EXPECT_EQ(state.lastStopMessage, "");
  plot(0, plotFile({kSampleHeader, "", "-10000,9"}));
  plot(0, plotFile({kSampleHeader, ""}));
  plot(0, plotFile({kSampleHeader, "", "-10000,-8"}));
  EXPECT_EQ(state.stoppedPlots, 2);
  EXPECT_EQ(state.lastStopMessage, "Error in line set parameter, value is  8");
}

// ---- records --------------------------------------------------------------

// Point set k: "LT;", then per point "PU;", the point and symbol k.
TEST_F(PlotterTest, PointSymbols) {
  const std::vector<std::string> kSymbols = {
      "CI.030,30;",
      "PR-.040,.000;PD;AR.040,.000,-270,30;AR-.008,.032,240,30;PU;",
      "PR-.036,.020;PD.072,.000,-.036,-.062,-.036,.062;PU;",
      "PR-.024,-.024;PD.048,.000,.000,.048,-.048,.000,.000,-.048;PU;",
      "PR-.028,.040;PD.010,-.032,-.028,-.022,.036,.000,.010,-.032,.010,.032,.036,.000,-.028,.022,.010,.032;"
      "PD-.028,-.020,-.028,.020;PU;",
      "PR.000,-.048;PD-.014,.024,-.026,.000,.012,.024,-.012,.024,.026,.000,.014,.024;"
      "PD.014,-.024,.026,.000,-.012,-.024,.012,-.024,-.026,.000,-.014,-.024;PU;",
  };
  for (int k = 1; k <= 6; ++k) {
    std::string sent = plot(0, plotFile({kSampleHeader, "", "-10000," + std::to_string(k), " 0 -4 "}));
    EXPECT_EQ(sent, lines({kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", "LT;",
                           "PU;PA .9, 1.2;" + kSymbols[k - 1], kClosing}))
        << "symbol " << k;
  }
}

// Line set -k: its line type, then the first point with the pen up and the
// rest joined.
TEST_F(PlotterTest, LineTypes) {
  const std::vector<std::string> kTypes = {"LT;", "LT2;", "LT1,1;", "LT4;", "LT5;", "LT6;"};
  for (int k = 1; k <= 6; ++k) {
    std::string sent =
        plot(0, plotFile({kSampleHeader, "", "-10000,-" + std::to_string(k), " 0 -4 ", " 8 2 "}));
    EXPECT_EQ(sent, lines({kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", kTypes[k - 1], "PU;PA .9, 1.2;PD;",
                           "PA 8.67, 5.92;", kClosing}))
        << "line type " << k;
  }
}

struct CodeCase {
  const char* code;
  std::vector<std::string> sent;  // for the code, then the point (0, -4)
};

// Codes are rounded to the nearest integer, halves to even, before the
// choice; the raw line after a code 0 is "SP3;".
const std::vector<CodeCase> kCodes = {
    {"0", {"SP3;", "PU;PA .9, 1.2;"}},
    {"0.4", {"SP3;", "PU;PA .9, 1.2;"}},
    {"-0.5", {"SP3;", "PU;PA .9, 1.2;"}},
    {"1.5", {"LT;", "PU;PA .9, 1.2;PR-.040,.000;PD;AR.040,.000,-270,30;AR-.008,.032,240,30;PU;"}},
    {"2.5", {"LT;", "PU;PA .9, 1.2;PR-.040,.000;PD;AR.040,.000,-270,30;AR-.008,.032,240,30;PU;"}},
    {"0.6", {"LT;", "PU;PA .9, 1.2;CI.030,30;"}},
    {"-1.5", {"LT2;", "PU;PA .9, 1.2;PD;"}},
    {"-2.5", {"LT2;", "PU;PA .9, 1.2;PD;"}},
    {"-6.5", {"LT6;", "PU;PA .9, 1.2;PD;"}},
};

TEST_F(PlotterTest, ControlCodesAreRoundedHalfToEven) {
  for (const auto& c : kCodes) {
    std::vector<std::string> file = {kSampleHeader, "", std::string("-10000,") + c.code};
    if (c.sent[0] == "SP3;") file.push_back("SP3;");
    file.push_back(" 0 -4 ");
    std::vector<std::string> sent = splitLines(plot(0, plotFile(file)));
    std::vector<std::string> expected = {kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;"};
    expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    expected.push_back(kClosing);
    EXPECT_EQ(sent, expected) << "code " << c.code;
    state = PlotterState{};
  }
}

TEST_F(PlotterTest, RawLineGoesOutUnchanged) {
  std::vector<std::string> sent = splitLines(plot(0, plotFile({kSampleHeader, "", "-10000,0", "SP2;"})));
  EXPECT_EQ(sent, (std::vector<std::string>{kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", "SP2;", kClosing}));
}

// A text record: its position with the pen up, then the text as a label;
// the next point starts a line set with the pen up.
TEST_F(PlotterTest, TextRecordThenLineSet) {
  std::vector<std::string> sent =
      splitLines(plot(0, plotFile({kSampleHeader, "", "-10000,-1", " 0 -4 ", "-10000,-7", " 8 , 2 ",
                                   "Label x@o", " 0 -4 ", " 8 2 "})));
  EXPECT_EQ(sent,
            (std::vector<std::string>{
                kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", "LT;", "PU;PA .9, 1.2;PD;", "PU;PA 8.67, 5.92;",
                "CP.33,-.25;LBLabel x" + ETX + "CP0,-.4;LBo" + ETX + "CP0,.4;LB" + ETX + "LB" + ETX,
                "PU;PA .9, 1.2;PD;", "PA 8.67, 5.92;", kClosing}));
}

// The drawing mode outlives the call: points before any control record
// continue the previous plot's mode (the first plot of a run moves with the
// pen up and draws no symbol).
TEST_F(PlotterTest, DrawingModeCarriesOverBetweenPlots) {
  const std::vector<std::string> setUp = {kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;"};
  auto expectRecords = [&](const std::vector<std::string>& file, std::vector<std::string> records) {
    std::vector<std::string> expected = setUp;
    expected.insert(expected.end(), records.begin(), records.end());
    expected.push_back(kClosing);
    EXPECT_EQ(splitLines(plot(0, plotFile(file))), expected);
  };
  expectRecords({kSampleHeader, "", " 0 -4 "}, {"PU;PA .9, 1.2;"});
  expectRecords({kSampleHeader, "", "-10000,4", " 0 -4 "},
                {"LT;", "PU;PA .9, 1.2;PR-.024,-.024;PD.048,.000,.000,.048,-.048,.000,.000,-.048;PU;"});
  expectRecords({kSampleHeader, "", " 8 2 "},
                {"PU;PA 8.67, 5.92;PR-.024,-.024;PD.048,.000,.000,.048,-.048,.000,.000,-.048;PU;"});
  expectRecords({kSampleHeader, "", "-10000,-2", " 0 -4 "}, {"LT2;", "PU;PA .9, 1.2;PD;"});
  // A new plot starts its line set with the pen up again.
  expectRecords({kSampleHeader, "", " 0 -4 ", " 8 2 "}, {"PU;PA .9, 1.2;PD;", "PA 8.67, 5.92;"});
}

// ---- reading the plot file --------------------------------------------------

// Records hold x and y apart by a comma or by blanks, with or without
// carriage returns; the header's orientation word is not used.
TEST_F(PlotterTest, RecordSeparatorsAndLineEnds) {
  const std::vector<std::string> expected = {kWholeWindow,
                                             "SR.556,1.5;",
                                             "SP1;DI1,0;",
                                             "LT;",
                                             "PU;PA 8.67, 5.92;CI.030,30;",
                                             "PU;PA 8.67, 5.92;CI.030,30;",
                                             "PU;PA 8.67, 5.92;CI.030,30;",
                                             "PU;PA 8.67, 5.92;CI.030,30;",
                                             kClosing};
  const std::string records = "-10000,1\n 8 , 2 \n8,2\n 8             2 \n\t8\t2\n";
  EXPECT_EQ(splitLines(plot(0, "Portrait,linear,0,8,1,linear,-4,2,1\n\n" + records)), expected);
  EXPECT_EQ(
      splitLines(plot(0, "Landscape,linear, 0 , 8 , 1 ,linear,-4 , 2 , 1 \r\n\r\n" + records + "\r\n\r\n")),
      expected);
}

// Second letter "i" or "I" makes an axis linear, any other word logarithmic:
// linear 1..100: x 10 at .9 + 9 * 7.77/99 = 1.606; on a log axis 1..100,
// x 10 lies half way (4.785) and 2 at
// .9 + log10 2 * 3.885 = 2.0695 -> 2.07.
TEST_F(PlotterTest, AxisTypeWords) {
  struct Case {
    const char* word;
    std::string point10, point2;
  } cases[] = {{"linear", "PA 1.606,", "PA .978,"},      {"LINEAR", "PA 1.606,", "PA .978,"},
               {" lIn", "PA 1.606,", "PA .978,"},        {"log", "PA 4.785,", "PA 2.07,"},
               {"Logarithmic", "PA 4.785,", "PA 2.07,"}, {"", "PA 4.785,", "PA 2.07,"}};
  for (const auto& c : cases) {
    std::string header = std::string("Landscape,") + c.word + ", 1 , 100 , 1 ,linear, 0 , 1 , 1 ";
    std::vector<std::string> sent =
        splitLines(plot(0, plotFile({header, "", "-10000,-1", " 10 0 ", " 2 0 "})));
    ASSERT_EQ(sent.size(), 7u) << c.word;
    EXPECT_EQ(sent[4].substr(0, 3 + c.point10.size()), "PU;" + c.point10) << c.word;
    EXPECT_EQ(sent[5].substr(0, c.point2.size()), c.point2) << c.word;
  }
}

// Only an x below the x minimum makes a control record: on an axis from
// -20000, "-10000,1" is the point (-10000, 1); x equal to the minimum is a
// point too.
TEST_F(PlotterTest, ControlRecordsLieLeftOfTheXAxis) {
  std::vector<std::string> sent =
      splitLines(plot(0, plotFile({"Landscape,linear,-20000 , 30000 , 10000 ,linear, 0 , 2 , 1 ", "",
                                   "-10000,1", "-20000 0 "})));
  EXPECT_EQ(sent, (std::vector<std::string>{kWholeWindow, "SR.556,1.5;", "SP1;DI1,0;", "PU;PA 2.454, 3.56;",
                                            "PU;PA .9, 1.2;", kClosing}));
}

// ---- failures -------------------------------------------------------------

TEST_F(PlotterTest, MissingPlotFileIsAFileError) {
  EXPECT_TRUE(raisesProgramError([&] { HP7475A(0, "erase-me.plt", message, files, port, state); },
                                 err::kFileNotFound, loc::kPlotFileOpen));
  EXPECT_EQ(port.opens, 0);
  EXPECT_EQ(port.data, "");
}

struct FailureCase {
  const char* name;
  std::vector<std::string> file;
  int16_t code;
  int32_t location;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// A point the page scale cannot place, and a file that ends inside a
// record, go to the error trap like any failing operation.
const std::vector<FailureCase> kFailures = {
    {"RawLineMissing", {kSampleHeader, "", "-10000,0"}, err::kInputPastEnd, loc::kPlotFileRead},
    {"TextMissing", {kSampleHeader, "", "-10000,-7", " 1 1 "}, err::kInputPastEnd, loc::kPlotFileRead},
    {"CaptionsMissing", {kSampleHeader, "Title"}, err::kInputPastEnd, loc::kPlotFileRead},
    {"LogPointAtZero",
     {"Landscape,linear, 0 , 8 , 1 ,log, 1 , 100 , 1 ", "", " 1 0 "},
     err::kIllegalFunctionCall,
     loc::kPlotPointValue},
};

class FailedPlot : public PlotterTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailedPlot, RaisesAndClosesThePort) {
  files.files["erase-me.plt"] = plotFile(GetParam().file);
  EXPECT_TRUE(raisesProgramError([&] { HP7475A(0, "erase-me.plt", message, files, port, state); },
                                 GetParam().code, GetParam().location));
  EXPECT_FALSE(port.isOpen);
  EXPECT_EQ(port.data.find(kClosing), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Plots, FailedPlot, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Axes the plotter cannot scale stop the plot with its own message before
// any text or line of the graph, in every layout, and the port's plot is
// discarded: the axis checks first (for a graph with a title), then the page
// scale itself (an axis of no width, a logarithmic axis from 0, a range so
// narrow that the factor overflows). The first two are the headers of a CDF
// whose sample spans less than seven digits (1.0000001 and 1.0000002) and
// of one whose axis overflows the single range (1 and 3.4E38).
TEST_F(PlotterTest, AxesWithoutAPageScaleStopBeforeTheGraph) {
  struct Case {
    const char* header;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"Landscape,linear, 1 , 1 , 2E-08 ,linear, 0 , 1 , .1 ", "T",
       "X-axis divisions,  2E-08 are too small"},
      {"Landscape,linear, 0 , 3.402823E+38 , 5E+37 ,linear, 0 , 1 , .1 ", "T",
       "X-axis divisions,  5E+37 are too big"},
      {"Landscape,linear, 5 , 5 , 1 ,linear,-4 , 2 , 1 ", "T", "Error in axis scaling"},
      {"Landscape,linear, 5 , 5 , 1 ,linear,-4 , 2 , 1 ", "", "Error in axis scaling"},
      {"Landscape,linear, 0 , 8 , 1 ,log, 0 , 100 , 1 ", "", "Error in axis scaling"},
      {"Landscape,linear, 0 , 8 , 1 ,log, 10 , 10 , 1 ", "T", "Error in axis scaling"},
      {"Landscape,linear, 0 , 1E-45 , 1 ,linear, 0 , 1 , .1 ", "T", "Error in axis scaling"},
  };
  const std::string windows[] = {kWholeWindow, kTopWindow, kBottomWindow};
  const char* const directions[] = {"SP1;DI1,0;", "SP1;DI0,1", "SP1;DI0,1"};
  const char* const sizes[] = {"SR.556,1.5;", "SR1.25,1.5;", "SR1.25,1.5;"};
  for (const Case& c : cases) {
    for (int16_t layout = 0; layout < 3; ++layout) {
      SCOPED_TRACE(std::string(c.header) + " layout " + std::to_string(layout));
      std::vector<std::string> file = {c.header, c.title};
      if (std::string(c.title) != "") file.insert(file.end(), {"", "x", "y"});
      file.insert(file.end(), {"-10000,1", " 1 1 "});
      port.discards = 0;
      EXPECT_EQ(splitLines(plot(layout, plotFile(file))),
                (std::vector<std::string>{windows[layout], sizes[layout], directions[layout]}));
      EXPECT_EQ(message, c.message);
      EXPECT_EQ(port.discards, 1);
      EXPECT_FALSE(port.isOpen);
    }
  }
}

// A plotter that never signals clear-to-send: the time-out leaves the
// routine and the channel is closed.
class TimingOutPort : public MemorySerialPort {
 public:
  void write(std::string_view, int32_t location) override { raiseError(err::kDeviceTimeout, location); }
};

TEST_F(PlotterTest, DeviceTimeoutClosesTheChannel) {
  files.files["erase-me.plt"] = plotFile({kSampleHeader, ""});
  TimingOutPort plotter;
  EXPECT_TRUE(raisesProgramError([&] { HP7475A(0, "erase-me.plt", message, files, plotter, state); },
                                 err::kDeviceTimeout, loc::kPlotterOutput));
  EXPECT_EQ(plotter.opens, 1);
  EXPECT_FALSE(plotter.isOpen);
}

// ---- axis labels through the driver ---------------------------------------

// Texts of the value labels sent, in order, for the x axis ("CP.5,0;LB") or
// the y axis ("CP-.5,-.25;LB").
std::vector<std::string> valueLabels(const std::string& sent, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& line : splitLines(sent)) {
    size_t at = line.find(kind);
    if (at == std::string::npos) continue;
    std::string text = line.substr(at + kind.size());
    text.erase(0, text.find_first_not_of("\n\b"));
    if (!text.empty() && text.back() == '\x03') text.pop_back();
    out.push_back(text);
  }
  return out;
}

TEST_F(PlotterTest, SampleAxesLabelEveryDivision) {
  std::string sent = plot(0, plotFile(withTexts(kSampleHeader)));
  EXPECT_EQ(message, "");
  EXPECT_EQ(valueLabels(sent, "CP.5,0;LB"),
            (std::vector<std::string>{"0.", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8."}));
  EXPECT_EQ(valueLabels(sent, "CP-.5,-.25;LB"),
            (std::vector<std::string>{"-4.", "-3.", "-2.", "-1.", "0.", "1.", "2."}));
}

TEST_F(PlotterTest, LogAxesThroughTheDriver) {
  std::string sent = plot(0, plotFile(withTexts("Landscape,log, .01 , .1 , 0 ,log, 1 , 100 , 0 ")));
  EXPECT_EQ(message, "");
  EXPECT_EQ(valueLabels(sent, "CP.5,0;LB"),
            (std::vector<std::string>{"0.01", "0.015", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07",
                                      "0.08", "0.09", "0.1"}));
  EXPECT_EQ(valueLabels(sent, "CP-.5,-.25;LB"),
            (std::vector<std::string>{"1", "2", "4", "6", "10", "20", "40", "60", "100"}));
  // "0.015": five characters, two backspaces to centre it.
  EXPECT_NE(sent.find("\rDI1,0;CP.5,0;LB\n\b\b0.015\x03\r"), std::string::npos);
}

// ---- a realistic plot file ----------------------------------------------------

// What the probability plot writes for a Weibull sample: header, title,
// legend with subscripts, captions, the points, the fitted line with pen 2
// and two dashed bands.
const std::string kProbabilityPlot = plotFile({
    kSampleHeader,
    "SAMPLE Data with 10%,90%CR",
    "shape = 1.85  scale(=x@6@3) =%123.46  x@1@0[90 CR]=38.21",
    "ln x",
    "Weibull Scale",
    "-10000,1",
    " 3.218876     -2.970195 ",
    " 3.912023     -1.842507 ",
    " 4.317488     -1.131204 ",
    " 4.60517      -.5848067 ",
    " 4.787492     -.1116974 ",
    " 5.010635      .3713447 ",
    "-10000,0",
    "SP2;",
    "-10000,-1",
    " 2.855573     -3.5 ",
    " 5.3          1.1 ",
    "-10000,-2",
    " 3.1          -3.6 ",
    " 3.8          -2.4 ",
    " 4.5          -1.2 ",
    "-10000,-2",
    " 4.1          -1.9 ",
    " 4.9          -.6 ",
    " 5.6           .8 ",
});

struct ChildResult {
  int status = -1;
  std::string output;
};

// Runs a program with arguments (no shell) and collects its stdout and stderr.
ChildResult runProgram(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  ChildResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class RealisticPlot : public PlotterTest, public testing::WithParamInterface<int16_t> {};

TEST_P(RealisticPlot, CompletesOnEveryLayout) {
  std::string sent = plot(GetParam(), kProbabilityPlot);
  EXPECT_EQ(message, "");
  std::vector<std::string> sentLines = splitLines(sent);
  ASSERT_FALSE(sentLines.empty());
  EXPECT_EQ(sentLines.back(), kClosing);
  // Every line ends in a carriage return only: no line feed ever follows one.
  EXPECT_EQ(sent.find("\r\n"), std::string::npos);
}

// hp2xx, an independent HP-GL reader, renders the stream without a warning.
TEST_P(RealisticPlot, Hp2xxReadsTheStream) {
  std::string hp2xx = findOnPath("hp2xx");
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed";
  std::string sent = plot(GetParam(), kProbabilityPlot);
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("velmora-hp2xx-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
  std::filesystem::create_directories(dir);
  std::string hpgl = (dir / "plot.hpgl").string();
  std::string svg = (dir / "plot.svg").string();
  std::ofstream(hpgl, std::ios::binary) << sent;
  ChildResult result = runProgram({hp2xx, "-m", "svg", "-f", svg, hpgl});
  EXPECT_EQ(result.status, 0) << result.output;
  // Its report counts what it could not use; both counts must be zero.
  EXPECT_NE(result.output.find("HPGL command(s) ignored: 0\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Unexpected event(s):  0\n"), std::string::npos) << result.output;
  for (const char* complaint : {"arning", "rror", "nknown", "not supported"}) {
    EXPECT_EQ(result.output.find(complaint), std::string::npos) << result.output;
  }
  std::ifstream in(svg);
  std::stringstream image;
  image << in.rdbuf();
  EXPECT_NE(image.str().find("<svg"), std::string::npos);
  EXPECT_NE(image.str().find("<path"), std::string::npos) << image.str().substr(0, 2000);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RealisticPlot, testing::Values(kWholePage, kTopHalf, kBottomHalf),
                         [](const testing::TestParamInfo<int16_t>& info) -> std::string {
                           switch (info.param) {
                             case kTopHalf: return "TopHalf";
                             case kBottomHalf: return "BottomHalf";
                             default: return "WholePage";
                           }
                         });

}  // namespace
}  // namespace velmora
