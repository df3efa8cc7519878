// The words of a command's arguments, as getopt programs take them: file
// names, flags, and options with a value given as "--name=value" or
// "--name value"; "--" ends the options and "-" is a file (standard input).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

struct CommandWords {
  std::vector<std::string> files;
  // In the order given, flags with an empty value; names without "--".
  std::vector<std::pair<std::string, std::string>> options;
  bool help = false;  // --help or -h
};

// The words of args, or the message of the first that is neither a file,
// one of `flags` nor one of `valued` (or such a one without its value).
std::optional<std::string> splitCommandWords(const std::vector<std::string>& args,
                                             const std::set<std::string>& flags,
                                             const std::set<std::string>& valued, CommandWords& out);

}  // namespace velmora
