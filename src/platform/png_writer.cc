#include "platform/png_writer.h"

#include <cerrno>

#include "platform/atomic_file_write.h"
#include "platform/graphics_adapter.h"
#include "platform/page_encoders.h"

namespace velmora {

std::string encodePng(int width, int height, const std::vector<uint8_t>& pixels,
                      const std::array<uint32_t, 16>& palette) {
  const PageEncoders* encoders = pageEncoders();
  if (encoders == nullptr) return {};
  return encoders->png(width, height, pixels, palette);
}

std::string encodePng(const GraphicsAdapter& graphics) {
  if (graphics.mode() == 0) return {};
  return encodePng(graphics.width(), graphics.height(), graphics.indexedPixels(), graphics.palette());
}

int writePngFile(const std::string& path, std::string_view png) {
  if (png.empty()) return EIO;
  return writeFileAtomically(path, png);
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              const std::array<uint32_t, 16>& palette) {
  return writePngFile(path, encodePng(width, height, pixels, palette)) == 0;
}

bool writePng(const std::string& path, const GraphicsAdapter& graphics) {
  if (graphics.mode() == 0) return false;
  return writePng(path, graphics.width(), graphics.height(), graphics.indexedPixels(), graphics.palette());
}

}  // namespace velmora
