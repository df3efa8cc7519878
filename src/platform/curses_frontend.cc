#include "platform/curses_frontend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>
#include <unordered_map>

#include "platform/cp437.h"
#include "platform/graph_renderer.h"
#include "platform/machine.h"
#include "platform/machine_helpers.h"
#include "platform/status_line.h"
#include "platform/stop_signals.h"
#include "platform/terminal_probe.h"

namespace velmora {

std::optional<GfxMode> parseGfxMode(std::string_view name) {
  if (name == "auto") return GfxMode::Auto;
  if (name == "sixel") return GfxMode::Sixel;
  if (name == "kitty") return GfxMode::Kitty;
  if (name == "symbols") return GfxMode::Symbols;
  return std::nullopt;
}

namespace tui {
namespace {

// The PC's 16 colours in the xterm 256-colour cube: the same on every colour
// theme, and with a real brown for colour 6.
constexpr std::array<int, 16> kXterm256 = {16,  19,  34,  37,  124, 127, 130, 248,
                                           240, 63,  83,  87,  203, 207, 227, 231};
// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
// The PC colours as RGB, and their brightness (Rec. 601 weights, times
// 1000) to choose reverse video where there is no colour.
constexpr std::array<uint32_t, 16> kPcRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                             0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                             0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int luminance(int colour) {
  uint32_t rgb = kPcRgb[static_cast<size_t>(colour)];
  return static_cast<int>((rgb >> 16) * 299 + ((rgb >> 8) & 255) * 587 + (rgb & 255) * 114);
}

}  // namespace

int pcColourToXterm256(int colour) { return kXterm256[static_cast<size_t>(colour & 15)]; }
int pcColourToAnsi(int colour) { return kPcToAnsi[static_cast<size_t>(colour & 7)]; }

CellColours mapAttribute(uint8_t attr, ColourDepth depth) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;  // bit 7 (blink) is not shown
  CellColours out;
  switch (depth) {
    case ColourDepth::Full256:
      out.fg = pcColourToXterm256(fg);
      out.bg = pcColourToXterm256(bg);
      break;
    case ColourDepth::Eight:
      out.fg = pcColourToAnsi(fg);
      out.bg = pcColourToAnsi(bg);
      out.bold = fg >= 8;
      break;
    case ColourDepth::None:
      out.reverse = luminance(fg) < luminance(bg);
      out.bold = !out.reverse && fg >= 8;
      break;
  }
  return out;
}

int firstShownRow(int screenRows, int termRows, int cursorRow, bool cursorVisible,
                  int lastOutputRow) {
  if (termRows <= 0 || termRows >= screenRows) return 1;
  const int maxTop = screenRows - termRows + 1;
  auto withBottom = [&](int row) { return std::clamp(row - termRows + 1, 1, maxTop); };
  // "lower" is further down the screen (the larger row number).
  const int lower = std::max(cursorRow, lastOutputRow);
  const int upper = std::min(cursorRow, lastOutputRow);
  if (lower - upper + 1 <= termRows || !cursorVisible) return withBottom(lower);
  // Both do not fit: the cursor is where the user types, so it stays in view,
  // with the window reaching towards the output.
  if (cursorRow == upper) return std::clamp(cursorRow, 1, maxTop);
  return withBottom(cursorRow);
}

bool terminalTooSmall(int cols, int rows) { return cols < kMinCols || rows < kMinRows; }

std::string tooSmallMessage(int cols, int rows) {
  return "Please make this terminal at least " + std::to_string(kMinCols) + " x " +
         std::to_string(kMinRows) + " (it is " + std::to_string(cols) + " x " +
         std::to_string(rows) + ").";
}

KeyDecision decodeChar(char32_t ch) {
  constexpr char32_t kCtrlC = 3, kCtrlH = 8, kCtrlP = 16, kDel = 127;
  auto key = [](uint8_t code) { return KeyDecision{KeyAction::Key, keys::ascii(code)}; };
  if (ch == kCtrlC) return KeyDecision{KeyAction::Interrupt, {}};
  if (ch == kCtrlP) return KeyDecision{KeyAction::PrintScreen, {}};
  if (ch == kDel || ch == kCtrlH) return KeyDecision{KeyAction::Key, keys::kBackspace};
  if (ch < 0x80) return key(static_cast<uint8_t>(ch));
  // A character beyond ASCII counts when code page 437 has it above 127; the
  // glyphs of the control range would arrive as control keys.
  int code = unicodeToCp437(ch);
  if (code < 0x80) return KeyDecision{};
  return key(static_cast<uint8_t>(code));
}

KeyDecision decodeTermKey(TermKey key) {
  // PC scan codes of keys that keyboard.h does not name.
  constexpr uint8_t kF11 = 133, kF12 = 134, kPageUp = 73, kPageDown = 81;
  auto ext = [](uint8_t scan) { return KeyDecision{KeyAction::Key, keys::extended(scan)}; };
  switch (key) {
    case TermKey::F1: return ext(keys::kF1);
    case TermKey::F2: return ext(keys::kF2);
    case TermKey::F3: return ext(keys::kF3);
    case TermKey::F4: return ext(keys::kF4);
    case TermKey::F5: return ext(keys::kF5);
    case TermKey::F6: return ext(keys::kF6);
    case TermKey::F7: return ext(keys::kF7);
    case TermKey::F8: return ext(keys::kF8);
    case TermKey::F9: return ext(keys::kF9);
    case TermKey::F10: return ext(keys::kF10);
    case TermKey::F11: return ext(kF11);
    case TermKey::F12: return ext(kF12);
    case TermKey::Up: return ext(keys::kUp);
    case TermKey::Down: return ext(keys::kDown);
    case TermKey::Left: return ext(keys::kLeft);
    case TermKey::Right: return ext(keys::kRight);
    case TermKey::Home: return ext(keys::kHome);
    case TermKey::End: return ext(keys::kEnd);
    case TermKey::PageUp: return ext(kPageUp);
    case TermKey::PageDown: return ext(kPageDown);
    case TermKey::Ins: return ext(keys::kIns);
    case TermKey::Del: return ext(keys::kDel);
    case TermKey::CtrlEnd: return ext(keys::kCtrlEnd);
    case TermKey::ShiftTab: return ext(keys::kShiftTab);
    case TermKey::Enter: return KeyDecision{KeyAction::Key, keys::kEnter};
    case TermKey::Backspace: return KeyDecision{KeyAction::Key, keys::kBackspace};
  }
  return KeyDecision{};
}

std::optional<PcKey> decodeAlt(char32_t ch) {
  if ((ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z'))
    return keys::extended(keys::altLetterScan(static_cast<char>(ch)));
  return std::nullopt;
}

}  // namespace tui

namespace {

using tui::ColourDepth;

// The terminal that is taken over. Signal handlers can reach nothing else, so
// this is the one piece of process-wide state: what to write and which
// terminal modes to set back when the program dies.
class CursesFrontend;
struct TerminalGuard {
  volatile sig_atomic_t active = 0;
  int inFd = -1;   // whose modes are saved
  int outFd = -1;  // where the reset bytes go
  termios saved{};
  bool haveSaved = false;
  std::array<char, 1024> reset{};  // bytes that undo the screen modes
  size_t resetLength = 0;
  CursesFrontend* owner = nullptr;  // the normal way back, outside signals
};
TerminalGuard guard;

constexpr std::array<int, 10> kGuardedSignals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGSEGV,
                                                 SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP};

// Room for a crash handler when the stack itself has overflowed.
std::array<char, 64 * 1024> alternateStack;

void onFatalSignal(int sig) {
  if (guard.active) {
    guard.active = 0;
    // Only async-signal-safe calls here.
    ssize_t ignored = write(guard.outFd, guard.reset.data(), guard.resetLength);
    (void)ignored;
    if (guard.haveSaved) tcsetattr(guard.inFd, TCSANOW, &guard.saved);
  }
  // The handler was reset on entry (SA_RESETHAND): this ends the program as the
  // signal would have.
  raise(sig);
}

void installSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  stack_t stack{};
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  sigaltstack(&stack, nullptr);
  for (int sig : kGuardedSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // e.g. SIGHUP under nohup
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigaction(sig, &action, nullptr);
  }
  std::atexit([] { restoreTerminal(); });
  // An exception nobody catches: the terminal first, then the usual report.
  static std::terminate_handler previous = nullptr;
  previous = std::set_terminate([] {
    restoreTerminal();
    if (previous != nullptr) previous();
    std::abort();
  });
}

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

// xterm: Alt sends ESC before the key instead of setting the eighth bit.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeOff = "\x1b[?1036l";
// Pause after Esc for the rest of a key's sequence.
constexpr int kEscDelayMs = 10;
// DECSCUSR shapes: blinking underline for the normal cursor, blinking block
// for insert, as on the PC.
constexpr int kShapeUnderline = 3;
constexpr int kShapeBlock = 1;
// Code for Ctrl-End where the terminal description has no kEND5; above every
// code curses assigns itself.
constexpr int kCtrlEndFallbackCode = 0x4000;
// Reading the terminal fails only when it is gone; give up after this many
// failures in a row instead of spinning.
constexpr int kMaxFailedReads = 1000;
// A forced pixel mode asks the terminal once; a slow link may take a while.
constexpr int kForcedProbeTimeoutMs = 500;
// The emulated screen's own rows, below which a graph leaves the status row.
constexpr int kScreenRows = 25;
// The status row in the PC's black on grey, as the screen's own texts are.
constexpr uint8_t kStatusAttribute = 0x70;
// Keys typed ahead that discardPending drops at most (a bound on the loop).
constexpr int kMaxDiscarded = 100000;
// Text pairs: 16 x 8 PC colours from 1; border pairs (grey on each of the 16
// colours) next; graph pairs after them.
constexpr int kTextPairBase = 1;
constexpr int kBorderPairBase = kTextPairBase + 128;
constexpr int kGraphPairBase = kBorderPairBase + 16;

// With eight colours the terminal has 64 pairs, pair 0 being its own default
// colours: 63 to define. Every fg/bg combination gets one except yellow on
// yellow, which looks the same as white on yellow for a blank and differs only
// in text that is hidden anyway; black on black takes its number.
int eightColourPair(int fg, int bg) {
  constexpr int kYellow = 3, kWhite = 7;
  if (fg == kYellow && bg == kYellow) fg = kWhite;
  int index = bg * 8 + fg;
  return index == 0 ? kYellow * 8 + kYellow : index;
}

class CursesFrontend final : public Frontend {
 public:
  explicit CursesFrontend(const CursesOptions& options);
  ~CursesFrontend() override;

