// A whole emulated machine for tests: fake front end, in-memory directory,
// printer spool and serial port.
#pragma once

#include "platform/machine.h"
#include "support/fake_frontend.h"
#include "support/test_devices.h"

namespace velmora {

struct TestMachine {
  FakeFrontend frontend;
  TestFileSystem files;
  MemoryPrinter printer;
  MemorySerialPort serial;
  Machine machine{frontend, files, printer, serial};
};

}  // namespace velmora
