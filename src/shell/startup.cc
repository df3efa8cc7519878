#include "shell/startup.h"

#include <array>
#include <string>

#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/number_format.h"

namespace velmora {

namespace {

constexpr int kBoxColumn = 13;
constexpr int kBoxWidth = 54;
constexpr char kBar = '\xBA';

// Inner texts (52 characters) of the title box, rows 1..24; the frame rows
// are drawn separately. \xDB is the full block of the logo.
const std::array<std::string_view, 22> kTitleLines = {
    "",
    "",
    "  \xDB   \xDB  \xDB\xDB\xDB\xDB\xDB  \xDB      \xDB   \xDB   \xDB\xDB\xDB   \xDB\xDB\xDB\xDB    \xDB\xDB\xDB",
    "  \xDB   \xDB  \xDB      \xDB      \xDB\xDB \xDB\xDB  \xDB   \xDB  \xDB   \xDB  \xDB   \xDB",
    "  \xDB   \xDB  \xDB\xDB\xDB\xDB   \xDB      \xDB \xDB \xDB  \xDB   \xDB  \xDB\xDB\xDB\xDB   \xDB\xDB\xDB\xDB\xDB",
    "   \xDB \xDB   \xDB      \xDB      \xDB   \xDB  \xDB   \xDB  \xDB  \xDB   \xDB   \xDB",
    "    \xDB    \xDB\xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB\xDB  \xDB   \xDB   \xDB\xDB\xDB   \xDB   \xDB  \xDB   \xDB",
    "",
    "             Version " VELMORA_VERSION " for Linux terminals",
    "          Velmora Engineering Reliability Tools",
    "",
    "    Life and strength data: Normal, Lognormal and",
    "    three-parameter Weibull fits on probability",
    "    paper and by maximum likelihood, with bounds,",
    "    probability plots and CDF plots.",
    "",
    "",
    "                 Velmora Engineering",
    "                  17 Harbour Lane",
    "              Port Elden, EL 40213",
    "",
    "",
};

const std::array<std::string_view, 22> kNoticeLines = {
    "",
    "                     NOTICE",
    "",
    "  This program calculates the parameters of Normal,",
    "  Lognormal or Weibull data distributions.",
    "",
    "  The data may have suspended or censored values.",
    "  Probability plots and CDF plots are included.",
    "",
    "  See the manual for the limitations of the methods",
    "  and for instructions.",
    "",
    "  Suggestions for improvements are welcome.",
    "",
    "  The user alone is responsible for the use of this",
    "  tool and for the conclusions drawn from it.",
    "",
    "",
    "",
    "",
    "",
    "",
};

std::string frameRow(char left, char fill, char right) {
  return std::string(1, left) + std::string(kBoxWidth - 2, fill) + std::string(1, right);
}

std::string boxLine(std::string_view inner) {
  std::string line(1, kBar);
  line += inner;
  line.resize(kBoxWidth - 1, ' ');
  line.push_back(kBar);
  return line;
}

void writeBox(Machine& machine, const std::array<std::string_view, 22>& lines) {
  writeText(machine, 1, kBoxColumn, frameRow('\xC9', '\xCD', '\xBB'));
  for (int i = 0; i < 22; ++i) writeText(machine, i + 2, kBoxColumn, boxLine(lines[i]));
  writeText(machine, 24, kBoxColumn, frameRow('\xC8', '\xCD', '\xBC'));
}

// Column heights of the histogram, in half blocks; one half block is added
// per frame, so the 26 frames build it up from the left.
constexpr std::array<int, 13> kHistogram = {1, 1, 2, 2, 3, 4, 4, 3, 2, 2, 1, 1, 0};

void showAnimationFrame(Machine& machine, int frame) {
  std::array<int, 13> heights{};
  int left = frame;
  for (size_t c = 0; c < heights.size() && left > 0; ++c) {
    const int take = std::min(left, kHistogram[c]);
    heights[c] = take;
    left -= take;
  }
  std::string top, bottom;
  for (int h : heights) {
    top.push_back(h >= 4 ? '\xDB' : h == 3 ? '\xDC' : ' ');
    bottom.push_back(h >= 2 ? '\xDB' : h == 1 ? '\xDC' : ' ');
  }
  const std::string pad29(29, ' '), pad10(10, ' ');
  writeText(machine, 2, kBoxColumn, std::string(1, kBar) + pad29 + top + pad10 + std::string(1, kBar));
  writeText(machine, 3, kBoxColumn, std::string(1, kBar) + pad29 + bottom + pad10 + std::string(1, kBar));
  machine.present();
}

const std::string kPressAnyKey =
    std::string(1, kBar) + std::string(26, ' ') + "Press ANY key to continue" + " " + std::string(1, kBar);

}  // namespace

ColourSet parseColourSet(std::string_view commandLine) {
  const size_t open = commandLine.find('(');
  const size_t close = commandLine.find(')');
  const long p = open == std::string_view::npos ? 0 : static_cast<long>(open) + 1;
  const long q = close == std::string_view::npos ? 0 : static_cast<long>(close) + 1;
  ColourSet colours;
  if (q - p != 18) return colours;
  std::array<int16_t, 6> values{};
  for (int k = 0; k < 6; ++k) {
    const std::string_view field = commandLine.substr(static_cast<size_t>(p + 3 * k), 2);
    values[k] = static_cast<int16_t>(roundHalfEven(numericValue(field)));
  }
  colours.backColour = values[0];
  colours.foreColour = values[1];
  colours.gridColour = values[2];
  colours.pointColour = values[3];
  colours.lineColour = values[4];
  colours.boundColour = values[5];
  return colours;
}

int16_t screenModeFromAdapter(uint8_t adapterType) {
  int16_t mode = adapterType;
  if (mode == adapter::kEga || mode == adapter::kVga) mode = 9;
  if (mode == adapter::kHgc || mode == adapter::kHgcPlus) mode = 3;
  if (mode != 2 && mode != 3 && mode != 9) mode = 0;
  return mode;
}

bool showSplash(Machine& machine) {
  machine.text.setRows(25);
  machine.text.setColour(7, 0);
  machine.text.clear();
  writeBox(machine, kTitleLines);
  for (int frame = 1; frame <= 26; ++frame) showAnimationFrame(machine, frame);
  if (detectCoprocessor() == 0) {
    writeText(machine, 9, kBoxColumn,
              std::string(1, kBar) + std::string(8, ' ') + "REQUIRES 87 math coprocessing chip!" +
                  std::string(9, ' ') + std::string(1, kBar));
    writeText(machine, 23, kBoxColumn, kPressAnyKey);
    machine.waitKey();
    machine.text.clear();
    return false;
  }
  resetCoprocessor();
  writeText(machine, 23, kBoxColumn, kPressAnyKey);
  machine.waitKey();
  machine.text.clear();
  writeBox(machine, kNoticeLines);
  writeText(machine, 23, kBoxColumn, boxLine("  Press ANY key to continue ..."));
  machine.waitKey();
  return true;
}

bool startUp(ProgramState& state, Machine& machine, std::string_view commandLine) {
  state.colours = parseColourSet(commandLine);
  state.plotParams(14) = state.colours.foreColour;
  state.plotParams(15) = state.colours.gridColour;
  if (!showSplash(machine)) return false;
  AdapterInfo info{};
  identifyVideo(machine, info);
  state.screenModeCode = screenModeFromAdapter(info[0]);
  state.plotParams(13) = state.screenModeCode;
  return true;
}

}  // namespace velmora
