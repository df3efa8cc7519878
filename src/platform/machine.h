// The emulated PC as the program sees it: text screen, graphics adapter,
// keyboard, speaker, printer, serial port and files. Devices that touch the
// outside world are reached through interfaces, so everything runs headless.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/frontend.h"
#include "platform/graphics_adapter.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/serial_port.h"
#include "platform/stop_signals.h"
#include "platform/text_screen.h"

namespace velmora {

class Machine {
 public:
  Machine(Frontend& frontend, FileSystem& files, Printer& printer, SerialPort& serial)
      : frontend(frontend), files(files), printer(printer), serial(serial) {}

  // Keyboard: waits for the next key (the screen is shown first). A stop
  // signal ends the wait with StopRequested.
  PcKey waitKey(WaitKind kind = WaitKind::Key) {
    throwIfStopRequested();
    return frontend.waitKey(*this, kind);
  }
  // Drops keys typed ahead.
  void discardTypeAhead() { frontend.discardPending(); }
  // Speaker: the console bell, and the buzz (50 Hz for 4 timer ticks).
  void bell() { frontend.bell(); }
  void buzz() { frontend.buzz(); }
  void present() { frontend.present(*this); }
  // The front end's status line (never the emulated screen).
  void postStatus(std::string_view message) { frontend.postStatus(message); }
  void postHint(std::string_view hint) { frontend.postHint(hint); }

  // True while a graph screen is shown instead of the text screen.
  bool graphicsShown() const { return graphics.mode() != 0; }
  // The screen a screen copy takes.
  ShownScreen shownScreen() const { return {text, graphicsShown() ? &graphics : nullptr}; }
  // Text at a cell of whichever screen is shown (a graph screen draws it in
  // its character cells); the text screen's cursor moves after the text.
  void printAt(int row, int col, std::string_view cp437);

  TextScreen text;
  GraphicsAdapter graphics;
  uint8_t keyboardStatus = 0;   // BIOS keyboard status byte
  std::string adapter = "vga";  // --adapter value

  Frontend& frontend;
  FileSystem& files;
  Printer& printer;
  SerialPort& serial;
};

}  // namespace velmora
