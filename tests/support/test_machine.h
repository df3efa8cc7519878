// A whole emulated machine for tests: fake front end, in-memory directory,
// printer spool and serial port.
#pragma once

#include "platform/file_system.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/serial_port.h"
#include "support/fake_frontend.h"

namespace velmora {

struct TestMachine {
  FakeFrontend frontend;
  MemoryFileSystem files;
  MemoryPrinter printer;
  MemorySerialPort serial;
  Machine machine{frontend, files, printer, serial};
};

}  // namespace velmora
