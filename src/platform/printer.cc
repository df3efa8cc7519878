#include "platform/printer.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/png_writer.h"

namespace velmora {

namespace {

// UTF-8 of printer characters: line ends stay control characters, the rest
// are code-page-437 glyphs.
std::string printerTextToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    if (c == '\n' || c == '\r') {
      if (c == '\n') out.push_back('\n');
      continue;
    }
    out += cp437ToUtf8(std::string_view(&c, 1));
  }
  return out;
}

// The rows of the text screen as UTF-8 lines, trailing blanks removed.
std::string screenText(const TextScreen& text) {
  std::string out;
  for (int row = 1; row <= text.rows(); ++row) {
    std::string line = cp437ToUtf8(text.rowText(row));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out.push_back('\n');
  }
  return out;
}

MemoryPrinter::Page textPage(const std::string& text) {
  MemoryPrinter::Page page;
  page.text = text;
  return page;
}

// A page of nothing but line ends has nothing to print.
bool blankPage(const std::string& text) { return text.find_first_not_of("\n") == std::string::npos; }

}  // namespace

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

void MemoryPrinter::copyScreen(const Machine& machine) {
  ++screenCopies;
  if (machine.graphicsShown()) {
    flush();
    Page page;
    page.graphic = true;
    page.width = machine.graphics.width();
    page.height = machine.graphics.height();
    page.pixels = machine.graphics.indexedPixels();
    pages.push_back(std::move(page));
    return;
  }
  current += screenText(machine.text);
}

void MemoryPrinter::flush() {
  if (blankPage(current)) {
    current.clear();
    return;
  }
  pages.push_back(textPage(current));
  current.clear();
}

FolderPrinter::FolderPrinter(std::string folder, std::string printCommand)
    : folder_(std::move(folder)), printCommand_(std::move(printCommand)) {}

FolderPrinter::~FolderPrinter() { flush(); }

std::string FolderPrinter::nextPagePath(const char* extension) {
  ::mkdir(folder_.c_str(), 0777);
  for (;;) {
    ++pageNumber_;
    char name[32];
    std::snprintf(name, sizeof name, "/page%03d.%s", pageNumber_, extension);
    std::string path = folder_ + name;
    std::string other = folder_ + name;
    other.replace(other.size() - 3, 3, extension[0] == 't' ? "png" : "txt");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && ::stat(other.c_str(), &info) != 0) return path;
  }
}

void FolderPrinter::handOver(const std::string& path) {
  if (printCommand_.empty()) return;
  // The command gets the page file as its argument; no shell is involved.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execlp(printCommand_.c_str(), printCommand_.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
}

void FolderPrinter::finishTextPage() {
  if (!hasText_ || blankPage(current_)) {
    current_.clear();
    hasText_ = false;
    return;
  }
  const std::string path = nextPagePath("txt");
  std::ofstream out(path, std::ios::binary);
  out << current_;
  out.close();
  current_.clear();
  hasText_ = false;
  handOver(path);
}

void FolderPrinter::sendText(std::string_view cp437) {
  size_t start = 0;
  for (size_t i = 0; i <= cp437.size(); ++i) {
    if (i == cp437.size() || cp437[i] == '\f') {
      const std::string piece = printerTextToUtf8(cp437.substr(start, i - start));
      if (!piece.empty()) {
        current_ += piece;
        hasText_ = true;
      }
      if (i < cp437.size()) finishTextPage();
      start = i + 1;
    }
  }
}

void FolderPrinter::copyScreen(const Machine& machine) {
  if (machine.graphicsShown()) {
    finishTextPage();
    const std::string path = nextPagePath("png");
    if (writePng(path, machine.graphics)) handOver(path);
    return;
  }
  current_ += screenText(machine.text);
  hasText_ = true;
}

void FolderPrinter::flush() { finishTextPage(); }

}  // namespace velmora
