// The first serial port: where plotter instruction lines go. A terminal
// device is set to 9600 baud, 7 data bits, space parity, 1 stop bit, with a
// clear-to-send wait before each output; any other path is a plain file; by
// default each plot goes to a new plotNNN.hpgl file, drawn beside it as
// plotNNN.svg and plotNNN.pdf.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pen_table.h"
#include "platform/plot_page_renderer.h"

struct termios;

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
  // Where the last plot went, for the user: "plot001.hpgl, plot001.svg
  // written", "plot sent to /dev/ttyS0"; empty before the first plot.
  virtual std::string lastPlotReport() const { return {}; }
  // Closes the channel of a plot stopped before it drew anything; a port
  // that keeps each plot as a file of its own drops that file.
  virtual void discard() { close(); }
};

// A port with nothing attached: takes every byte and drops it (the program
// run off-screen to load a data file, which plots nothing).
class NullSerialPort : public SerialPort {
 public:
  void open(int32_t) override {}
  void write(std::string_view, int32_t) override {}
  void close() override {}
};

// A plotter on a terminal device (a serial line), set at open to 9600 baud,
// 7 data bits, space parity, 1 stop bit, receiver on, modem lines ignored
// (CLOCAL), no hardware flow control and request-to-send dropped; settings
// already in force are no fault. Before each output the device gets one wait
// of up to ctsLimitMs, for clear-to-send and then for room to take the bytes;
// past it, 24 (Device timeout). Line settings the device refuses: 25 (Device
// fault).
class TtySerialPort : public SerialPort {
 public:
  // Clear-to-send of an open device: true or false, or nothing when the
  // device has no modem lines (a pseudo-terminal, a USB adapter without them).
  using ClearToSend = std::function<std::optional<bool>(int fd)>;
  static constexpr int kDefaultCtsLimitMs = 65535;
  static constexpr int kCtsPollMs = 5;

  explicit TtySerialPort(std::string path, int ctsLimitMs = kDefaultCtsLimitMs,
                         ClearToSend clearToSend = modemClearToSend);
  ~TtySerialPort() override;
  void open(int32_t location) override;
  void write(std::string_view bytes, int32_t location) override;
  void close() override;
  std::string lastPlotReport() const override;

  // Reads the CTS bit with TIOCMGET; nothing when the ioctl fails.
  static std::optional<bool> modemClearToSend(int fd);

 private:
  void waitClearToSend(std::chrono::steady_clock::time_point deadline, int32_t location);

  std::string path_;
  int ctsLimitMs_;
  ClearToSend clearToSend_;
  bool opened_ = false;
  int fd_ = -1;
};

// The plotter's line settings on a terminal's attributes: raw output (a
// carriage return stays one), 9600 baud, CS7, space parity (PARENB|CMSPAR
// without PARODD), one stop bit, CLOCAL, CREAD, no CRTSCTS, no XON/XOFF.
void applyPlotterLineSettings(struct termios& attributes);

// Appends every plot to a plain file (or a FIFO, or a device that is not a
// terminal). The open (a FIFO waits for its reader) and each output wait at
// most limitMs for the device; past it, 24 (Device timeout). Any other
// failure of the open or an output (the file's folder gone, a full disk, a
// reader that went away) is 25 (Device fault), with the system's reason.
class FileSerialPort : public SerialPort {
 public:
  explicit FileSerialPort(std::string path, int limitMs = TtySerialPort::kDefaultCtsLimitMs);
  ~FileSerialPort() override;
  void open(int32_t location) override;
  void write(std::string_view bytes, int32_t location) override;
  void close() override;
  std::string lastPlotReport() const override;

 private:
  std::string path_;
  int limitMs_;
  bool opened_ = false;
  int fd_ = -1;
};

// Writes each plot to a new file plotNNN.hpgl (the lowest number whose
// .hpgl, .svg and .pdf are all free, links counted) in directory (empty: the
// current directory) and, on close, draws the page the plotter would draw
// into plotNNN.svg and plotNNN.pdf beside it, with the pens' colours. A
// top-half plot followed by a bottom-half plot also gives their sheet,
// sheetNNN.pdf. Each file is written whole on close or not at all.
class PlotFileSerialPort : public SerialPort {
 public:
  explicit PlotFileSerialPort(std::string directory = "", PenTable pens = defaultPenTable());
  ~PlotFileSerialPort() override;
  void open(int32_t location) override;
  void write(std::string_view bytes, int32_t location) override;
  void close() override;
  // The plot file and the pages drawn of it, then each file that could not
  // be written with the reason: "plot001.hpgl, plot001.svg written;
  // plot001.pdf not written (No space left on device)".
  std::string lastPlotReport() const override;
  // Closes and deletes the plot file of this plot, without drawing pages.
  void discard() override;

  // Name of the plot file of the last open ("plot001.hpgl"); empty before.
  const std::string& lastPlotName() const { return lastName_; }

 private:
  std::string pathOf(const std::string& name) const;

  std::string directory_;
  std::string lastName_;
  bool open_ = false;
  std::vector<std::string> written_;  // by the last plot, the plot file first
  std::vector<std::string> failed_;   // "NAME not written (reason)" of the last plot
  std::string stream_;                // what the open plot received
  PlotPageRenderer renderer_;
};

// Full path of an executable program found on the search path; empty when
// there is none.
std::string findOnPath(const std::string& program);

// The first serial port of the --com1 option: empty, a PlotFileSerialPort
// drawing with pens; a terminal device, a TtySerialPort; any other path, a
// FileSerialPort; the device waits are limitMs long.
std::unique_ptr<SerialPort> makeSerialPort(const std::string& com1Option,
                                           const PenTable& pens = defaultPenTable(),
                                           int limitMs = TtySerialPort::kDefaultCtsLimitMs);

// Why the --com1 path cannot take plots, checked at start-up: its folder
// does not exist or takes no new file, it is a folder, or the device or file
// cannot be opened for writing. Nothing when the path is usable (or empty).
// Opens nothing for good and creates nothing.
std::optional<std::string> serialPortProblem(const std::string& com1Option);

}  // namespace velmora