  PcKey waitKey(Machine& machine, WaitKind kind) override;
  void discardPending() override;
  void bell() override { beep(); }
  void buzz() override { beep(); }
  void present(Machine& machine) override;
  void postStatus(std::string_view message) override { status_.post(message); }
  void postHint(std::string_view hint) override { status_.postHint(hint); }
  std::string closingNote() const override { return note_; }

  void release();

 private:
  enum class Shown { Nothing, Text, Graph, TooSmall };
  enum class CursorState { Unknown, Hidden, Normal, Insert };

  void openTerminal();
  void setUpColours();
  void setUpKeys();
  void buildResetBytes();
  std::optional<tui::TermKey> classify(int code) const;
  void forceFullRedraw();
  void drawText(const TextScreen& text);
  void drawGraph(const GraphicsAdapter& graphics);
  void drawTooSmall();
  // Rows of the terminal a graph may take: all but the status row.
  int graphRows() const;
  // The status text on the row below the screen, or in the window title.
  void drawStatus(Shown shown, int screenRows, bool redrawn);
  void drawStatusRow(const std::string& line);
  void writeStatusRowDirectly(const std::string& line, bool redrawn);
  void setCursor(CursorState state);
  void fillWith(int pair);
  int textPair(uint8_t attr) const;
  int borderPair(int colour) const;
  int graphPair(int fg, int bg);

  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool ownFiles_ = false;
  int inFd_ = -1;
  int outFd_ = -1;
  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::None;
  std::unique_ptr<tui::GraphRenderer> graph_;
  std::string cursorShapeCap_;  // DECSCUSR with a parameter, or ""
  std::string cursorResetCap_;
  int ctrlEndCode_ = 0;
  std::unordered_map<int, int> graphPairs_;
  int nextGraphPair_ = kGraphPairBase;

