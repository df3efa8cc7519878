// The terminal front end: ncursesw shows the text screen and reads the keys;
// graph screens go out as braille or block symbols with their text as
// characters, or as sixel and kitty pixels through libchafa. Only the
// curses_*.cc files and graph_renderer.cc see curses and chafa; this header
// and the pure pieces (terminal_colours, terminal_keys, screen_window,
// status_line, terminal_probe) need neither.
#pragma once

#include <memory>
#include <stdexcept>

#include "frontend/curses_options.h"
#include "platform/frontend.h"

namespace velmora {

// No terminal to run on, or one that curses does not know; what() is the
// message for the user.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Takes over the terminal (stdin and stdout when both are terminals, else
// /dev/tty) and returns the front end, from the terminal library loaded
// then (terminal_library.cc). Throws TerminalUnavailable, also when the
// library cannot be loaded.
// Only one can be active at a time; its destructor gives the terminal back.
std::unique_ptr<Frontend> makeCursesFrontend(const CursesOptions& options);

}  // namespace velmora
