// How graph screens reach the terminal, as the --gfx option names it.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

enum class GfxMode { Auto, Sixel, Kitty, Symbols };

// The mode named by a --gfx value (auto, sixel, kitty, symbols).
std::optional<GfxMode> parseGfxMode(std::string_view name);

}  // namespace velmora
