#include "frontend/curses_frontend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "frontend/curses_session.h"
#include "frontend/screen_window.h"
#include "frontend/terminal_probe.h"
#include "platform/machine.h"

namespace velmora {
namespace tui {
namespace {

// xterm: Alt sends ESC before the key instead of setting the eighth bit.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeOff = "\x1b[?1036l";
// Pause after Esc for the rest of a key's sequence.
constexpr int kEscDelayMs = 10;
// A forced pixel mode asks the terminal once; a slow link may take a while.
constexpr int kForcedProbeTimeoutMs = 500;

}  // namespace

// A terminfo string without its padding delays ($<5>), or "".
std::string terminfoString(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

CursesFrontend::CursesFrontend(const CursesOptions& options) {
  TerminalGuard& guard = terminalGuard();
  if (guard.active) throw TerminalUnavailable("the terminal is already in use by this program");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    throw TerminalUnavailable(
        "TERM is not set, so the terminal type is unknown; set TERM "
        "(for instance TERM=xterm-256color) or use --headless");
  openTerminal();

  // Wide characters need a UTF-8 character type; numbers keep the C locale.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  bool inTmux = envSet("TMUX");
  bool probedSixel = tui::GraphRenderer::worthProbing(options.gfx, inTmux) &&
                     tui::GraphRenderer::probeSixel(inFd_, outFd_);
  // A forced pixel mode is used only where the terminal says it shows it.
  std::optional<std::string> reply;
  if (!inTmux && (options.gfx == GfxMode::Sixel || options.gfx == GfxMode::Kitty))
    reply = tui::queryTerminal(inFd_, outFd_, options.gfx == GfxMode::Kitty ? tui::kKittyGraphicsQuery : "",
                               kForcedProbeTimeoutMs);
  const GfxMode gfx = tui::confirmForcedGfx(options.gfx, inTmux, reply, note_);

  guard.inFd = inFd_;
  guard.outFd = outFd_;
  guard.haveSaved = tcgetattr(inFd_, &guard.saved) == 0;
  installSignalHandlers();

  screen_ = newterm(nullptr, out_, in_);
  if (screen_ == nullptr) {
    std::string message = std::string("the terminal type '") + term +
                          "' is not known to this system (the package ncurses-term has "
                          "more); set TERM to a known type such as xterm-256color";
    if (ownFiles_) {
      std::fclose(in_);
      std::fclose(out_);
    }
    throw TerminalUnavailable(message);
  }
  set_term(screen_);
  if (terminfoString("cup").empty()) {
    endwin();
    delscreen(screen_);
    if (ownFiles_) {
      std::fclose(in_);
      std::fclose(out_);
    }
    throw TerminalUnavailable(std::string("the terminal type '") + term +
                              "' cannot place the cursor; a full-screen terminal is needed");
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // A lone Esc is told from the start of a key's sequence by a pause; local
  // terminals and tmux send a whole sequence at once, so a short pause keeps
  // Esc prompt. ESCDELAY in the environment (read by curses) sets it instead,
  // for slow links.
  const char* escDelay = std::getenv("ESCDELAY");
  if (escDelay == nullptr || *escDelay == '\0') set_escdelay(kEscDelayMs);
  setUpColours();
  setUpKeys();
  graph_ = std::make_unique<tui::GraphRenderer>(gfx, depth_, outFd_, inTmux, probedSixel);
  const std::string titleStart = terminfoString("tsl");
  const char* start = titleStart.empty() ? nullptr : tiparm(titleStart.c_str(), 0);
  title_ = std::make_unique<tui::TerminalTitle>(term, start != nullptr ? start : "", terminfoString("fsl"));
  cursorShapeCap_ = terminfoString("Ss");
  cursorResetCap_ = terminfoString("Se");
  if (!cursorShapeCap_.empty() && cursorResetCap_.empty()) cursorResetCap_ = "\x1b[0 q";
  buildResetBytes();
  writeAll(outFd_, kMetaSendsEscapeOn);

  guard.owner = this;
  guard.active = 1;
}

CursesFrontend::~CursesFrontend() {
  restoreTerminal();
  terminalGuard().owner = nullptr;
  graph_.reset();
  if (screen_ != nullptr) delscreen(screen_);
  if (ownFiles_) {
    std::fclose(in_);
    std::fclose(out_);
  }
}

void CursesFrontend::openTerminal() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    in_ = stdin;
    out_ = stdout;
    inFd_ = STDIN_FILENO;
    outFd_ = STDOUT_FILENO;
    return;
  }
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    throw TerminalUnavailable("there is no terminal to run on (" + std::string(std::strerror(errno)) +
                              "); use --headless");
  int second = dup(fd);
  in_ = fdopen(fd, "r");
  out_ = second >= 0 ? fdopen(second, "w") : nullptr;
  if (in_ == nullptr || out_ == nullptr) {
    if (in_ != nullptr) std::fclose(in_);
    else close(fd);
    if (out_ != nullptr) std::fclose(out_);
    else if (second >= 0) close(second);
    throw TerminalUnavailable("the terminal /dev/tty cannot be opened");
  }
  ownFiles_ = true;
  inFd_ = fd;
  outFd_ = second;
}

void CursesFrontend::buildResetBytes() {
  TerminalGuard& guard = terminalGuard();
  std::string bytes(graph_->clearSequence());
  bytes += cursorResetCap_;
  bytes += terminfoString("sgr0");
  bytes += terminfoString("cnorm");
  bytes += terminfoString("rmkx");
  bytes += terminfoString("rmcup");
  bytes += kMetaSendsEscapeOff;
  guard.resetLength = std::min(bytes.size(), guard.reset.size());
  std::memcpy(guard.reset.data(), bytes.data(), guard.resetLength);
}

void CursesFrontend::release() {
  graph_->clearPixels();
  std::string bytes = cursorResetCap_;
  bytes += title_->restore();
  bytes += kMetaSendsEscapeOff;
  writeAll(outFd_, bytes);
  endwin();
}

void CursesFrontend::forceFullRedraw() {
  fullRedraw_ = true;
  clearok(curscr, TRUE);
}

void CursesFrontend::present(Machine& machine) {
  Shown want = tui::terminalTooSmall(COLS, LINES) ? Shown::TooSmall
               : machine.graphicsShown()          ? Shown::Graph
                                                  : Shown::Text;
  if (want != shown_) {
    if (shown_ == Shown::Graph) graph_->clearPixels();
    forceFullRedraw();
  }
  // The hint is the graph's: it does not come back over another screen.
  if (want != Shown::Graph) status_.forgetHint();
  const int screenRows = want == Shown::Graph ? kScreenRows : machine.text.rows();
  if (overlayRow_ >= 0) {
    // The row a status covered is drawn again, under the status if it stays.
    overlayRow_ = -1;
    if (want == Shown::Text) shownVersion_ = ~machine.text.version();
  }
  const bool redrawn = fullRedraw_ || want != shown_ ||
                       (want == Shown::Graph && machine.graphics.version() != shownVersion_);
  switch (want) {
    case Shown::TooSmall: drawTooSmall(); break;
    case Shown::Graph: drawGraph(machine.graphics); break;
    case Shown::Text: drawText(machine.text); break;
    case Shown::Nothing: break;
  }
  drawStatus(want, screenRows, redrawn);
  shown_ = want;
  fullRedraw_ = false;
}

}  // namespace tui

}  // namespace velmora

// The entry of the terminal library (loaded by terminal_library.cc): the front end,
// owned by the caller; throws TerminalUnavailable.
extern "C" __attribute__((visibility("default"))) velmora::Frontend* velmora_open_curses_frontend(
    const velmora::CursesOptions& options) {
  return new velmora::tui::CursesFrontend(options);
}
