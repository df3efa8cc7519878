#include "frontend/terminal_probe.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "frontend/graph_renderer.h"

namespace velmora::tui {

namespace {

// Replies to device attributes are short; one this long is not one.
constexpr size_t kReplyMax = 256;

// True once the reply holds the end of a device attributes answer.
bool attributesEnded(const std::string& reply) {
  const size_t start = reply.find("\x1b[?");
  return start != std::string::npos && reply.find('c', start) != std::string::npos;
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

bool kittyGraphicsReplyOk(std::string_view reply) {
  const size_t start = reply.find("\x1b_Gi=31;");
  if (start == std::string_view::npos) return false;
  return reply.substr(start + 8, 2) == "OK";
}

std::string queryTerminal(int inFd, int outFd, std::string_view query, int timeoutMs) {
  if (!::isatty(inFd) || !::isatty(outFd)) return {};
  termios saved{};
  if (::tcgetattr(inFd, &saved) != 0) return {};
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (::tcsetattr(inFd, TCSANOW, &quiet) != 0) return {};
  std::string request(query);
  request += "\x1b[c";
  writeAll(outFd, request);
  std::string reply;
  pollfd pfd{inFd, POLLIN, 0};
  // Each pass reads what arrived or ends on the time-out.
  while (reply.size() < kReplyMax && !attributesEnded(reply)) {
    const int ready = ::poll(&pfd, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[64];
    const ssize_t n = ::read(inFd, buffer, sizeof buffer);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  ::tcsetattr(inFd, TCSANOW, &saved);
  return reply;
}

GfxMode confirmForcedGfx(GfxMode requested, bool inTmux, const std::optional<std::string>& reply,
                         std::string& note) {
  note.clear();
  if (requested != GfxMode::Sixel && requested != GfxMode::Kitty) return requested;
  const bool sixel = requested == GfxMode::Sixel;
  const std::string images = sixel ? "sixel images" : "kitty graphics";
  std::string why;
  if (inTmux) {
    why = "tmux passes no " + images;
  } else if (!reply || reply->empty()) {
    why = "the terminal gave no answer about " + images;
  } else if (sixel ? !deviceAttributesHaveSixel(*reply) : !kittyGraphicsReplyOk(*reply)) {
    why = "the terminal does not report " + images;
  } else {
    return requested;
  }
  note = std::string("velmora: --gfx=") + (sixel ? "sixel" : "kitty") + ": graphs were shown as symbols; " +
         why;
  return GfxMode::Symbols;
}

}  // namespace velmora::tui
