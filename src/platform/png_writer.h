// PNG files of graph screens (libpng), for the screen log and the printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class GraphicsAdapter;

// Writes colour-indexed pixels with their palette as a PNG file; false on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              const std::array<uint32_t, 16>& palette);
bool writePng(const std::string& path, const GraphicsAdapter& graphics);

}  // namespace velmora
