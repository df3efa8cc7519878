#include "model/file_choice.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/number_format.h"
#include "platform/text_screen.h"

namespace velmora {
namespace {

// Code points of a UTF-8 text; none when the text is not valid UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int extra = 0;
    char32_t ch = 0;
    if (lead < 0x80) {
      ch = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      ch = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      ch = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      ch = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + extra >= text.size()) return std::nullopt;  // sequence cut off
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      ch = (ch << 6) | (next & 0x3F);
    }
    // Overlong forms would let two spellings of one name through.
    static constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[extra] || ch > 0x10FFFF) return std::nullopt;
    out.push_back(ch);
    i += extra + 1;
  }
  return out;
}

}  // namespace

std::optional<std::string> cp437FileName(std::string_view utf8) {
  auto chars = decodeUtf8(utf8);
  if (!chars) return std::nullopt;
  std::string out;
  for (char32_t ch : *chars) {
    if (ch < 0x20 || ch == 0x7F) return std::nullopt;
    const int code = unicodeToCp437(ch);
    if (code < 0) return std::nullopt;
    out.push_back(static_cast<char>(code));
  }
  return out;
}

std::string shownPath(const std::string& path) {
  std::string out;
  if (auto chars = decodeUtf8(path)) {
    for (char32_t ch : *chars) {
      const int code = ch < 0x20 || ch == 0x7F ? -1 : unicodeToCp437(ch);
      out.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
  } else {
    for (char c : path) out.push_back(static_cast<uint8_t>(c) < 0x80 ? c : '?');
  }
  if (out.size() > static_cast<size_t>(TextScreen::kCols)) out.resize(TextScreen::kCols);
  return out;
}

std::string shownFileName(const ProgramState& state, const std::string& realName) {
  const size_t known = std::min(state.fileNames.size(), state.fileRealNames.size());
  for (size_t i = 0; i < known; ++i) {
    if (state.fileRealNames[i] != realName) continue;
    std::string base = state.fileNames[i];
    base.erase(base.find_last_not_of(' ') + 1);
    const size_t dot = realName.rfind('.');
    return base + (dot == std::string::npos ? "" : realName.substr(dot));
  }
  if (auto name = cp437FileName(realName)) return *name;
  return shownPath(realName);
}

int chosenFileEntry(const ProgramState& state) {
  const float r = state.fileChoice;
  const float count = state.fileCount;
  // Written so that a NaN fails every test and names no entry.
  if (!(r >= 1) || (r < kNewFileReply && r > count) || !(r <= count + kDirectReadOffset)) return 0;
  if (r == kNewFileReply) return 0;
  const long entry =
      r < kDirectReadOffset ? roundHalfEven(r) : roundHalfEven(double(r) - kDirectReadOffset);
  return entry >= 1 && entry <= state.fileCount ? static_cast<int>(entry) : 0;
}

}  // namespace velmora
