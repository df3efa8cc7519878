#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/graphics_adapter.h"

namespace velmora {
namespace {

// Reads a PNG back through libpng's own decoder as RGB.
std::vector<uint8_t> readRgb(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("velmora_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(PngWriterTest, SixteenColourScreen) {
  GraphicsAdapter g;
  g.setMode(9);
  g.setColours(15, 1);
  g.setPixel(3, 2, 12);
  g.setPixel(639, 349, 15);
  ASSERT_TRUE(writePng(path("s.png"), g));
  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = readRgb(path("s.png"), w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 350);
  auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  };
  EXPECT_EQ(at(3, 2), 0xFF5555u);      // light red
  EXPECT_EQ(at(639, 349), 0xFFFFFFu);  // white
  EXPECT_EQ(at(0, 0), 0x0000AAu);      // colour 0 shows as the blue background
  EXPECT_FALSE(std::filesystem::exists(path("s.png.tmp")));
}

TEST_F(PngWriterTest, MonochromeScreen) {
  GraphicsAdapter g;
  g.setMode(3);
  g.line(0, 0, 9, 0, 1);
  ASSERT_TRUE(writePng(path("m.png"), g));
  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = readRgb(path("m.png"), w, h);
  ASSERT_EQ(w, 720);
  ASSERT_EQ(h, 348);
  EXPECT_EQ(rgb[9 * 3], 255);
  EXPECT_EQ(rgb[10 * 3], 0);
}

// Widths that leave a part-filled last byte in each row, at both depths:
// every pixel comes back with its palette colour.
TEST_F(PngWriterTest, EveryPixelComesBack) {
  std::array<uint32_t, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint32_t>(0x101010 * i + 0x030201);
  std::mt19937 random(350);
  for (int colours : {2, 16}) {
    for (int width : {1, 7, 8, 9, 13, 640}) {
      const int height = 5;
      std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
      for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() % colours);
      ASSERT_TRUE(writePng(path("e.png"), width, height, pixels, palette));
      int w = 0, h = 0;
      const std::vector<uint8_t> rgb = readRgb(path("e.png"), w, h);
      ASSERT_EQ(w, width);
      ASSERT_EQ(h, height);
      for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t c = palette[pixels[i]];
        ASSERT_EQ(rgb[3 * i], (c >> 16) & 0xFF)
            << colours << " colours, width " << width << ", pixel " << i;
        ASSERT_EQ(rgb[3 * i + 1], (c >> 8) & 0xFF);
        ASSERT_EQ(rgb[3 * i + 2], c & 0xFF);
      }
    }
  }
}

TEST_F(PngWriterTest, FailuresReturnFalse) {
  GraphicsAdapter g;
  EXPECT_FALSE(writePng(path("text.png"), g));  // no graph screen
  g.setMode(2);
  EXPECT_FALSE(writePng((dir_ / "missing" / "x.png").string(), g));
  EXPECT_FALSE(writePng(path("bad.png"), 4, 4, std::vector<uint8_t>(3), g.palette()));
}

}  // namespace
}  // namespace velmora