  tui::StatusLine status_;
  std::string note_;  // why a forced --gfx mode was not used
  int fillPair_ = 0;  // the colours around the screen, for an empty status row
  std::string directStatus_;  // the status row written past curses (pixel graphs)
  std::unique_ptr<tui::TerminalTitle> title_;

  // What the terminal shows now.
  Shown shown_ = Shown::Nothing;
  bool fullRedraw_ = true;
  uint64_t shownVersion_ = 0;
  int shownTop_ = 0;
  int shownBorder_ = -1;
  int shownRows_ = 0;
  CursorState cursor_ = CursorState::Unknown;
};

CursesFrontend::CursesFrontend(const CursesOptions& options) {
  if (guard.active) throw TerminalUnavailable("the terminal is already in use by this program");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    throw TerminalUnavailable("TERM is not set, so the terminal type is unknown; set TERM "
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
    reply = tui::queryTerminal(inFd_, outFd_,
                               options.gfx == GfxMode::Kitty ? tui::kKittyGraphicsQuery : "",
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
  title_ = std::make_unique<tui::TerminalTitle>(term, start != nullptr ? start : "",
                                                terminfoString("fsl"));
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
  guard.owner = nullptr;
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
    if (in_ != nullptr) std::fclose(in_); else close(fd);
    if (out_ != nullptr) std::fclose(out_); else if (second >= 0) close(second);
    throw TerminalUnavailable("the terminal /dev/tty cannot be opened");
  }
  ownFiles_ = true;
  inFd_ = fd;
  outFd_ = second;
}

void CursesFrontend::setUpColours() {
  depth_ = ColourDepth::None;
  if (envSet("NO_COLOR") || !has_colors() || start_color() != OK) return;
  if (COLORS >= 256 && COLOR_PAIRS > kGraphPairBase) {
    depth_ = ColourDepth::Full256;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_extended_pair(kTextPairBase + fg + 16 * bg, tui::pcColourToXterm256(fg),
                           tui::pcColourToXterm256(bg));
    for (int colour = 0; colour < 16; ++colour)
      init_extended_pair(kBorderPairBase + colour, tui::pcColourToXterm256(7),
                         tui::pcColourToXterm256(colour));
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    depth_ = ColourDepth::Eight;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (!(fg == 3 && bg == 3))  // yellow on yellow has no pair of its own
          init_pair(static_cast<short>(eightColourPair(fg, bg)), static_cast<short>(fg),
                    static_cast<short>(bg));
  }
}

void CursesFrontend::setUpKeys() {
  // Sequences some terminal descriptions lack (xterm-256color inside tmux
  // sends ESC [ 1 ~ for Home, for one); only the unbound ones are added.
  struct Binding {
    const char* sequence;
    int code;
  };
  static const Binding kFallback[] = {
      {"\x1b[1~", KEY_HOME},  {"\x1b[7~", KEY_HOME},  {"\x1b[H", KEY_HOME},   {"\x1bOH", KEY_HOME},
      {"\x1b[4~", KEY_END},   {"\x1b[8~", KEY_END},   {"\x1b[F", KEY_END},    {"\x1bOF", KEY_END},
      {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},    {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE},
      {"\x1bOP", KEY_F(1)},   {"\x1bOQ", KEY_F(2)},   {"\x1bOR", KEY_F(3)},   {"\x1bOS", KEY_F(4)},
      {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)}, {"\x1b[14~", KEY_F(4)},
      {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)}, {"\x1b[18~", KEY_F(7)}, {"\x1b[19~", KEY_F(8)},
      {"\x1b[20~", KEY_F(9)}, {"\x1b[21~", KEY_F(10)}, {"\x1b[23~", KEY_F(11)},
      {"\x1b[24~", KEY_F(12)}, {"\x1b[Z", KEY_BTAB},   {"\x1bOM", KEY_ENTER},
      {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},
      {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
  };
  for (const Binding& b : kFallback)
    if (key_defined(b.sequence) == 0) define_key(b.sequence, b.code);

  std::string ctrlEnd = terminfoString("kEND5");
  ctrlEndCode_ = ctrlEnd.empty() ? 0 : key_defined(ctrlEnd.c_str());
  if (ctrlEndCode_ <= 0) ctrlEndCode_ = kCtrlEndFallbackCode;
  // xterm and tmux, rxvt, and the old xterm form.
  for (const char* sequence : {"\x1b[1;5F", "\x1b[4;5~", "\x1b[8^", "\x1bO5F"})
    if (key_defined(sequence) == 0) define_key(sequence, ctrlEndCode_);
}

void CursesFrontend::buildResetBytes() {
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

std::optional<tui::TermKey> CursesFrontend::classify(int code) const {
  using tui::TermKey;
  if (code == ctrlEndCode_) return TermKey::CtrlEnd;
  if (code >= KEY_F(1) && code <= KEY_F(12))
    return static_cast<TermKey>(static_cast<int>(TermKey::F1) + code - KEY_F(1));
  switch (code) {
    case KEY_UP: return TermKey::Up;
    case KEY_DOWN: return TermKey::Down;
    case KEY_LEFT: return TermKey::Left;
    case KEY_RIGHT: return TermKey::Right;
    case KEY_HOME:
    case KEY_A1: return TermKey::Home;
    case KEY_END:
    case KEY_C1: return TermKey::End;
    case KEY_PPAGE:
    case KEY_A3: return TermKey::PageUp;
    case KEY_NPAGE:
    case KEY_C3: return TermKey::PageDown;
    case KEY_IC: return TermKey::Ins;
    case KEY_DC: return TermKey::Del;
    case KEY_BTAB: return TermKey::ShiftTab;
    case KEY_ENTER: return TermKey::Enter;
    case KEY_BACKSPACE: return TermKey::Backspace;
    default: break;
  }
  const char* name = keyname(code);
  if (name != nullptr && std::strcmp(name, "kEND5") == 0) return TermKey::CtrlEnd;
  return std::nullopt;
}

PcKey CursesFrontend::waitKey(Machine& machine, WaitKind) {
  int failures = 0;
  for (;;) {
    throwIfStopRequested();  // a signal ends the read with an error
    present(machine);
    // While a status shows, the wait ends in time to take it away.
    const auto left = status_.timeLeft(tui::StatusLine::Clock::now());
    const auto leftMs = left ? std::chrono::ceil<std::chrono::milliseconds>(*left).count() : -1;
    wtimeout(stdscr, left ? static_cast<int>(std::max<decltype(leftMs)>(leftMs, 1)) : -1);
    wint_t ch = 0;
    int result = wget_wch(stdscr, &ch);
    wtimeout(stdscr, -1);
    if (result == ERR) {
      const auto after = status_.timeLeft(tui::StatusLine::Clock::now());
      if (left && after && *after == tui::StatusLine::Clock::duration::zero()) continue;  // its time is up
      if (++failures >= kMaxFailedReads) throw UserInterrupt();  // the terminal went away
      continue;
    }
    failures = 0;
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
      forceFullRedraw();
      continue;
    }
    status_.keyPressed();
    tui::KeyDecision decision;
    if (result == KEY_CODE_YES) {
      auto key = classify(static_cast<int>(ch));
      if (!key) continue;
      decision = tui::decodeTermKey(*key);
    } else if (ch == 27) {
      // Esc alone, or Alt with a key: what came with it is already buffered.
      nodelay(stdscr, TRUE);
      wint_t next = 0;
      int more = wget_wch(stdscr, &next);
      nodelay(stdscr, FALSE);
      if (more == OK) {
        if (auto alt = tui::decodeAlt(static_cast<char32_t>(next))) return *alt;
        unget_wch(static_cast<wchar_t>(next));
      } else if (more == KEY_CODE_YES) {
        ungetch(static_cast<int>(next));
      }
      return keys::kEsc;
    } else {
      decision = tui::decodeChar(static_cast<char32_t>(ch));
    }
    switch (decision.action) {
      case tui::KeyAction::Key: return decision.key;
      case tui::KeyAction::PrintScreen: printScreen(machine); break;
      case tui::KeyAction::Interrupt: throw UserInterrupt();
      case tui::KeyAction::Ignore: break;
    }
  }
}

void CursesFrontend::discardPending() {
  nodelay(stdscr, TRUE);
  for (int i = 0; i < kMaxDiscarded; ++i) {
    wint_t ch = 0;
    int result = wget_wch(stdscr, &ch);
    if (result == ERR) break;
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) forceFullRedraw();
  }
  nodelay(stdscr, FALSE);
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
  const bool redrawn = fullRedraw_ || want != shown_ ||
                       (want == Shown::Graph && machine.graphics.version() != shownVersion_);
  switch (want) {
    case Shown::TooSmall: drawTooSmall(); break;
    case Shown::Graph: drawGraph(machine.graphics); break;
    case Shown::Text: drawText(machine.text); break;
    case Shown::Nothing: break;
  }
  drawStatus(want, want == Shown::Graph ? kScreenRows : machine.text.rows(), redrawn);
  shown_ = want;
  fullRedraw_ = false;
}

