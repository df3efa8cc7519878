// `velmora analyze FILE... [OPTIONS]`: the analyses of the interactive
// program without a terminal, for many files at once.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

// Runs the command on the arguments after "analyze"; returns the exit
// status: 0 every file analysed, 1 some were not, 2 a bad command line.
int runAnalyzeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora
