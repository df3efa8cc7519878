// Asking the terminal what it can show, for a pixel mode forced with --gfx:
// tmux passes no images through, and a terminal that does not report sixel
// or kitty graphics would print the image as garbage. The pure pieces are
// apart from the exchange with the terminal so that tests reach them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/gfx_mode.h"

namespace velmora::tui {

// kitty's graphics query (a one-pixel image that is only checked, not shown);
// a terminal without the protocol ignores it.
inline constexpr std::string_view kKittyGraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// True when the reply holds kitty's answer "OK" to the graphics query.
bool kittyGraphicsReplyOk(std::string_view reply);

// Sends query and a primary device attributes request to the terminal and
// returns what came back until the attributes reply ended or timeoutMs
// passed. Before curses starts; empty when the terminal cannot be asked.
std::string queryTerminal(int inFd, int outFd, std::string_view query, int timeoutMs);

// The mode to use for the requested one: a forced sixel or kitty mode stays
// only outside tmux with a reply that shows it (reply: what queryTerminal
// returned, nothing when not asked); otherwise symbols, and note says why in
// a line for standard error.
GfxMode confirmForcedGfx(GfxMode requested, bool inTmux, const std::optional<std::string>& reply,
                         std::string& note);

}  // namespace velmora::tui
