// The --gfx names.
#include "frontend/gfx_mode.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

TEST(GfxOption, Names) {
  EXPECT_EQ(parseGfxMode("auto"), GfxMode::Auto);
  EXPECT_EQ(parseGfxMode("sixel"), GfxMode::Sixel);
  EXPECT_EQ(parseGfxMode("kitty"), GfxMode::Kitty);
  EXPECT_EQ(parseGfxMode("symbols"), GfxMode::Symbols);
  EXPECT_EQ(parseGfxMode("Sixel"), std::nullopt);
  EXPECT_EQ(parseGfxMode(""), std::nullopt);
  EXPECT_EQ(parseGfxMode("iterm"), std::nullopt);
}

}  // namespace
}  // namespace velmora
