// The printer: a spool of pages. Characters and screen copies go into the
// current page; a form feed ends it. Each finished page becomes a file in the
// printer folder (text pages as UTF-8 text, graph screen copies as PNG).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status_sink.h"

namespace velmora {

class GraphicsAdapter;
class TextScreen;

// The screen that is shown, as a screen copy takes it: the text screen, or
// the graph screen when one is shown.
struct ShownScreen {
  const TextScreen& text;
  const GraphicsAdapter* graphics = nullptr;  // null while the text screen is shown
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends code-page-437 characters; character 12 (form feed) ends the page.
  virtual void sendText(std::string_view cp437) = 0;
  // Copies the screen that is shown (text or graph) into the spool.
  virtual void copyScreen(const ShownScreen& screen) = 0;
  // Ends the current page if it holds anything (at program end).
  virtual void flush() = 0;
  // One line for every page that could not be written where it belongs,
  // saying where it went instead (or that it is lost), in order.
  virtual std::vector<std::string> failures() const { return {}; }
  // How many pages wait in the temporary folder that took the pages the
  // printer folder could not, and where; empty when none does.
  virtual std::string keptPagesNote() const { return {}; }

  void formFeed() { sendText("\f"); }
};

// Takes every page and keeps none: the printer of the program run
// off-screen by the batch commands, where nothing is printed.
class NullPrinter : public Printer {
 public:
  void sendText(std::string_view) override {}
  void copyScreen(const ShownScreen&) override {}
  void flush() override {}
};

// What a text page holds: printer characters as UTF-8 (line ends stay
// control characters, the rest are code-page-437 glyphs), and a copy of the
// text screen as its rows, trailing blanks removed.
std::string printerTextToUtf8(std::string_view cp437);
std::string screenCopyText(const TextScreen& text);
// A page of nothing but line ends has nothing to print.
bool isBlankPage(std::string_view text);

// Writes a whole page file, complete or not at all, never over a file that
// is there (EEXIST); 0, or the errno of the failure.
using PageWriter = std::function<int(const std::string& path, std::string_view bytes)>;
int writePageFile(const std::string& path, std::string_view bytes);

// Why a folder cannot take printed pages (not a folder, not writable, or not
// to be made in its parent), as a message; none when it can.
std::optional<std::string> printerFolderProblem(const std::string& folder);

// The real spool: pages become files page001.txt / page002.png … in a folder,
// optionally handed to a print command. Each page file written, and each
// screen copy added to a text page, is reported to status. A page the folder
// cannot take is kept in a temporary folder instead (velmora-pages-XXXXXX,
// made at the first such page and left for the user); the status line names
// the folder first, so that it shows in the terminal's width, and
// failures() and keptPagesNote() say so at the end.
class FolderPrinter : public Printer {
 public:
  // printCommand is the program (looked up on the search path) and its first
  // arguments; each finished page file is handed to it as one more argument.
  // Empty: no command. Without status nothing is reported. writer writes the
  // page files.
  explicit FolderPrinter(std::string folder, std::vector<std::string> printCommand = {},
                         StatusSink* status = nullptr, PageWriter writer = writePageFile);
  ~FolderPrinter() override;
  void sendText(std::string_view cp437) override;
  void copyScreen(const ShownScreen& screen) override;
  void flush() override;
  std::vector<std::string> failures() const override { return failures_; }
  std::string keptPagesNote() const override;

 private:
  std::string pagePath(int number, const char* extension) const;
  // The lowest page number after the last one whose .txt and .png are free.
  int freePageNumber() const;
  std::string nextPagePath(const char* extension);
  void finishTextPage(bool formFeed);
  // Writes one finished page into the folder, or into the fallback folder.
  void storePage(const char* extension, std::string_view bytes);
  // Runs the print command on the page; what to add to the status message.
  std::string handOver(const std::string& path);
  void post(const std::string& message);

  std::string folder_;
  std::vector<std::string> printCommand_;
  StatusSink* status_;
  PageWriter writer_;
  std::string fallbackFolder_;  // empty until a page needs it
  int keptPages_ = 0;           // pages written into fallbackFolder_
  std::vector<std::string> failures_;
  std::string current_;  // UTF-8 text of the page in progress
  bool hasText_ = false;
  int pageNumber_ = 0;
};

}  // namespace velmora
