#include "platform/console_fonts.h"

#include <zlib.h>

#include <array>
#include <cstring>

#include "platform/cp437.h"

namespace velmora {
namespace {

// Glyphs that Uni2-VGA8 / Uni2-VGA14 lack (or draw as something else), in
// the style of those fonts: 8 pixels wide, as rows of '#' (set) and '.'.
struct OwnGlyph {
  uint8_t code;
  std::array<const char*, 8> rows8;
  std::array<const char*, 14> rows14;
};

constexpr const char* B = "........";

const OwnGlyph kOwnGlyphs[] = {
    {0x10,  // black right-pointing pointer
     {"##......", "####....", "######..", "#######.", "######..", "####....", "##......", B},
     {B, B, "#.......", "###.....", "####....", "######..", "#######.", "######..", "####....", "###.....",
      "#.......", B, B, B}},
    {0x11,  // black left-pointing pointer
     {".....##.", "...####.", ".######.", "#######.", ".######.", "...####.", ".....##.", B},
     {B, B, "......#.", "....###.", "...####.", ".######.", "#######.", ".######.", "...####.", "....###.",
      "......#.", B, B, B}},
    {0x1E,  // black up-pointing triangle
     {"...#....", "..###...", "..###...", ".#####..", ".#####..", "#######.", "#######.", B},
     {B, B, B, "...#....", "...#....", "..###...", "..###...", ".#####..", ".#####..", "#######.",
      "#######.", B, B, B}},
    {0x1F,  // black down-pointing triangle
     {"#######.", "#######.", ".#####..", ".#####..", "..###...", "..###...", "...#....", B},
     {B, B, B, "#######.", "#######.", ".#####..", ".#####..", "..###...", "..###...", "...#....",
      "...#....", B, B, B}},
    {0x9E,  // peseta sign
     {"####....", "##.##...", "##.##.#.", "####.###", "##....#.", "##....#.", "##.....#", B},
     {B, B, "####....", "##.##...", "##..##..", "##.##...", "####..#.", "##...###", "##....#.", "##....#.",
      "##....#.", "##.....#", B, B}},
    {0xA9,  // reversed not sign
     {B, B, B, "#######.", "##......", "##......", B, B},
     {B, B, B, B, B, B, B, "#######.", "##......", "##......", "##......", B, B, B}},
    {0xEC,  // infinity
     {B, B, ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", B, B},
     {B, B, B, B, B, ".##.##..", "#..#..#.", "#..#..#.", "#..#..#.", ".##.##..", B, B, B, B}},
    {0xEF,  // intersection
     {B, ".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", B},
     {B, B, B, B, "..###...", ".##.##..", "##...##.", "##...##.", "##...##.", "##...##.", "##...##.",
      "##...##.", B, B}},
    {0xF0,  // identical to
     {B, ".######.", B, ".######.", B, ".######.", B, B},
     {B, B, B, B, ".######.", B, B, ".######.", B, B, ".######.", B, B, B}},
    {0xFC,  // superscript n
     {".####...", ".##.##..", ".##.##..", ".##.##..", B, B, B, B},
     {B, B, "##.##...", ".##.##..", ".##.##..", ".##.##..", B, B, B, B, B, B, B, B}},
};

// Printable ASCII for the built-in font, 3 pixels wide and 5 high.
struct TinyGlyph {
  char ch;
  std::array<const char*, 5> rows;
};

const TinyGlyph kTinyGlyphs[] = {
    {'!', {".#.", ".#.", ".#.", "...", ".#."}},  {'"', {"#.#", "#.#", "...", "...", "..."}},
    {'#', {"#.#", "###", "#.#", "###", "#.#"}},  {'$', {".##", "#..", ".#.", "..#", "##."}},
    {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},  {'&', {".#.", "#.#", ".#.", "#.#", ".##"}},
    {'\'', {".#.", ".#.", "...", "...", "..."}}, {'(', {"..#", ".#.", ".#.", ".#.", "..#"}},
    {')', {"#..", ".#.", ".#.", ".#.", "#.."}},  {'*', {"...", "#.#", ".#.", "#.#", "..."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},  {',', {"...", "...", "...", ".#.", "#.."}},
    {'-', {"...", "...", "###", "...", "..."}},  {'.', {"...", "...", "...", "...", ".#."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}},  {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},  {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},  {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},  {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", ".#.", ".#."}},  {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},  {':', {"...", ".#.", "...", ".#.", "..."}},
    {';', {"...", ".#.", "...", ".#.", "#.."}},  {'<', {"..#", ".#.", "#..", ".#.", "..#"}},
    {'=', {"...", "###", "...", "###", "..."}},  {'>', {"#..", ".#.", "..#", ".#.", "#.."}},
    {'?', {"###", "..#", ".#.", "...", ".#."}},  {'@', {".#.", "#.#", "###", "#..", ".##"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},  {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},  {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},  {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},  {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},  {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},  {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}},  {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},  {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},  {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},  {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},  {'V', {"#.#", "#.#", "#.#", ".#.", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}},  {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},  {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'[', {".##", ".#.", ".#.", ".#.", ".##"}},  {'\\', {"#..", "#..", ".#.", "..#", "..#"}},
    {']', {"##.", ".#.", ".#.", ".#.", "##."}},  {'^', {".#.", "#.#", "...", "...", "..."}},
    {'_', {"...", "...", "...", "...", "###"}},  {'`', {"#..", ".#.", "...", "...", "..."}},
    {'{', {".##", ".#.", "#..", ".#.", ".##"}},  {'|', {".#.", ".#.", ".#.", ".#.", ".#."}},
    {'}', {"##.", ".#.", "..#", ".#.", "##."}},  {'~', {"...", "##.", ".##", "...", "..."}},
};

uint8_t rowBits(const char* pattern, int shift) {
  uint8_t bits = 0;
  for (int i = 0; pattern[i] != '\0' && i < 8; ++i) {
    if (pattern[i] == '#') bits |= static_cast<uint8_t>(0x80 >> (i + shift));
  }
  return bits;
}

const OwnGlyph* ownGlyph(uint8_t code) {
  for (const auto& g : kOwnGlyphs) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

// Our glyph for a code in a font of the given height, if we have one.
bool putOwnGlyph(CellFont& font, uint8_t code) {
  const OwnGlyph* g = ownGlyph(code);
  if (g == nullptr || (font.height != 8 && font.height != 14)) return false;
  uint8_t* out = &font.rows[static_cast<size_t>(code) * font.height];
  for (int r = 0; r < font.height; ++r) {
    out[r] = rowBits(font.height == 8 ? g->rows8[r] : g->rows14[r], 0);
  }
  return true;
}

// All of a gzip (or plain) file; empty on failure.
std::vector<uint8_t> readCompressed(const std::string& path) {
  std::vector<uint8_t> data;
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return data;
  // A console font is a few tens of kilobytes; 4 MB bounds a damaged file.
  constexpr size_t kMaxBytes = 4u << 20;
  std::array<uint8_t, 16384> chunk{};
  while (data.size() < kMaxBytes) {
    const int n = gzread(file, chunk.data(), chunk.size());
    if (n < 0) {
      data.clear();
      break;
    }
    if (n == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
  }
  gzclose(file);
  return data;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// PSF1: 0x36 0x04, mode, height; 256 or 512 glyphs; Unicode table of 16-bit
// values, 0xFFFE starting a sequence, 0xFFFF ending a glyph's entry.
std::optional<PsfFont> parsePsf1(const std::vector<uint8_t>& d) {
  if (d.size() < 4) return std::nullopt;
  const uint8_t mode = d[2];
  PsfFont font;
  font.height = d[3];
  const uint32_t count = (mode & 0x01) ? 512 : 256;
  const size_t glyphBytes = static_cast<size_t>(count) * font.height;
  if (font.height == 0 || d.size() < 4 + glyphBytes || (mode & 0x06) == 0) return std::nullopt;
  font.glyphRows.assign(d.begin() + 4, d.begin() + 4 + glyphBytes);
  uint32_t glyph = 0;
  bool inSequence = false;
  for (size_t at = 4 + glyphBytes; at + 1 < d.size() && glyph < count; at += 2) {
    const char32_t value = d[at] | (d[at + 1] << 8);
    if (value == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (value == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      font.glyphOf.emplace(value, glyph);
    }
  }
  return font;
}

// PSF2: 32-byte header; Unicode table of UTF-8 strings, 0xFE starting a
// sequence, 0xFF ending a glyph's entry. Only 8-pixel-wide fonts are used.
std::optional<PsfFont> parsePsf2(const std::vector<uint8_t>& d) {
  if (d.size() < 32) return std::nullopt;
  const uint32_t headerSize = le32(d, 8), flags = le32(d, 12), count = le32(d, 16);
  const uint32_t bytesPerGlyph = le32(d, 20), height = le32(d, 24), width = le32(d, 28);
  if (width != 8 || height == 0 || height > 64 || bytesPerGlyph != height || count > 65536 ||
      (flags & 1) == 0) {
    return std::nullopt;
  }
  const size_t glyphBytes = static_cast<size_t>(count) * bytesPerGlyph;
  if (d.size() < headerSize + glyphBytes) return std::nullopt;
  PsfFont font;
  font.height = static_cast<int>(height);
  font.glyphRows.assign(d.begin() + headerSize, d.begin() + headerSize + glyphBytes);
  uint32_t glyph = 0;
  bool inSequence = false;
  size_t at = headerSize + glyphBytes;
  while (at < d.size() && glyph < count) {
    const uint8_t lead = d[at];
    if (lead == 0xFF) {
      ++glyph;
      inSequence = false;
      ++at;
      continue;
    }
    if (lead == 0xFE) {
      inSequence = true;
      ++at;
      continue;
    }
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    ++at;
    for (; extra > 0 && at < d.size(); --extra, ++at) value = (value << 6) | (d[at] & 0x3F);
    if (!inSequence) font.glyphOf.emplace(value, glyph);
  }
  return font;
}

}  // namespace

std::optional<PsfFont> readPsfFont(const std::string& path) {
  const std::vector<uint8_t> data = readCompressed(path);
  if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) return parsePsf1(data);
  if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86) {
    return parsePsf2(data);
  }
  return std::nullopt;
}

bool ownGlyphPreferred(uint8_t code) { return code == 0x1E || code == 0x1F; }

CellFont cp437FontFrom(const PsfFont& psf) {
  CellFont font = builtinFont(psf.height);
  font.fromConsoleFont = true;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    if (ownGlyphPreferred(c) && putOwnGlyph(font, c)) continue;
    const auto found = psf.glyphOf.find(cp437ToUnicode(c));
    if (found != psf.glyphOf.end()) {
      const size_t from = static_cast<size_t>(found->second) * psf.height;
      std::memcpy(&font.rows[static_cast<size_t>(code) * psf.height], &psf.glyphRows[from], psf.height);
    } else {
      putOwnGlyph(font, c);  // else the built-in glyph stays
    }
  }
  return font;
}

CellFont builtinFont(int height) {
  CellFont font;
  font.height = height;
  font.rows.assign(256 * static_cast<size_t>(height), 0);
  // The 3 x 5 pattern sits one column in and, vertically, where a capital
  // of the console fonts sits.
  const int top = height >= 14 ? 4 : 1;
  for (int code = 0; code < 256; ++code) {
    char ch = static_cast<char>(code);
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (const auto& g : kTinyGlyphs) {
      if (g.ch != ch) continue;
      for (int r = 0; r < 5 && top + r < height; ++r) {
        font.rows[static_cast<size_t>(code) * height + top + r] = rowBits(g.rows[r], 1);
      }
    }
  }
  for (const auto& g : kOwnGlyphs) putOwnGlyph(font, g.code);
  return font;
}

const CellFont& ConsoleFonts::font(int cellHeight) {
  auto found = loaded_.find(cellHeight);
  if (found != loaded_.end()) return found->second;
  const char* file = cellHeight == 14 ? "/Uni2-VGA14.psf.gz" : "/Uni2-VGA8.psf.gz";
  std::optional<PsfFont> psf = readPsfFont(directory_ + file);
  CellFont font = psf && psf->height == cellHeight ? cp437FontFrom(*psf) : builtinFont(cellHeight);
  return loaded_.emplace(cellHeight, std::move(font)).first->second;
}

}  // namespace velmora
