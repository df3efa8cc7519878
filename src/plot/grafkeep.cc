#include "plot/grafkeep.h"

#include <span>

#include "input/keyentry.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/program_error.h"
#include "plot/hp7475a.h"

namespace velmora {

namespace {

// Each rectangle is exactly the character cells of its popup: the name box
// 18 columns from column 33 on rows 11 to 16, the help box 41 columns from
// column 21 on rows 8 to 18, in 8 x 8 cells (modes 2 and 9) or 9 x 14 cells
// (mode 3).
constexpr GraphKeepLayout kLayouts[] = {
    {2, {256, 80, 399, 127}, {160, 56, 487, 143}, 0xB800, 0x4000},
    {3, {288, 140, 449, 223}, {180, 98, 548, 251}, 0xB000, 0x8000},
    {9, {256, 80, 399, 127}, {160, 56, 487, 143}, 0xA000, 0x8000},
};

constexpr uint8_t kEscCode = 27;
constexpr uint8_t kEnterCode = 13;
// Letter keys are told apart with bits 5 (lower case) and 7 cleared.
constexpr uint8_t kLetterMask = 0x5F;
constexpr uint8_t kTopOfPageLetter = 'T';
constexpr uint8_t kBsaveLetter = 'B';
constexpr uint8_t kHplotLetter = 'H';

constexpr uint8_t kScreenSaveMark = 0xFD;

// The file-name field of the name popup: printable characters raised to
// capitals, between the two arrows of the popup's third line.
constexpr int16_t kNameFieldType = 2;
constexpr int16_t kNameFieldWidth = 14;
constexpr int16_t kNameFieldRow = 13;
constexpr int16_t kNameFieldCol = 35;
constexpr int16_t kPlainMode = 1;

constexpr std::string_view kBsaveTitle = " Bsave filename ";
constexpr std::string_view kHplotTitle = " Hplot filename ";

// The pixels under an open popup, put back exactly when it closes.
class Popup {
 public:
  Popup(Machine& machine, const PixelRect& rect, int row, int col, std::span<const std::string_view> lines)
      : graphics_(machine.graphics),
        rect_(rect),
        cursorRow_(graphics_.cursorRow()),
        cursorCol_(graphics_.cursorCol()),
        popupBuffer_(graphics_.saveRect(rect.x0, rect.y0, rect.x1, rect.y1)) {
    for (size_t i = 0; i < lines.size(); ++i) machine.printAt(row + static_cast<int>(i), col, lines[i]);
  }
  void close() {
    if (closed_) return;
    graphics_.restoreRect(rect_.x0, rect_.y0, rect_.x1, rect_.y1, popupBuffer_);
    graphics_.locate(cursorRow_, cursorCol_);
    closed_ = true;
  }
  ~Popup() { close(); }
  Popup(const Popup&) = delete;
  Popup& operator=(const Popup&) = delete;

 private:
  GraphicsAdapter& graphics_;
  PixelRect rect_;
  int cursorRow_, cursorCol_;
  std::vector<uint8_t> popupBuffer_;
  bool closed_ = false;
};

void showHelp(Machine& machine, const GraphKeepLayout& layout) {
  Popup popup(machine, layout.helpBox, kHelpBoxRow, kHelpBoxCol, kHelpBoxLines);
  for (;;) {
    const PcKey key = machine.waitKey();
    if (!key.extended() && key.code == kEnterCode) break;
    machine.bell();
  }
  popup.close();
}

// The name popup with its field; returns the name entered (cut and trimmed).
std::string askFileName(Machine& machine, const GraphKeepLayout& layout, std::string_view title) {
  const std::array<std::string, 6> lines = nameBoxLines(title);
  std::array<std::string_view, 6> views;
  for (size_t i = 0; i < lines.size(); ++i) views[i] = lines[i];
  Popup popup(machine, layout.nameBox, kNameBoxRow, kNameBoxCol, views);

  std::vector<std::string> values{std::string(kNameFieldWidth, ' ')};
  // The exit code is not looked at: after F1 the field keeps its 14 blanks.
  int16_t exitCode = kPlainMode;
  KEYENTRY(machine, 1, {""}, {kNameFieldType}, {kNameFieldWidth}, {kNameFieldRow}, {kNameFieldCol}, values,
           exitCode);
  popup.close();
  return enteredFileName(values[0]);
}

// The graph on the screen, saved with the popup already gone.
void saveScreen(Machine& machine, const GraphKeepLayout& layout, const std::string& name) {
  std::vector<uint8_t> memory = machine.graphics.displayMemory();
  memory.resize(layout.videoLength, 0);
  machine.files.writeFile(name, screenSaveFile(layout.videoSegment, memory), loc::kScreenSaveWrite);
}

void printScreenWithShift(Machine& machine) {
  const uint8_t saved = machine.keyboardStatus;
  machine.keyboardStatus = static_cast<uint8_t>(saved | kStatusRightShift);
  printScreen(machine);
  machine.keyboardStatus = saved;
}

// A kept copy that could not be written: the name and the report of the
// failure over the graph, in the help box's place, until Enter.
void showCopyFailure(Machine& machine, const GraphKeepLayout& layout, const std::string& name,
                     const ProgramError& error) {
  const std::array<std::string, 6> lines = copyFailureLines(name, errorReport(error));
  std::array<std::string_view, 6> views;
  for (size_t i = 0; i < lines.size(); ++i) views[i] = lines[i];
  Popup popup(machine, layout.helpBox, kHelpBoxRow, kHelpBoxCol, views);
  for (;;) {
    const PcKey key = machine.waitKey();
    if (!key.extended() && key.code == kEnterCode) break;
    machine.bell();
  }
  popup.close();
}

void leaveGraph(Machine& machine, const GraphKeepLayout& layout, const std::string& plotFileName,
                const std::string& keptPlotName) {
  if (keptPlotName != plotFileName) {
    const std::string content = machine.files.readFile(plotFileName, loc::kPlotCopyRead);
    try {
      machine.files.writeFile(keptPlotName, copyLines(content), loc::kPlotCopyWrite);
      machine.postStatus("plot file kept as " + keptPlotName);
    } catch (const ProgramError& error) {
      // The copy is the user's extra; its failure ends no session.
      showCopyFailure(machine, layout, keptPlotName, error);
    }
  }
  machine.files.removeFile(plotFileName, loc::kPlotFileDelete);
}

// Deletes the plot file when GRAFKEEP is left by an exception (the error
// trap, Ctrl-C, a signal), also one from leaving itself, so that no way out
// leaves it behind.
class PlotFileRemover {
 public:
  PlotFileRemover(FileSystem& files, const std::string& name) : files_(files), name_(name) {}
  ~PlotFileRemover() {
    if (!armed_) return;
    try {
      files_.removeFile(name_, loc::kPlotFileDelete);
    } catch (...) {
      // Already gone, or the folder refuses: nothing more can be done here.
    }
  }
  void disarm() { armed_ = false; }
  PlotFileRemover(const PlotFileRemover&) = delete;
  PlotFileRemover& operator=(const PlotFileRemover&) = delete;

