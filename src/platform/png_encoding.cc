// The PNG encoder of the page library (libpng).
#include <png.h>

#include <algorithm>

#include "platform/page_encoders.h"

namespace velmora {
namespace {

// Collects libpng's output; a failed append ends the encoding through
// libpng's own error path, never by an exception through its C frames.
void appendOutput(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

void flushNothing(png_structp) {}

// libpng's messages go nowhere: an error ends the encoding by longjmp, a
// warning is dropped.
void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so this frame holds no C++ objects with
// destructors; the rows are packed by the caller.
bool encodeRows(std::string* out, int width, int height, int bitDepth, const png_color* colours,
                int colourCount, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendOutput, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, colourCount);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace pages {

std::string encodePng(int width, int height, const std::vector<uint8_t>& pixels,
                      const std::array<uint32_t, 16>& palette) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
    return {};
  }
  // Two-colour screens as 1 bit a pixel, the others as 4 bits.
  const bool mono = std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p <= 1; });
  const int bitDepth = mono ? 1 : 4;
  const int perByte = 8 / bitDepth;
  const size_t rowBytes = (static_cast<size_t>(width) + perByte - 1) / perByte;

  std::vector<png_byte> packed(rowBytes * height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = &pixels[static_cast<size_t>(y) * width];
    png_byte* out = &packed[y * rowBytes];
    // Pixels fill each byte from its top bit; a short last byte stays zero-padded.
    const int whole = width / perByte * perByte;
    int x = 0;
    if (bitDepth == 4) {
      for (; x < whole; x += 2) *out++ = static_cast<png_byte>((in[x] & 15) << 4 | (in[x + 1] & 15));
    } else {
      for (; x < whole; x += 8) {
        unsigned byte = 0;
        for (int k = 0; k < 8; ++k) byte = byte << 1 | in[x + k];
        *out++ = static_cast<png_byte>(byte);
      }
    }
    if (x < width) {
      unsigned byte = 0;
      for (int k = 0; x + k < width; ++k) {
        byte |= static_cast<unsigned>(in[x + k] & 15) << (8 - bitDepth * (k + 1));
      }
      *out = static_cast<png_byte>(byte);
    }
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = &packed[y * rowBytes];

  const int colourCount = mono ? 2 : 16;
  std::array<png_color, 16> colours{};
  for (int i = 0; i < colourCount; ++i) {
    colours[i].red = static_cast<png_byte>(palette[i] >> 16);
    colours[i].green = static_cast<png_byte>(palette[i] >> 8);
    colours[i].blue = static_cast<png_byte>(palette[i]);
  }

  std::string out;
  if (!encodeRows(&out, width, height, bitDepth, colours.data(), colourCount, rows.data())) return {};
  return out;
}

}  // namespace pages
}  // namespace velmora
