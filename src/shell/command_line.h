// The command line: the platform's --options, the colour argument, and the
// start-up checks of the options that name programs and devices.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/gfx_mode.h"
#include "platform/pen_table.h"

namespace velmora {

struct CommandLine {
  std::string text;                      // the words of the colour argument, joined by blanks
  std::string command;                   // a command name given as the first word, else empty
  std::vector<std::string> commandArgs;  // the words after it, the command's own
  std::string adapter = "vga";
  GfxMode gfx = GfxMode::Auto;
  std::string printerDir = "printer";
  bool printerDirGiven = false;           // --printer was on the command line
  std::vector<std::string> printCommand;  // program and its first arguments
  std::string com1;
  PenTable pens = defaultPenTable();  // colours of the rendered plot pages
  bool headless = false;
  std::string keysPath;
  std::string screenLogPath;
  bool help = false;
  bool version = false;
};

// True for the names of the commands that run without the interactive
// program ("analyze", "import"); they are recognised as the first word, and
// the words after one are left to the command.
bool isCommandName(std::string_view word);

// Parses the arguments after the program name; an error message when an
// option is unknown or malformed, or a word is neither an option, part of the
// colour argument (a word with "(" or ")") nor a command name in first place.
std::optional<std::string> parseCommandLine(const std::vector<std::string>& args, CommandLine& out);

// Splits a command into words as a shell does: blanks separate words, single
// quotes keep everything literally, double quotes keep all but \" \\ \$ \`
// escapes, a backslash outside quotes takes the next character literally.
// Nothing is expanded. Nothing when a quote is left open.
std::optional<std::vector<std::string>> splitCommandWords(std::string_view command);

// Why the program of the print command cannot be run: not found on the
// search path (or, with a "/", not an executable file). Nothing when it can.
std::optional<std::string> printCommandProblem(const std::vector<std::string>& printCommand);

std::string usageText();

}  // namespace velmora
