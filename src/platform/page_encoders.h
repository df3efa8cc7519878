// The encoders of picture and page files (PNG through libpng, PDF through
// cairo) live in the page library, libvelmora-pages.so beside the program,
// loaded the first time a file is encoded: a run that writes no picture
// loads neither library. png_writer and plot_page_pdf are their callers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pen_table.h"
#include "platform/plot_page.h"

namespace velmora {

// The page library's table of encoders; each returns the file's bytes, or
// nothing when its drawing library fails.
struct PageEncoders {
  // The table's layout: a library of another layout is not used.
  int layout = 0;
  std::string (*png)(int width, int height, const std::vector<uint8_t>& pixels,
                     const std::array<uint32_t, 16>& palette) = nullptr;
  std::string (*pagePdf)(const PlotPage& page, const PenTable& pens, const std::string& title) = nullptr;
  std::string (*sheetPdf)(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                          const std::string& title) = nullptr;
};

inline constexpr int kPageEncodersLayout = 1;
inline constexpr const char* kPageLibraryFile = "libvelmora-pages.so";
inline constexpr const char* kPageEncodersSymbol = "velmora_page_encoders";

// The table, loaded on the first call (from any thread); nullptr when the
// page library cannot be loaded, so that every file fails to encode.
const PageEncoders* pageEncoders();

// The encoders themselves, defined in the page library alone.
namespace pages {
std::string encodePng(int width, int height, const std::vector<uint8_t>& pixels,
                      const std::array<uint32_t, 16>& palette);
std::string plotPagePdf(const PlotPage& page, const PenTable& pens, const std::string& title);
std::string sheetPdf(const PlotPage& top, const PlotPage& bottom, const PenTable& pens,
                     const std::string& title);
}  // namespace pages

}  // namespace velmora
