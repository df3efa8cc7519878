// Runs the program's batch commands in a folder and collects what they print.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/e2e.h"

namespace velmora::batch_test {

struct CommandRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// `velmora ARGS` in the folder; ARGS goes through the shell as written, after
// the shell commands of setUp (limits, traps), when given.
inline CommandRun runVelmora(const e2e::Folder& folder, const std::string& args,
                             const std::string& setUp = "") {
  const std::string command = "cd " + e2e::shellQuote(folder.path().string()) + " && " + setUp +
                              (setUp.empty() ? "" : " ") + e2e::shellQuote(VELMORA_BINARY) + " " + args +
                              " </dev/null >.stdout 2>.stderr";
  CommandRun run;
  const int status = std::system(command.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = folder.read(".stdout");
  run.err = folder.read(".stderr");
  return run;
}

}  // namespace velmora::batch_test
