#include "plot/grafkeep.h"

#include <initializer_list>
#include <span>

#include "input/keyentry.h"
#include "platform/error_report.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/png_writer.h"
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

// A file that could not be written: the name and the report of the failure
// with its reason over the graph, in the help box's place, until Enter.
void showCopyFailure(Machine& machine, const GraphKeepLayout& layout, const std::string& name,
                     const ProgramError& error) {
  const std::vector<std::string> lines = copyFailureLines(name, errorReport(error), error.reason());
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  Popup popup(machine, layout.helpBox, kHelpBoxRow, kHelpBoxCol, views);
  for (;;) {
    const PcKey key = machine.waitKey();
    if (!key.extended() && key.code == kEnterCode) break;
    machine.bell();
  }
  popup.close();
}

// Asks over the graph whether the file at name is to be replaced: Y (either
// case) replaces, N or Esc keeps it; other keys ring.
bool confirmReplace(Machine& machine, const GraphKeepLayout& layout, const std::string& name) {
  const std::vector<std::string> lines = replaceQuestionLines(name);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  Popup popup(machine, layout.helpBox, kHelpBoxRow, kHelpBoxCol, views);
  for (;;) {  // ends with an answer
    const PcKey key = machine.waitKey();
    if (!key.extended() && (key.code & kLetterMask) == 'Y') return true;
    if (!key.extended() && ((key.code & kLetterMask) == 'N' || key.code == kEscCode)) return false;
    machine.bell();
  }
}

// Whether every file of names that is there already may be replaced (asked
// one by one; the first N ends the asking).
bool mayWriteAll(Machine& machine, const GraphKeepLayout& layout,
                 std::initializer_list<std::string> names) {
  for (const std::string& name : names)
    if (machine.files.exists(name) && !confirmReplace(machine, layout, name)) return false;
  return true;
}

// B: the screen-save file and the PNG image of the same graph beside it. A
// name that names no file of the folder, and a file that cannot be
// written, are reported over the graph; the session goes on.
void saveScreenFiles(Machine& machine, const GraphKeepLayout& layout, const std::string& name) {
  const std::string image = name + kScreenImageSuffix;
  if (!isPlainName(name)) {
    showCopyFailure(machine, layout, name,
                    ProgramError(err::kBadFileName, loc::kScreenSaveWrite, "Bad file name"));
    return;
  }
  if (!mayWriteAll(machine, layout, {name, image})) {
    machine.postStatus(name + " not saved");
    return;
  }
  std::string current = name;
  try {
    saveScreen(machine, layout, name);
    current = image;
    machine.files.writeFile(image, encodePng(machine.graphics), loc::kScreenImageWrite);
  } catch (const ProgramError& error) {
    if (current == image) machine.postStatus(name + " saved");
    showCopyFailure(machine, layout, current, error);
    return;
  }
  machine.postStatus(name + " and " + image + " saved");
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

namespace {

constexpr size_t kNoticeInside = 39;  // the help box's width inside its frame

std::string framedLine(std::string text) {
  text.resize(kNoticeInside, ' ');
  return "\xBA" + text + "\xBA";
}

}  // namespace

std::vector<std::string> copyFailureLines(std::string_view name, std::string_view report,
                                          std::string_view reason) {
  const std::string double_(kNoticeInside, '\xCD');
  const std::string single(kNoticeInside, '\xC4');
  std::vector<std::string> lines = {"\xC9" + double_ + "\xBB",
                                    framedLine(" " + std::string(name) + " not written"),
                                    framedLine(" " + std::string(report))};
  if (!reason.empty()) lines.push_back(framedLine(" " + std::string(reason)));
  lines.push_back("\xC7" + single + "\xB6");
  lines.emplace_back(kHelpBoxLines[9]);
  lines.push_back("\xC8" + double_ + "\xBC");
  return lines;
}

std::vector<std::string> replaceQuestionLines(std::string_view name) {
  const std::string double_(kNoticeInside, '\xCD');
  return {"\xC9" + double_ + "\xBB", framedLine(" " + std::string(name) + " exists."),
          framedLine(" Replace it? (Y/N)"), "\xC8" + double_ + "\xBC"};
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
      try {
        HP7475A(layoutCode, plotFileName, plotMessage, machine.files, machine.serial, plotterState);
      } catch (const ProgramError& error) {
        // The plotter's own fault (its file or folder gone, a line it
        // refuses) stops this plot; the next one may find it mended.
        if (error.code() != err::kDeviceFault) throw;
        machine.bell();
        machine.postStatus(plotStatus(errorReportWithReason(error), ""));
        continue;
      }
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
          saveScreenFiles(machine, layout, name);
        }
        break;
      }
      case kHplotLetter: {
        const std::string name = askFileName(machine, layout, kHplotTitle);
        if (name.empty()) {
          ring();
        } else if (isPlainName(name) && !mayWriteAll(machine, layout, {name})) {
          // The file there stays; a name that names no file fails on leaving.
          machine.postStatus("plot file not to be kept as " + name);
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