int CursesFrontend::graphRows() const {
  return tui::statusPlace(LINES, kScreenRows) == tui::StatusPlace::Row ? LINES - 1 : LINES;
}

void CursesFrontend::drawStatus(Shown shown, int screenRows, bool redrawn) {
  const std::string text(status_.text(tui::StatusLine::Clock::now()));
  const bool onRow =
      shown != Shown::TooSmall && tui::statusPlace(LINES, screenRows) == tui::StatusPlace::Row;
  writeAll(outFd_, title_->show(onRow ? std::string_view() : std::string_view(text)));
  if (!onRow) return;
  const std::string line = tui::fitStatus(text, COLS);
  if (shown == Shown::Graph && graph_->pixelMode() != tui::PixelMode::Symbols) {
    writeStatusRowDirectly(line, redrawn);
  } else {
    drawStatusRow(line);
  }
}

void CursesFrontend::drawStatusRow(const std::string& line) {
  int y = 0, x = 0;
  getyx(stdscr, y, x);
  // Empty, the row has the colours around the screen.
  const tui::CellColours colours = tui::mapAttribute(kStatusAttribute, depth_);
  attr_t attrs = A_NORMAL;
  int pair = fillPair_;
  if (!line.empty()) {
    if (colours.bold) attrs |= A_BOLD;
    if (colours.reverse) attrs |= A_REVERSE;
    pair = textPair(kStatusAttribute);
  }
  std::vector<cchar_t> cells(static_cast<size_t>(COLS));
  std::mbstate_t state{};
  const char* at = line.c_str();
  const char* end = at + line.size();
  for (cchar_t& cell : cells) {
    wchar_t glyph[] = {L' ', L'\0'};
    if (at < end) {
      const size_t length = std::mbrtowc(&glyph[0], at, static_cast<size_t>(end - at), &state);
      if (length == 0 || length > static_cast<size_t>(end - at)) {
        glyph[0] = L'?';
        at = end;
        state = {};
      } else {
        at += length;
      }
    }
    setcchar(&cell, glyph, attrs, 0, &pair);
  }
  mvadd_wchnstr(LINES - 1, 0, cells.data(), COLS);
  move(y, x);
  refresh();
}

