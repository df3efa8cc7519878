// The first serial port: where plotter instruction lines go. A terminal
// device is set to 9600 baud, 7 data bits, space parity, 1 stop bit, with a
// clear-to-send wait before each output; any other path is a plain file; by
// default each plot goes to a new plotNNN.hpgl file (rendered to SVG with
// hp2xx when it is installed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens the channel for one plot.
  virtual void open(int32_t location) = 0;
  // Sends bytes; throws ProgramError (24 Device timeout) when clear-to-send
  // does not come within the limit.
  virtual void write(std::string_view bytes, int32_t location) = 0;
  // Closes the channel at the end of a plot (or a stopped plot).
  virtual void close() = 0;
};

// Collects everything sent, for tests.
class MemorySerialPort : public SerialPort {
 public:
  void open(int32_t) override { ++opens; isOpen = true; }
  void write(std::string_view bytes, int32_t) override { data.append(bytes); }
  void close() override { isOpen = false; }

  std::string data;
  int opens = 0;
  bool isOpen = false;
};

}  // namespace velmora
