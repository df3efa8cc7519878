// The command line: the platform's --options, and the remaining words as
// the text in which the colour argument is looked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pen_table.h"

namespace velmora {

struct CommandLine {
  std::string text;  // words that are not --options, joined by blanks
  std::string adapter = "vga";
  std::string gfx = "auto";
  std::string printerDir = "printer";
  std::string printCommand;
  std::string com1;
  PenTable pens = defaultPenTable();  // colours of the rendered plot pages
  bool headless = false;
  std::string keysPath;
  std::string screenLogPath;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; an error message when an
// option is unknown or malformed.
std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, CommandLine& out);

std::string usageText();

}  // namespace velmora