void CursesFrontend::writeStatusRowDirectly(const std::string& line, bool redrawn) {
  // The image is not in curses' books, so curses would not know where the
  // cursor stands after it; the row goes out with an absolute move instead.
  if (!redrawn && line == directStatus_) return;
  const std::string move = terminfoString("cup");
  const char* to = tiparm(move.c_str(), LINES - 1, 0);
  if (to == nullptr) return;
  std::string bytes = to;
  bytes += terminfoString("sgr0");
  bytes += terminfoString("el");
  if (!line.empty()) {
    bytes += terminfoString("rev");
    // One column short: a character in the last cell could scroll the screen.
    bytes += tui::fitStatus(line, COLS - 1);
    bytes += terminfoString("sgr0");
  }
  writeAll(outFd_, bytes);
  directStatus_ = line;
}

int CursesFrontend::textPair(uint8_t attr) const {
  tui::CellColours colours = tui::mapAttribute(attr, depth_);
  switch (depth_) {
    case ColourDepth::Full256: return kTextPairBase + (attr & 15) + 16 * ((attr >> 4) & 7);
    case ColourDepth::Eight: return eightColourPair(colours.fg, colours.bg);
    case ColourDepth::None: break;
  }
  return 0;
}

int CursesFrontend::borderPair(int colour) const {
  switch (depth_) {
    case ColourDepth::Full256: return kBorderPairBase + (colour & 15);
    case ColourDepth::Eight: return eightColourPair(7, tui::pcColourToAnsi(colour));
    case ColourDepth::None: break;
  }
  return 0;
}

