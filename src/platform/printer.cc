#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file_write.h"
#include "platform/cp437.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"
#include "platform/text_screen.h"

namespace velmora {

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

std::string screenCopyText(const TextScreen& text) {
  std::string out;
  for (int row = 1; row <= text.rows(); ++row) {
    std::string line = cp437ToUtf8(text.rowText(row));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out.push_back('\n');
  }
  return out;
}

bool isBlankPage(std::string_view text) { return text.find_first_not_of("\n") == std::string_view::npos; }

namespace {

// Page names tried for one page when others keep taking them first.
constexpr int kPageNameTries = 1000;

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

}  // namespace

int writePageFile(const std::string& path, std::string_view bytes) {
  // A page never replaces a file: the name may be another instance's page.
  return writeFileAtomically(path, bytes, {ExistingFile::kKeep, false});
}

std::optional<std::string> printerFolderProblem(const std::string& folder) {
  if (folder.empty()) return std::string("the printer folder has no name");
  const std::string shown = "printer folder '" + folder + "'";
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) return shown + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
      return shown + " cannot be written (" + std::strerror(errno) + ")";
    // The modes can promise more than the file system gives (root, a
    // read-only mount): write and remove a probe file to be sure.
    std::string probe = folder + "/.velmora-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return shown + " cannot be written (" + std::strerror(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
  }
  if (errno != ENOENT) return shown + " cannot be used (" + std::strerror(errno) + ")";
  // A missing folder is made at the first page, in its parent.
  std::string parent = folder;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  const size_t slash = parent.rfind('/');
  parent = slash == std::string::npos ? "." : slash == 0 ? "/" : parent.substr(0, slash);
  const auto cannotBeMade = [&](int error) {
    return shown + " cannot be made (" + std::strerror(error) + ")";
  };
  if (::stat(parent.c_str(), &info) != 0) return cannotBeMade(errno);
  if (!S_ISDIR(info.st_mode)) return cannotBeMade(ENOTDIR);
  if (::access(parent.c_str(), W_OK | X_OK) != 0) return cannotBeMade(errno);
  // access() grants root everything, and some folders (/proc, a read-only
  // mount) refuse what their modes allow: make the folder once to be sure.
  if (::mkdir(folder.c_str(), 0777) != 0) return cannotBeMade(errno);
  ::rmdir(folder.c_str());
  return std::nullopt;
}

FolderPrinter::FolderPrinter(std::string folder, std::vector<std::string> printCommand, StatusSink* status,
                             PageWriter writer)
    : folder_(std::move(folder)),
      printCommand_(std::move(printCommand)),
      status_(status),
      writer_(std::move(writer)) {}

FolderPrinter::~FolderPrinter() {
  flush();
  // A fallback folder that kept nothing goes; one that kept pages stays.
  if (!fallbackFolder_.empty()) ::rmdir(fallbackFolder_.c_str());
}

std::string FolderPrinter::pagePath(int number, const char* extension) const {
  char name[32];
  std::snprintf(name, sizeof name, "/page%03d.%s", number, extension);
  return folder_ + name;
}

int FolderPrinter::freePageNumber() const {
  struct stat info {};
  int number = pageNumber_ + 1;
  // lstat: a link at a page name takes the name, wherever it leads.
  while (::lstat(pagePath(number, "txt").c_str(), &info) == 0 ||
         ::lstat(pagePath(number, "png").c_str(), &info) == 0)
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

void FolderPrinter::storePage(const char* extension, std::string_view bytes) {
  std::string path = nextPagePath(extension);
  int error = writer_(path, bytes);
  // A page name taken since it was found free (another program printing into
  // the folder) moves the page on to the next free number; a folder where
  // every name is taken ends the tries.
  for (int tries = 1; error == EEXIST && tries < kPageNameTries; ++tries) {
    path = nextPagePath(extension);
    error = writer_(path, bytes);
  }
  if (error == 0) {
    post(path + " written" + handOver(path));
    return;
  }
  const std::string name = path.substr(path.rfind('/') + 1);
  std::string failure = name + " could not be written to " + folder_ + " (" + std::strerror(error) + ")";
  if (fallbackFolder_.empty()) {
    std::error_code ignored;
    std::string templ = (std::filesystem::temp_directory_path(ignored) / "velmora-pages-XXXXXX").string();
    if (::mkdtemp(templ.data()) != nullptr) fallbackFolder_ = templ;
  }
  const std::string kept = fallbackFolder_.empty() ? "" : fallbackFolder_ + "/" + name;
  if (!kept.empty() && writer_(kept, bytes) == 0) {
    ++keptPages_;
    failure += "; it was kept as " + kept;
    failures_.push_back(failure);
    post(name + " kept in " + fallbackFolder_ + " (" + folder_ + ": " + std::strerror(error) + ")" +
         handOver(kept));
  } else {
    failure += " and is lost";
    failures_.push_back(failure);
    post(failure);
  }
}

std::string FolderPrinter::keptPagesNote() const {
  if (keptPages_ == 0) return {};
  return std::to_string(keptPages_) + (keptPages_ == 1 ? " page waits in " : " pages wait in ") +
         fallbackFolder_ + " (the printer folder " + folder_ + " could not take " +
         (keptPages_ == 1 ? "it" : "them") + "); the folder is left for you";
}

void FolderPrinter::post(const std::string& message) {
  if (status_ != nullptr) status_->postStatus(message);
}

void FolderPrinter::finishTextPage(bool formFeed) {
  if (!hasText_ || isBlankPage(current_)) {
    if (formFeed) post("form feed: the page was empty, no file written");
    current_.clear();
    hasText_ = false;
    return;
  }
  const std::string page = std::move(current_);
  current_.clear();
  hasText_ = false;
  storePage("txt", page);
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

void FolderPrinter::copyScreen(const ShownScreen& screen) {
  if (screen.graphics) {
    finishTextPage(false);
    const std::string png = encodePng(*screen.graphics);
    if (!png.empty()) storePage("png", png);
    return;
  }
  current_ += screenCopyText(screen.text);
  hasText_ = true;
  post("screen added to " + pagePath(freePageNumber(), "txt") + " (written when the page ends)");
}

void FolderPrinter::flush() { finishTextPage(false); }

}  // namespace velmora
