#include "platform/line_input.h"

#include "platform/machine.h"
#include "platform/number_format.h"

namespace velmora {

std::string inputLine(Machine& machine, std::string_view prompt) {
  TextScreen& text = machine.text;
  text.print(prompt);
  std::string reply;
  text.setCursorVisible(true);
  WaitKind kind = WaitKind::LineStart;
  for (;;) {
    const PcKey key = machine.waitKey(kind);
    kind = WaitKind::LineMore;
    if (key.extended()) continue;
    if (key.code == 13) break;
    if (key.code == 8) {
      if (!reply.empty()) {
        reply.pop_back();
        // Step back over the last character and blank it.
        int row = text.cursorRow();
        int col = text.cursorCol();
        if (col > 1) {
          --col;
        } else if (row > 1) {
          --row;
          col = TextScreen::kCols;
        }
        text.writeText(row, col, " ");
        text.locate(row, col);
      }
      continue;
    }
    if (key.code < 32 || key.code == 27) continue;
    if (reply.size() >= 255) continue;  // BASIC's line buffer
    reply.push_back(static_cast<char>(key.code));
    text.print(std::string_view(&reply.back(), 1));
  }
  text.setCursorVisible(false);
  text.newline();
  return reply;
}

float inputNumber(Machine& machine, std::string_view prompt) {
  for (;;) {
    const std::string reply = inputLine(machine, prompt);
    if (isNumericReply(reply)) return numericValue(reply);
    machine.text.print("Redo from start");
    machine.text.newline();
  }
}

}  // namespace velmora