int CursesFrontend::graphPair(int fg, int bg) {
  if (fg < 0 || bg < 0) return 0;
  switch (depth_) {
    case ColourDepth::Eight: return eightColourPair(fg, bg);
    case ColourDepth::None: return 0;
    case ColourDepth::Full256: break;
  }
  int key = fg * 256 + bg;
  auto found = graphPairs_.find(key);
  if (found != graphPairs_.end()) return found->second;
  if (nextGraphPair_ >= COLOR_PAIRS) {
    // Out of pairs: start over; cells already drawn may change colour, so the
    // whole screen is drawn again.
    graphPairs_.clear();
    nextGraphPair_ = kGraphPairBase;
    forceFullRedraw();
  }
  int pair = nextGraphPair_++;
  init_extended_pair(pair, fg, bg);
  graphPairs_.emplace(key, pair);
  return pair;
}

void CursesFrontend::fillWith(int pair) {
  cchar_t blank;
  wchar_t space[] = {L' ', L'\0'};
  setcchar(&blank, space, A_NORMAL, 0, &pair);
  wbkgrndset(stdscr, &blank);
  werase(stdscr);
  fillPair_ = pair;
}

void CursesFrontend::setCursor(CursorState state) {
  if (state == cursor_) return;
  if (state == CursorState::Hidden) {
    curs_set(0);
  } else if (cursorShapeCap_.empty()) {
    // Without DECSCUSR the two shapes are curses' normal and very visible.
    curs_set(state == CursorState::Insert ? 2 : 1);
  } else {
    curs_set(1);
    const char* shape = tiparm(cursorShapeCap_.c_str(),
                               state == CursorState::Insert ? kShapeBlock : kShapeUnderline);
    if (shape != nullptr) writeAll(outFd_, shape);
  }
  cursor_ = state;
}

