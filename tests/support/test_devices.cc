#include "support/test_devices.h"

#include <utility>

#include "platform/machine.h"
#include "platform/program_error.h"

namespace velmora {
namespace {

// Counts what is read through it.
class CountingInputFile : public InputFile {
 public:
  CountingInputFile(std::unique_ptr<InputFile> file, size_t& bytesRead)
      : file_(std::move(file)), bytesRead_(bytesRead) {}
  size_t read(char* buffer, size_t size) override {
    const size_t n = file_->read(buffer, size);
    bytesRead_ += n;
    return n;
  }

 private:
  std::unique_ptr<InputFile> file_;
  size_t& bytesRead_;
};

}  // namespace

std::unique_ptr<InputFile> TestFileSystem::openForReading(const std::string& name, int32_t location) {
  return std::make_unique<CountingInputFile>(MemoryFileSystem::openForReading(name, location), bytesRead);
}

std::vector<std::string> TestFileSystem::listFiles(int32_t location) {
  if (listError) raiseError(*listError, location);
  return MemoryFileSystem::listFiles(location);
}

void TestFileSystem::writeFile(const std::string& name, std::string_view content, int32_t location) {
  const bool inPrivateFolder = checkWriteName(name, location);
  if (writeError) raiseError(*writeError, location);
  if (folderWriteError && !inPrivateFolder) raiseError(*folderWriteError, location);
  if (const auto it = writeErrnoByName.find(name); it != writeErrnoByName.end())
    raiseErrnoError(it->second, location);
  MemoryFileSystem::writeFile(name, content, location);
}

void MemoryPrinter::sendText(std::string_view cp437) {
  raw.append(cp437);
  size_t start = 0;
  for (size_t i = 0; i <= cp437.size(); ++i) {
    if (i == cp437.size() || cp437[i] == '\f') {
      current += printerTextToUtf8(cp437.substr(start, i - start));
      if (i < cp437.size()) flush();
      start = i + 1;
    }
  }
}

void MemoryPrinter::copyScreen(const ShownScreen& screen) {
  ++screenCopies;
  if (screen.graphics) {
    flush();
    Page page;
    page.graphic = true;
    page.width = screen.graphics->width();
    page.height = screen.graphics->height();
    page.pixels = screen.graphics->indexedPixels();
    pages.push_back(std::move(page));
    return;
  }
  current += screenCopyText(screen.text);
}

void MemoryPrinter::flush() {
  if (isBlankPage(current)) {
    current.clear();
    return;
  }
  Page page;
  page.text = current;
  pages.push_back(std::move(page));
  current.clear();
}

}  // namespace velmora
