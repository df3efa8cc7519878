#include "platform/hershey_font.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora {
namespace {

using Point = HersheyGlyph::Point;

// Two glyphs: the space, and one whose record goes on over a second line,
// with a pen lift (" R") between its two strokes.
constexpr const char* kTwoGlyphs =
    "  699  1JZ\n"
    "  714  6MWRFRT\n"
    " RRYQZ\n";

TEST(HersheyFont, ReadsRecordsOverSeveralLines) {
  auto font = HersheyFont::parse(kTwoGlyphs);
  ASSERT_TRUE(font);
  const HersheyGlyph* space = font->glyph(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->left, -8);
  EXPECT_EQ(space->right, 8);
  EXPECT_TRUE(space->strokes.empty());
  const HersheyGlyph* bang = font->glyph('!');
  ASSERT_NE(bang, nullptr);
  EXPECT_EQ(bang->left, -5);
  EXPECT_EQ(bang->right, 5);
  ASSERT_EQ(bang->strokes.size(), 2u);
  ASSERT_EQ(bang->strokes[0].size(), 2u);
  EXPECT_EQ(bang->strokes[0][0].x, 0);
  EXPECT_EQ(bang->strokes[0][0].y, -12);
  EXPECT_EQ(bang->strokes[0][1].y, 2);
  ASSERT_EQ(bang->strokes[1].size(), 2u);
  EXPECT_EQ(bang->strokes[1][0].y, 7);
  EXPECT_EQ(bang->strokes[1][1].x, -1);
  EXPECT_EQ(bang->strokes[1][1].y, 8);
  EXPECT_EQ(font->glyph('"'), nullptr);
  EXPECT_EQ(font->glyph('\n'), nullptr);
}

TEST(HersheyFont, RefusesMalformedText) {
  for (const char* text : {"", "\n\n", "  699  xJZ\n", "  699  3JZRF\n", "  699\n", "  699  0\n"}) {
    EXPECT_FALSE(HersheyFont::parse(text)) << text;
  }
  EXPECT_FALSE(HersheyFont::load("/nonexistent/font.jhf"));
}

// The font the plot pages use, as Debian installs it: the printable ASCII
// characters, "I" a single upright stroke from the cap line to the baseline.
TEST(HersheyFont, PlotterFontIsInstalled) {
  ASSERT_TRUE(std::filesystem::exists(kPlotterFontPath)) << "hershey-fonts-data is not installed";
  auto font = HersheyFont::load(kPlotterFontPath);
  ASSERT_TRUE(font);
  for (int c = ' '; c <= '~'; ++c) EXPECT_NE(font->glyph(static_cast<unsigned char>(c)), nullptr) << c;
  EXPECT_EQ(font->glyph(128), nullptr);
  const HersheyGlyph* i = font->glyph('I');
  ASSERT_EQ(i->strokes.size(), 1u);
  ASSERT_EQ(i->strokes[0].size(), 2u);
  EXPECT_EQ(i->strokes[0][0].x, 0);
  EXPECT_EQ(i->strokes[0][0].y, HersheyFont::kCapLine);
  EXPECT_EQ(i->strokes[0][1].y, HersheyFont::kBaseline);
}

}  // namespace
}  // namespace velmora
