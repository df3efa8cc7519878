// Glyphs for the character cells of the graph screens: Debian's console fonts
// (Uni2-VGA8 and Uni2-VGA14 of console-setup), read at run time and mapped to
// code page 437 through their Unicode tables, with a few glyphs of our own
// where a font has none, and a small built-in font when the files are absent.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

inline constexpr const char* kConsoleFontDirectory = "/usr/share/consolefonts";

// 256 glyphs of 8 pixels a row, one per code-page-437 code.
struct CellFont {
  int height = 0;
  std::vector<uint8_t> rows;  // 256 * height bytes; leftmost pixel is bit 7
  bool fromConsoleFont = false;

  std::span<const uint8_t> glyph(uint8_t code) const {
    return std::span<const uint8_t>(rows).subspan(static_cast<size_t>(code) * height, height);
  }
};

// A PSF (version 1 or 2, gzip-compressed or plain) font, 8 pixels wide, read
// through its Unicode table. nullopt when the file cannot be read or parsed.
struct PsfFont {
  int height = 0;
  std::vector<uint8_t> glyphRows;        // glyphCount * height bytes
  std::map<char32_t, uint32_t> glyphOf;  // Unicode character -> glyph index
};
std::optional<PsfFont> readPsfFont(const std::string& path);

// The code-page-437 glyphs of a PSF font; codes the font lacks come from our
// own table, then from the built-in font.
CellFont cp437FontFrom(const PsfFont& font);

// The built-in fallback: printable ASCII in a 3 x 5 pattern, lowercase drawn
// as capitals, our own glyphs, other codes blank.
CellFont builtinFont(int height);

// Codes whose glyph is ours whatever the font holds: Uni2-VGA draws the
// triangles 0x1E and 0x1F as the arrows of 0x18 and 0x19.
bool ownGlyphPreferred(uint8_t code);

// The fonts of one adapter, each loaded on first use and kept.
class ConsoleFonts {
 public:
  explicit ConsoleFonts(std::string directory = kConsoleFontDirectory) : directory_(std::move(directory)) {}

  // Font for cells 8 pixels high (Uni2-VGA8) or 14 high (Uni2-VGA14).
  const CellFont& font(int cellHeight);

 private:
  std::string directory_;
  std::map<int, CellFont> loaded_;
};

}  // namespace velmora