void CursesFrontend::drawText(const TextScreen& text) {
  const int screenRows = text.rows();
  const int top = tui::firstShownRow(screenRows, LINES, text.cursorRow(), text.cursorVisible(),
                                     text.lastOutputRow());
  const int rowsShown = std::min(LINES, screenRows);
  const bool full = fullRedraw_ || text.borderColour() != shownBorder_ || screenRows != shownRows_;
  if (full) fillWith(borderPair(text.borderColour()));
  if (full || text.version() != shownVersion_ || top != shownTop_) {
    const std::vector<Cell>& cells = text.cells();
    std::array<cchar_t, TextScreen::kCols> line;
    for (int r = 0; r < rowsShown; ++r) {
      for (int c = 0; c < TextScreen::kCols; ++c) {
        const Cell& cell = cells[static_cast<size_t>(top - 1 + r) * TextScreen::kCols + c];
        tui::CellColours colours = tui::mapAttribute(cell.attr, depth_);
        attr_t attrs = A_NORMAL;
        if (colours.bold) attrs |= A_BOLD;
        if (colours.reverse) attrs |= A_REVERSE;
        int pair = textPair(cell.attr);
        wchar_t glyph[] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
        setcchar(&line[static_cast<size_t>(c)], glyph, attrs, 0, &pair);
      }
      mvadd_wchnstr(r, 0, line.data(), TextScreen::kCols);
    }
  }
  shownVersion_ = text.version();
  shownTop_ = top;
  shownBorder_ = text.borderColour();
  shownRows_ = screenRows;

  const int cursorRow = text.cursorRow();
  const bool cursorInView = text.cursorVisible() && cursorRow >= top && cursorRow < top + rowsShown;
  if (cursorInView) move(cursorRow - top, text.cursorCol() - 1);
  refresh();
  setCursor(!cursorInView ? CursorState::Hidden
            : text.cursorShape() == CursorShape::Insert ? CursorState::Insert
                                                        : CursorState::Normal);
}

