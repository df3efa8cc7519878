#include "batch/command_words.h"

namespace velmora {

std::optional<std::string> splitCommandWords(const std::vector<std::string>& args,
                                             const std::set<std::string>& flags,
                                             const std::set<std::string>& valued, CommandWords& out) {
  bool filesOnly = false;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& word = args[at];
    const bool file = filesOnly || word.empty() || word[0] != '-' || word == "-";
    if (file) out.files.push_back(word);
    else if (word == "--") filesOnly = true;
    else if (word == "--help" || word == "-h") out.help = true;
    else if (!word.starts_with("--")) return "unknown option " + word;
    else if (const size_t eq = word.find('='); eq != std::string::npos) {
      const std::string name = word.substr(2, eq - 2);
      if (!valued.contains(name)) return "unknown option " + word;
      out.options.emplace_back(name, word.substr(eq + 1));
    } else if (flags.contains(word.substr(2))) {
      out.options.emplace_back(word.substr(2), "");
    } else if (!valued.contains(word.substr(2))) {
      return "unknown option " + word;
    } else if (at + 1 == args.size()) {
      return word + " needs a value";
    } else {
      out.options.emplace_back(word.substr(2), args[++at]);
    }
  }
  return std::nullopt;
}

}  // namespace velmora
