// Entry point: the batch commands, the short answers, or the interactive
// program.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "model/exit_status.h"
#include "shell/command_line.h"
#include "shell/session.h"

namespace {

constexpr int kKeptAllocation = 4 << 20;

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  // Every graph snapshot allocates and frees the same few hundred kilobytes
  // (pixels, packed rows, the compressor's tables): keep them in the heap for
  // the next one instead of mapping fresh pages each time.
  mallopt(M_MMAP_THRESHOLD, kKeptAllocation);
  mallopt(M_TRIM_THRESHOLD, kKeptAllocation);
  CommandLine options;
  if (auto problem = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options)) {
    std::cerr << "velmora: " << *problem << "\n" << usageText();
    return kExitUsage;
  }
  if (options.help) {
    std::cout << usageText();
    return kExitDone;
  }
  if (options.version) {
    std::cout << "velmora " << VELMORA_VERSION << "\n";
    return kExitDone;
  }
  if (!options.command.empty()) return runBatchCommand(options.command, options.commandArgs);
  return runSession(options);
}
