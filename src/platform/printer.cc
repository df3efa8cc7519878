#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// Why a print command failed: the last line it wrote, else its exit status.
std::string commandFailure(int status, std::string_view output) {
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' '))
    output.remove_suffix(1);
  const size_t lineStart = output.find_last_of('\n');
  std::string line(lineStart == std::string_view::npos ? output : output.substr(lineStart + 1));
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  if (!line.empty()) return line;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "it could not be run";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "it did not finish";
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

FolderPrinter::FolderPrinter(std::string folder, std::vector<std::string> printCommand,
                             StatusSink* status)
    : folder_(std::move(folder)), printCommand_(std::move(printCommand)), status_(status) {}

FolderPrinter::~FolderPrinter() { flush(); }

std::string FolderPrinter::pagePath(int number, const char* extension) const {
  char name[32];
  std::snprintf(name, sizeof name, "/page%03d.%s", number, extension);
  return folder_ + name;
}

int FolderPrinter::freePageNumber() const {
  struct stat info {};
  int number = pageNumber_ + 1;
  while (::stat(pagePath(number, "txt").c_str(), &info) == 0 ||
         ::stat(pagePath(number, "png").c_str(), &info) == 0)
    ++number;
  return number;
}

std::string FolderPrinter::nextPagePath(const char* extension) {
  ::mkdir(folder_.c_str(), 0777);
  pageNumber_ = freePageNumber();
  return pagePath(pageNumber_, extension);
}

std::string FolderPrinter::handOver(const std::string& path) {
  if (printCommand_.empty()) return {};
  // The command gets the page file as its last argument; no shell is
  // involved. Its output would land on the screen, so it goes into a pipe,
  // and its last line explains a failure.
  std::vector<std::string> words = printCommand_;
  words.push_back(path);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string& program = printCommand_.front();
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return "; " + program + " could not be started";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(output[1], STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  if (pid < 0) {
    ::close(output[0]);
    return "; " + program + " could not be started";
  }
  std::string said;
  // Enough of the output for its last lines; the rest is read and dropped.
  constexpr size_t kKeptOutput = 4096;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(output[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    said.append(buffer, static_cast<size_t>(n));
    if (said.size() > kKeptOutput) said.erase(0, said.size() - kKeptOutput);
  }
  ::close(output[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ", sent to " + program;
  return "; " + program + " failed: " + commandFailure(status, said);
}

void FolderPrinter::post(const std::string& message) {
  if (status_ != nullptr) status_->postStatus(message);
}

void FolderPrinter::finishTextPage(bool formFeed) {
  if (!hasText_ || blankPage(current_)) {
    if (formFeed) post("form feed: the page was empty, no file written");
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
  if (!out) {
    post(path + " could not be written");
    return;
  }
  post(path + " written" + handOver(path));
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
      if (i < cp437.size()) finishTextPage(true);
      start = i + 1;
    }
  }
}

void FolderPrinter::copyScreen(const Machine& machine) {
  if (machine.graphicsShown()) {
    finishTextPage(false);
    const std::string path = nextPagePath("png");
    if (writePng(path, machine.graphics)) {
      post(path + " written" + handOver(path));
    } else {
      post(path + " could not be written");
    }
    return;
  }
  current_ += screenText(machine.text);
  hasText_ = true;
  post("screen added to " + pagePath(freePageNumber(), "txt") + " (written when the page ends)");
}

void FolderPrinter::flush() { finishTextPage(false); }

}  // namespace velmora
