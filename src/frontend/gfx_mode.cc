#include "frontend/gfx_mode.h"

namespace velmora {

std::optional<GfxMode> parseGfxMode(std::string_view name) {
  if (name == "auto") return GfxMode::Auto;
  if (name == "sixel") return GfxMode::Sixel;
  if (name == "kitty") return GfxMode::Kitty;
  if (name == "symbols") return GfxMode::Symbols;
  return std::nullopt;
}

}  // namespace velmora
