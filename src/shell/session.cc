#include "shell/session.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/curses_frontend.h"
#include "frontend/headless_frontend.h"
#include "model/exit_status.h"
#include "model/program_state.h"
#include "platform/error_report.h"
#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/serial_port.h"
#include "platform/stop_signals.h"
#include "shell/error_trap.h"
#include "shell/main_loop.h"

namespace velmora {
namespace {

// Programs and devices named on the command line, checked before the
// terminal is taken so that a typing error is not found at the first use.
std::optional<std::string> startupProblem(const CommandLine& options) {
  std::optional<std::string> problem = printCommandProblem(options.printCommand);
  // A printer folder named on purpose must take pages; the default one is
  // only made at the first page, and a failure there is reported at the end.
  if (!problem && options.printerDirGiven) problem = printerFolderProblem(options.printerDir);
  if (!problem) {
    problem = serialPortProblem(options.com1);
    if (problem) problem = "--com1: " + *problem;
  }
  return problem;
}

}  // namespace

int runSession(const CommandLine& options) {
  if (const std::optional<std::string> problem = startupProblem(options)) {
    std::cerr << "velmora: " << *problem << "\n";
    return kExitUsage;
  }

  std::unique_ptr<Frontend> frontend;
  const HeadlessFrontend* headlessLog = nullptr;
  if (options.headless) {
    std::string text;
    if (const std::optional<std::string> scriptProblem = readKeyScript(options.keysPath, text)) {
      std::cerr << "velmora: " << *scriptProblem << "\n";
      return kExitUsage;
    }
    std::vector<ScriptKey> keys;
    try {
      keys = parseKeyScript(text);
    } catch (const std::exception& e) {
      std::cerr << "velmora: " << e.what() << "\n";
      return kExitUsage;
    }
    auto headless = std::make_unique<HeadlessFrontend>(std::move(keys), options.screenLogPath);
    if (!headless->logOpen()) {
      std::cerr << "velmora: cannot write screen log " << options.screenLogPath << "\n";
      return kExitUsage;
    }
    headlessLog = headless.get();
    frontend = std::move(headless);
  } else {
    CursesOptions curses;
    curses.gfx = options.gfx;
    try {
      frontend = makeCursesFrontend(curses);
    } catch (const TerminalUnavailable& e) {
      std::cerr << "velmora: " << e.what() << "\n";
      return kExitUsage;
    }
  }

  // After the terminal front end, whose own handlers serve a second signal.
  installStopSignalHandlers();
  PosixFileSystem files;
  FolderPrinter printer(options.printerDir, options.printCommand, frontend.get());
  std::unique_ptr<SerialPort> serial = makeSerialPort(options.com1, options.pens);
  Machine machine(*frontend, files, printer, *serial);
  machine.adapter = options.adapter;
  auto state = std::make_unique<ProgramState>();

  int status = kExitDone;
  std::string report;
  try {
    runProgram(*state, machine, options.text);
    machine.text.clear();
  } catch (const ScriptExhausted&) {
    status = kExitScriptUsedUp;
  } catch (const ScreenLogFailed&) {
    status = kExitFailure;
  } catch (const UserInterrupt&) {
    status = kExitInterrupted;
  } catch (const StopRequested& stop) {
    status = kExitSignalBase + stop.signal();
  } catch (const ProgramError& error) {
    showErrorReport(machine, error);
    machine.frontend.showFinalScreen(machine);
    report = errorReport(error);
    status = kExitFailure;
  }
  printer.flush();
  // A screen log that lost part of the run fails it, whatever the end was.
  std::string logFailure, imageFailure;
  if (headlessLog != nullptr) {
    logFailure = headlessLog->logFailure();
    imageFailure = headlessLog->imageFailure();
    if (!logFailure.empty() && (status == kExitDone || status == kExitScriptUsedUp)) status = kExitFailure;
  }
  const std::string note = frontend->closingNote();
  // The terminal goes back to the shell before the report is repeated there.
  frontend.reset();
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  if (!logFailure.empty())
    std::fprintf(stderr, "velmora: screen log not written: %s\n", logFailure.c_str());
  if (!imageFailure.empty())
    std::fprintf(stderr, "velmora: screen log image not written: %s\n", imageFailure.c_str());
  for (const std::string& failure : printer.failures())
    std::fprintf(stderr, "velmora: %s\n", failure.c_str());
  if (const std::string kept = printer.keptPagesNote(); !kept.empty())
    std::fprintf(stderr, "velmora: %s\n", kept.c_str());
  return status;
}

}  // namespace velmora