 private:
  FileSystem& files_;
  const std::string& name_;
  bool armed_ = true;
};

}  // namespace

std::array<std::string, 6> copyFailureLines(std::string_view name, std::string_view report) {
  constexpr size_t kInside = 39;
  const auto framed = [&](std::string text) {
    text.resize(kInside, ' ');
    return "\xBA" + text + "\xBA";
  };
  const std::string double_(kInside, '\xCD');
  const std::string single(kInside, '\xC4');
  return {
      "\xC9" + double_ + "\xBB",         framed(" " + std::string(name) + " not written"),
      framed(" " + std::string(report)), "\xC7" + single + "\xB6",
      std::string(kHelpBoxLines[9]),     "\xC8" + double_ + "\xBC",
  };
}

const std::array<std::string_view, 11> kHelpBoxLines = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA     [F4] <\xCD> this HELP screen         \xBA",
    "\xBA    [Esc] <\xCD> ESCape back to program   \xBA",
    "\xBA      [B] <\xCD> Bsave screen to file     \xBA",
    "\xBA      [T] <\xCD> print Top of page        \xBA",
    "\xBA [Alt][T] <\xCD> Top half page HP plot    \xBA",
    "\xBA [Alt][B] <\xCD> Bottom half page HP plot \xBA",
    "\xBA [Alt][W] <\xCD> Whole page HP plot       \xBA",
    "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6",
    "\xBA    press \x11\xC4\xD9 to continue ...          \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};

std::array<std::string, 6> nameBoxLines(std::string_view title) {
  return {
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA" + std::string(title) + "\xBA",
      "\xBA\x10              \x11\xBA",
      "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6",
      "\xBA[F2] to continue\xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
  };
}

const GraphKeepLayout& graphKeepLayout(int16_t screenModeCode) {
  for (const auto& layout : kLayouts)
    if (layout.screenModeCode == screenModeCode) return layout;
  return kLayouts[2];
}

std::string screenSaveFile(uint16_t segment, const std::vector<uint8_t>& memory) {
  const auto length = static_cast<uint16_t>(memory.size());
  std::string file;
  file.reserve(7 + memory.size());
  file.push_back(static_cast<char>(kScreenSaveMark));
  for (uint16_t word : {segment, uint16_t{0}, length}) {
    file.push_back(static_cast<char>(word & 0xFF));
    file.push_back(static_cast<char>(word >> 8));
  }
  file.append(memory.begin(), memory.end());
  return file;
}

std::string plotStatus(const std::string& plotMessage, const std::string& portReport) {
  if (plotMessage.empty()) return portReport;
  std::string status = "plot stopped: " + plotMessage;
  if (!portReport.empty()) status += "; " + portReport;
  return status;
}

std::string enteredFileName(const std::string& fieldText) {
  std::string name = fieldText.substr(0, fieldText.find('\0'));
  // DOS drops the blanks at the end of a file name; the field pads with them.
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string copyLines(std::string_view content) {
  std::string copy;
  copy.reserve(content.size() + 2);
  const size_t size = content.size();
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && content[end] != '\r' && content[end] != '\n') ++end;
    copy.append(content.data() + at, end - at);
    copy.append("\r\n");
    if (end + 1 < size && content[end] == '\r' && content[end + 1] == '\n') ++end;
    at = end + 1;
  }
  return copy;
}

void GRAFKEEP(PlotterState& plotterState, Machine& machine, const std::string& plotFileName,
              AutoPrint autoPrint, int16_t screenModeCode) {
  const GraphKeepLayout& layout = graphKeepLayout(screenModeCode);
  std::string keptPlotName = plotFileName;
  PlotFileRemover remover(machine.files, plotFileName);

  if (autoPrint == AutoPrint::Screens) {
    leaveGraph(machine, layout, plotFileName, keptPlotName);
    remover.disarm();
    return;
  }
  if (printsGraphs(autoPrint)) {
    printScreenWithShift(machine);
    leaveGraph(machine, layout, plotFileName, keptPlotName);
    remover.disarm();
    return;
  }

  // A key that rings brings the hint back, for a user who does not know the keys.
  auto ring = [&machine] {
    machine.postHint(kGraphKeysHint);
    machine.bell();
  };
  machine.postHint(kGraphKeysHint);
  for (;;) {
    const PcKey key = machine.waitKey();
    if (key.extended()) {
      int16_t layoutCode = -1;
      switch (key.scan) {
        case keys::kF4: showHelp(machine, layout); continue;
        case keys::kAltW: layoutCode = kWholePage; break;
        case keys::kAltT: layoutCode = kTopHalf; break;
        case keys::kAltB: layoutCode = kBottomHalf; break;
        default: ring(); continue;
      }
      // A stopped plot leaves its message here; the graph stays as it is.
      std::string plotMessage;
      HP7475A(layoutCode, plotFileName, plotMessage, machine.files, machine.serial, plotterState);
      const std::string status = plotStatus(plotMessage, machine.serial.lastPlotReport());
      if (!status.empty()) machine.postStatus(status);
      continue;
    }
    if (key.code == kEscCode) break;
    switch (key.code & kLetterMask) {
      case kTopOfPageLetter: machine.printer.sendText("\f\r\n"); break;
      case kBsaveLetter: {
        // No name, no file: the bell, and the graph as it was.
        const std::string name = askFileName(machine, layout, kBsaveTitle);
        if (name.empty()) {
          ring();
        } else {
          saveScreen(machine, layout, name);
          machine.postStatus(name + " saved");
        }
        break;
      }
      case kHplotLetter: {
        const std::string name = askFileName(machine, layout, kHplotTitle);
        if (name.empty()) {
          ring();
        } else {
          keptPlotName = name;
          machine.postStatus("plot file to be kept as " + keptPlotName + " on leaving the graph");
        }
        break;
      }
      default: ring();
    }
  }
  leaveGraph(machine, layout, plotFileName, keptPlotName);
  remover.disarm();
}

}  // namespace velmora
