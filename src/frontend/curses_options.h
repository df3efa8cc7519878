// What the command line chooses of the terminal front end.
#pragma once

#include "frontend/gfx_mode.h"

namespace velmora {

struct CursesOptions {
  GfxMode gfx = GfxMode::Auto;
};

}  // namespace velmora
