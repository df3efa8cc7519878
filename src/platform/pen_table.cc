#include "platform/pen_table.h"

#include <cstdio>
#include <utility>

namespace velmora {
namespace {

constexpr std::pair<std::string_view, PenColour> kNamedColours[] = {
    {"black", {0, 0, 0}},       {"red", {204, 0, 0}},      {"green", {0, 136, 0}},
    {"blue", {0, 0, 204}},      {"violet", {136, 0, 170}}, {"brown", {136, 68, 0}},
    {"magenta", {204, 0, 204}}, {"cyan", {0, 153, 170}},   {"yellow", {221, 187, 0}},
    {"orange", {238, 119, 0}},  {"gray", {119, 119, 119}}, {"grey", {119, 119, 119}},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<PenColour> colourOf(std::string_view text) {
  if (text.size() == 7 && text[0] == '#') {
    int v[6];
    for (size_t k = 0; k < 6; ++k) {
      v[k] = hexDigit(text[k + 1]);
      if (v[k] < 0) return std::nullopt;
    }
    return PenColour{static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                     static_cast<uint8_t>(v[4] * 16 + v[5])};
  }
  for (const auto& [name, colour] : kNamedColours) {
    if (text == name) return colour;
  }
  return std::nullopt;
}

}  // namespace

PenTable defaultPenTable() {
  PenTable table{};
  for (size_t pen = 1; pen <= kPlotterPenCount; ++pen) table[pen] = kNamedColours[pen - 1].second;
  return table;
}

std::optional<std::string> parsePenTable(std::string_view text, PenTable& table) {
  PenTable result = table;
  size_t pen = 1;
  for (;;) {  // one comma-separated entry per pass
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    if (pen > kPlotterPenCount) return "more than " + std::to_string(kPlotterPenCount) + " pen colours";
    if (!entry.empty()) {
      std::optional<PenColour> colour = colourOf(entry);
      if (!colour)
        return "pen " + std::to_string(pen) + ": '" + std::string(entry) +
               "' is no colour (#rrggbb or a name)";
      result[pen] = *colour;
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    ++pen;
  }
  table = result;
  return std::nullopt;
}

std::string penColourText(PenColour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

}  // namespace velmora
