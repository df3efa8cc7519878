#include "platform/hershey_font.h"

#include <fstream>
#include <sstream>

namespace velmora {
namespace {

constexpr unsigned char kFirstCharacter = 32;
constexpr char kOrigin = 'R';  // a coordinate is its character less 'R'

// A glyph record: glyph number (columns 1-5), count of coordinate pairs
// including the spacing pair (columns 6-8), then the pairs, " R" lifting the
// pen. Long records may go on over the next lines; their line ends are not
// part of the data.
bool parseGlyph(std::string_view text, size_t& pos, HersheyGlyph& glyph) {
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view head = text.substr(pos, end - pos);
  if (head.size() < 8) return false;
  int count = 0;
  for (char c : head.substr(5, 3)) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return false;
    count = count * 10 + (c - '0');
  }
  if (count < 1) return false;
  std::string data;
  data.reserve(static_cast<size_t>(count) * 2);
  pos += 8;
  while (data.size() < static_cast<size_t>(count) * 2 && pos < text.size()) {  // one byte per pass
    char c = text[pos++];
    if (c != '\n' && c != '\r') data += c;
  }
  if (data.size() < static_cast<size_t>(count) * 2) return false;
  // The rest of the last line (a carriage return, trailing blanks) is not data.
  while (pos < text.size() && text[pos] != '\n') ++pos;
  if (pos < text.size()) ++pos;

  glyph.left = data[0] - kOrigin;
  glyph.right = data[1] - kOrigin;
  glyph.strokes.clear();
  bool penUp = true;
  for (size_t i = 2; i + 1 < data.size(); i += 2) {
    if (data[i] == ' ' && data[i + 1] == 'R') {
      penUp = true;
      continue;
    }
    if (penUp) glyph.strokes.emplace_back();
    penUp = false;
    glyph.strokes.back().push_back({data[i] - kOrigin, data[i + 1] - kOrigin});
  }
  return true;
}

}  // namespace

std::optional<HersheyFont> HersheyFont::parse(std::string_view text) {
  HersheyFont font;
  size_t pos = 0;
  while (pos < text.size()) {  // every pass consumes a line or a glyph record
    if (text[pos] == '\n' || text[pos] == '\r') {
      ++pos;
      continue;
    }
    HersheyGlyph glyph;
    if (!parseGlyph(text, pos, glyph)) return std::nullopt;
    font.glyphs_.push_back(std::move(glyph));
  }
  if (font.glyphs_.empty()) return std::nullopt;
  return font;
}

std::optional<HersheyFont> HersheyFont::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

const HersheyGlyph* HersheyFont::glyph(unsigned char c) const {
  if (c < kFirstCharacter || c - kFirstCharacter >= static_cast<int>(glyphs_.size())) return nullptr;
  return &glyphs_[c - kFirstCharacter];
}

}  // namespace velmora