void CursesFrontend::drawGraph(const GraphicsAdapter& graphics) {
  const bool changed = fullRedraw_ || graphics.version() != shownVersion_ || shown_ != Shown::Graph;
  shownVersion_ = graphics.version();
  shownBorder_ = -1;  // the text screen is drawn whole when it comes back
  setCursor(CursorState::Hidden);
  if (!changed) return;
  if (graph_->pixelMode() != tui::PixelMode::Symbols) {
    // curses keeps a blank screen in its books; the image goes on top and
    // stdscr stays untouched so that reading keys does not paint over it.
    fillWith(0);
    refresh();
    std::fflush(out_);
    graph_->writePixels(graphics, COLS, graphRows());
    return;
  }
  tui::SymbolImage image = graph_->renderSymbols(graphics, COLS, graphRows());
  fillWith(graphPair(image.background, image.background));
  std::vector<cchar_t> line(static_cast<size_t>(image.cols));
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x) {
      const tui::SymbolCell& cell = image.cells[static_cast<size_t>(y) * image.cols + x];
      int pair = graphPair(cell.fg, cell.bg);
      wchar_t glyph[] = {static_cast<wchar_t>(cell.ch), L'\0'};
      setcchar(&line[static_cast<size_t>(x)], glyph, cell.reverse ? A_REVERSE : A_NORMAL, 0, &pair);
    }
    mvadd_wchnstr(image.top + y, image.left, line.data(), image.cols);
  }
  refresh();
}

void CursesFrontend::drawTooSmall() {
  if (fullRedraw_ || shown_ != Shown::TooSmall) {
    fillWith(0);
    mvaddnstr(0, 0, tui::tooSmallMessage(COLS, LINES).c_str(), COLS);
  }
  shownBorder_ = -1;
  refresh();
  setCursor(CursorState::Hidden);
}

}  // namespace

std::unique_ptr<Frontend> makeCursesFrontend(const CursesOptions& options) {
  return std::make_unique<CursesFrontend>(options);
}

void restoreTerminal() {
  if (!guard.active) return;
  guard.active = 0;
  if (guard.owner != nullptr) guard.owner->release();
}

}  // namespace velmora
