// Entry point: builds the emulated PC for the chosen front end and runs the
// program under its error trap.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/headless_frontend.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/serial_port.h"
#include "shell/command_line.h"
#include "shell/error_trap.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"

namespace {

constexpr int kExitScriptUsedUp = 3;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  CommandLine options;
  if (auto problem = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options)) {
    std::cerr << "velmora: " << *problem << "\n" << usageText();
    return kExitUsage;
  }
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "velmora " << VELMORA_VERSION << "\n";
    return 0;
  }

  std::unique_ptr<Frontend> frontend;
  if (options.headless) {
    std::ifstream script(options.keysPath, std::ios::binary);
    if (!script) {
      std::cerr << "velmora: cannot read key script " << options.keysPath << "\n";
      return kExitUsage;
    }
    std::stringstream text;
    text << script.rdbuf();
    std::vector<ScriptKey> keys;
    try {
      keys = parseKeyScript(text.str());
    } catch (const std::exception& e) {
      std::cerr << "velmora: " << e.what() << "\n";
      return kExitUsage;
    }
    auto headless = std::make_unique<HeadlessFrontend>(std::move(keys), options.screenLogPath);
    if (!headless->logOpen()) {
      std::cerr << "velmora: cannot write screen log " << options.screenLogPath << "\n";
      return kExitUsage;
    }
    frontend = std::move(headless);
  } else {
    std::cerr << "velmora: the terminal front end is not built yet; use --headless\n";
    return kExitUsage;
  }

  PosixFileSystem files;
  FolderPrinter printer(options.printerDir, options.printCommand);
  MemorySerialPort serial;
  Machine machine(*frontend, files, printer, serial);
  machine.adapter = options.adapter;
  auto state = std::make_unique<ProgramState>();

  int status = 0;
  try {
    runProgram(*state, machine, options.text);
  } catch (const ScriptExhausted&) {
    status = kExitScriptUsedUp;
  } catch (const ProgramError& error) {
    showErrorReport(machine, error);
    std::fprintf(stderr, "%s\n", errorReport(error).c_str());
    status = kExitError;
  }
  printer.flush();
  return status;
}
