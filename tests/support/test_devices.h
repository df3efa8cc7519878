// The devices of the tests: an in-memory directory with faults to inject and
// a count of the bytes read, a printer spool kept in memory, and a serial
// port that records everything sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/serial_port.h"

namespace velmora {

class TestFileSystem : public MemoryFileSystem {
 public:
  TestFileSystem() {
    free = 1234567;
    path = "/data";
  }
  std::unique_ptr<InputFile> openForReading(const std::string& name, int32_t location) override;
  std::vector<std::string> listFiles(int32_t location) override;
  void writeFile(const std::string& name, std::string_view content, int32_t location) override;

  std::optional<int16_t> listError;   // code thrown by listFiles
  std::optional<int16_t> writeError;  // code thrown by writeFile
  // Code thrown by writeFile for names of the current directory only (one
  // that cannot be written while the private folder can).
  std::optional<int16_t> folderWriteError;
  // An OS error (errno) for writes of one name, with its code and reason as
  // the real directory gives them (a full disk, a read-only file).
  std::map<std::string, int> writeErrnoByName;
  size_t bytesRead = 0;  // by every InputFile of this directory
};

// The spool kept in memory: finished pages and the page in progress.
class MemoryPrinter : public Printer {
 public:
  struct Page {
    std::string text;             // UTF-8 text of a text page
    bool graphic = false;         // a graph screen copy
    int width = 0, height = 0;    // of a graph copy
    std::vector<uint8_t> pixels;  // colour index per pixel of a graph copy
  };
  void sendText(std::string_view cp437) override;
  void copyScreen(const ShownScreen& screen) override;
  void flush() override;

  std::vector<Page> pages;  // finished pages
  std::string current;      // text of the page in progress (UTF-8)
  std::string raw;          // every byte sent with sendText, in order
  int screenCopies = 0;
};

// Collects everything sent.
class MemorySerialPort : public SerialPort {
 public:
  void open(int32_t) override {
    ++opens;
    isOpen = true;
  }
  void write(std::string_view bytes, int32_t) override { data.append(bytes); }
  void close() override { isOpen = false; }
  std::string lastPlotReport() const override { return report; }
  void discard() override {
    ++discards;
    isOpen = false;
  }

  std::string data;
  std::string report;  // what lastPlotReport says
  int opens = 0;
  int discards = 0;
  bool isOpen = false;
};

}  // namespace velmora
