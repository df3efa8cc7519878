// PNG files of graph screens (libpng), for the screen log and the printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class GraphicsAdapter;

// The PNG file of colour-indexed pixels with their palette; empty on failure.
// The encoder writes no message anywhere (the terminal screen may be the
// standard error).
std::string encodePng(int width, int height, const std::vector<uint8_t>& pixels,
                      const std::array<uint32_t, 16>& palette);
// The PNG file of the graph screen shown; empty on a text screen.
std::string encodePng(const GraphicsAdapter& graphics);
// Writes encoded PNG bytes to path, replacing an old file (or a link there)
// only by a complete new one; 0, or the errno of the failure (EIO for empty
// bytes, a failed encoding).
int writePngFile(const std::string& path, std::string_view png);

// Writes colour-indexed pixels with their palette as a PNG file; false on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              const std::array<uint32_t, 16>& palette);
bool writePng(const std::string& path, const GraphicsAdapter& graphics);

}  // namespace velmora
