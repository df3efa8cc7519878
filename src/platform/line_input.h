// Prompts that read a whole line, as BASIC's INPUT does: the reply is typed
// at the cursor, Backspace corrects, Enter ends it and the cursor moves to the
// next line.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class Machine;

// Prints the prompt (no question mark is added) and reads a line of text.
std::string inputLine(Machine& machine, std::string_view prompt);
// Prints the prompt and reads a number; text that is no number answers
// "Redo from start" and the prompt is asked again. An empty reply is 0.
float inputNumber(Machine& machine, std::string_view prompt);

}  // namespace velmora
