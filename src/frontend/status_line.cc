#include "frontend/status_line.h"

#include <utility>

namespace velmora::tui {

void StatusLine::post(std::string_view message) { message_ = Entry{std::string(message), {}}; }

void StatusLine::postHint(std::string_view hint) {
  hint_ = Entry{std::string(hint), {}};
  lastHint_ = hint;
}

void StatusLine::keyPressed() {
  hint_ = message_.text.empty() ? Entry{} : Entry{lastHint_, {}};
  message_ = Entry{};
}

void StatusLine::forgetHint() {
  hint_ = Entry{};
  lastHint_.clear();
}

StatusLine::Entry* StatusLine::current(Clock::time_point now) {
  for (Entry* entry : {&message_, &hint_}) {
    if (entry->text.empty()) continue;
    if (!entry->until) entry->until = now + kShowFor;
    if (now < *entry->until) return entry;
    *entry = Entry{};
    // A message gone: the hint shows again for its own time.
    if (entry == &message_) hint_ = Entry{lastHint_, {}};
  }
  return nullptr;
}

std::string_view StatusLine::text(Clock::time_point now) {
  const Entry* entry = current(now);
  return entry != nullptr ? std::string_view(entry->text) : std::string_view();
}

std::optional<StatusLine::Clock::duration> StatusLine::timeLeft(Clock::time_point now) const {
  for (const Entry* entry : {&message_, &hint_}) {
    if (entry->text.empty() || !entry->until) continue;
    return *entry->until > now ? *entry->until - now : Clock::duration::zero();
  }
  return std::nullopt;
}

StatusPlace statusPlace(int termRows, int screenRows) {
  return termRows > screenRows ? StatusPlace::Row : StatusPlace::Title;
}

int statusOverlayRow(int termRows, int cursorRow) { return cursorRow == termRows - 1 ? 0 : termRows - 1; }

std::string fitStatus(std::string_view text, int cols) {
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool continuation = (byte & 0xC0) == 0x80;
    if (!continuation) {
      if (shown == cols) break;
      ++shown;
    }
    out += byte < 0x20 || byte == 0x7F ? ' ' : text[i];
  }
  return out;
}

std::string statusTitle(std::string_view text) {
  std::string title = "velmora";
  if (!text.empty()) title += ": " + std::string(text);
  return title;
}

bool terminalTakesXtermTitle(std::string_view term) {
  // The families that follow xterm here; the Linux console has no title.
  for (std::string_view family :
       {"xterm", "rxvt", "screen", "tmux", "vte", "gnome", "konsole", "alacritty", "foot", "kitty",
        "wezterm", "st-", "mlterm", "putty", "contour", "ghostty"})
    if (term.substr(0, family.size()) == family) return true;
  return false;
}

namespace {
// xterm's title stack: save the window title, and put it back.
constexpr std::string_view kTitlePush = "\x1b[22;0t";
constexpr std::string_view kTitlePop = "\x1b[23;0t";
// Window titles longer than this are cut (terminals cut them anyway).
constexpr int kTitleMax = 200;
}  // namespace

TerminalTitle::TerminalTitle(std::string_view term, std::string titleStart, std::string titleEnd) {
  if (!titleStart.empty()) {
    start_ = std::move(titleStart);
    end_ = std::move(titleEnd);
  } else if (terminalTakesXtermTitle(term)) {
    start_ = "\x1b]2;";
    end_ = "\x07";
    stack_ = term.substr(0, 5) == "xterm";
  }
}

std::string TerminalTitle::show(std::string_view text) {
  if (start_.empty() || (text.empty() && shown_.empty())) return {};
  const std::string title = statusTitle(fitStatus(text, kTitleMax));
  if (title == shown_) return {};
  std::string bytes;
  if (stack_ && !pushed_) {
    bytes += kTitlePush;
    pushed_ = true;
  }
  bytes += start_ + title + end_;
  shown_ = title;
  return bytes;
}

std::string TerminalTitle::restore() const {
  if (pushed_) return std::string(kTitlePop);
  if (!shown_.empty()) return start_ + statusTitle("") + end_;
  return {};
}

}  // namespace velmora::tui
