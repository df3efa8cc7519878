// GRAFKEEP: holds a drawn graph on the screen and answers its hot keys (help
// popup, leave, screen-save file, printer form feed, pen plots on the whole
// page or a half page), or prints the screen at once in the automatic modes.
// On the way out it keeps a copy of the plot file under the name given with
// H and deletes the plot file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/analysis_vocabulary.h"

namespace velmora {

class Machine;
struct PlotterState;

namespace loc {
inline constexpr int32_t kPlotFileDelete = 5600;    // leaving: deleting the plot file
inline constexpr int32_t kScreenSaveWrite = 5601;   // B key: writing the screen-save file
inline constexpr int32_t kPlotCopyRead = 5602;      // leaving: reading the plot file to copy
inline constexpr int32_t kPlotCopyWrite = 5603;     // leaving: writing the kept copy
inline constexpr int32_t kScreenImageWrite = 5604;  // B key: writing the PNG image beside it
}  // namespace loc

// What the B key adds to the name for the PNG image of the graph screen.
inline constexpr const char* kScreenImageSuffix = ".png";

// A pixel rectangle, corners inclusive.
struct PixelRect {
  int x0, y0, x1, y1;
  bool operator==(const PixelRect&) const = default;
};

// What a graph screen mode gives the hot keys: the pixels under each popup
// and the display memory of the screen-save file.
struct GraphKeepLayout {
  int16_t screenModeCode;
  PixelRect nameBox;
  PixelRect helpBox;
  uint16_t videoSegment;
  uint16_t videoLength;
};

// The layout of mode 2, 3 or 9; any other mode gets that of mode 9.
const GraphKeepLayout& graphKeepLayout(int16_t screenModeCode);

// The popups as code-page-437 lines and the cell of their first character.
inline constexpr int kHelpBoxRow = 8;
inline constexpr int kHelpBoxCol = 21;
inline constexpr int kNameBoxRow = 11;
inline constexpr int kNameBoxCol = 33;
extern const std::array<std::string_view, 11> kHelpBoxLines;
// The six lines of the name popup with its title, " Bsave filename " or
// " Hplot filename " (16 characters).
std::array<std::string, 6> nameBoxLines(std::string_view title);

// The status-line hint of a graph screen's keys.
inline constexpr std::string_view kGraphKeysHint =
    "F4 help  Esc continue  Alt-W/T/B plot  H keep  B save  Ctrl-P print";

// What the status line says after a plot: the stop message of the plotter
// routine (empty after a whole plot) and where the port put the plot.
std::string plotStatus(const std::string& plotMessage, const std::string& portReport);

// The lines of the popup that reports a file that could not be written (a
// kept copy of the plot file, a screen-save file or its image): the name,
// the error report and, when there is one, the reason, then the continue line
// of the help box (41 characters each, in the help box's place).
std::vector<std::string> copyFailureLines(std::string_view name, std::string_view report,
                                          std::string_view reason = {});

// The four lines of the popup that asks whether the file at name is to be
// replaced ("NAME exists." and "Replace it? (Y/N)"), in the help box's place.
std::vector<std::string> replaceQuestionLines(std::string_view name);

// Screen-save file: the byte FDh, the segment, offset 0 and the length (16 bits
// each, low byte first), then the bytes.
std::string screenSaveFile(uint16_t segment, const std::vector<uint8_t>& memory);

// The file name an entered field text stands for: cut before its first
// character 0, trailing blanks dropped.
std::string enteredFileName(const std::string& fieldText);

// Text file content copied line by line: every line (ended by CR LF, CR or
// LF, or by the end of the text) written back with CR LF.
std::string copyLines(std::string_view content);

// Holds the graph shown in screenModeCode for the hot keys until Esc, or,
// when AutoPrint prints the screens alone, returns at once, and when it
// prints the graphs, prints the screen once with the right-Shift bit of the keyboard status
// byte set. Always ends with the plot file plotFileName deleted (after the
// copy under the H name), also when left by an exception. An empty name
// for B or H writes and changes nothing (the bell); a copy under the H name
// that cannot be written is reported over the graph until Enter. B writes
// the screen-save file and its PNG image NAME.png; a name for B that names no
// file of the folder, and a file B cannot write, are reported the same way.
// B and H replace a file that is there only when the user answers Y. A fault
// of the plotter's own (25) stops the plot, not the session. Other failing
// files go to the error trap. The status line gets the key hint, each file
// written and the plotter routine's message.
void GRAFKEEP(PlotterState& plotterState, Machine& machine, const std::string& plotFileName,
              AutoPrint autoPrint, int16_t screenModeCode);

}  // namespace velmora
