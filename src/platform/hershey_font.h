// Stroke glyphs of a Hershey font in the .jhf text format, the lettering of
// the emulated plotter. The font data is read from a file (Debian's
// hershey-fonts-data), never compiled in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Where Debian's hershey-fonts-data puts the simplex Roman font: single
// strokes of even weight, like a pen plotter's own characters.
inline constexpr const char* kPlotterFontPath = "/usr/share/hershey-fonts/rowmans.jhf";

// One glyph in font units: x grows to the right, y downwards, as the format
// has it; left and right are the glyph's spacing bounds.
struct HersheyGlyph {
  struct Point {
    int x = 0, y = 0;
  };
  int left = 0, right = 0;
  std::vector<std::vector<Point>> strokes;  // each drawn with the pen down
};

// A font of glyphs for the printable ASCII characters (space to '~'); the
// .jhf files list them one glyph after another from the space on.
class HersheyFont {
 public:
  // Font units of the capital letters: the baseline and the cap line (the
  // format's y of "[" and "F"), and the width of the widest capitals.
  static constexpr int kBaseline = 9;
  static constexpr int kCapLine = -12;
  static constexpr int kCapWidth = 16;

  // Parses .jhf text; nothing when it holds no glyph or a malformed one.
  static std::optional<HersheyFont> parse(std::string_view text);
  // Reads and parses a .jhf file; nothing when it cannot be read or parsed.
  static std::optional<HersheyFont> load(const std::string& path);

  // The glyph of a character, or nullptr when the font has none.
  const HersheyGlyph* glyph(unsigned char c) const;

 private:
  std::vector<HersheyGlyph> glyphs_;  // glyphs_[k] is character 32 + k
};

}  // namespace velmora
