#include "platform/machine_helpers.h"

#include <cfenv>

#include "platform/machine.h"

namespace velmora {

namespace {

struct AdapterEntry {
  std::string_view name;
  uint8_t adapterType;
  uint8_t displayType;
};

// What each --adapter value answers: adapter type and its display type.
constexpr AdapterEntry kAdapters[] = {
    {"vga", adapter::kVga, 5},      {"ega", adapter::kEga, 3},         {"cga", adapter::kCga, 2},
    {"hercules", adapter::kHgc, 1}, {"hgcplus", adapter::kHgcPlus, 1}, {"incolor", adapter::kInColor, 3},
    {"mcga", adapter::kMcga, 5},    {"mda", adapter::kMda, 1},         {"none", adapter::kNone, 0},
};

}  // namespace

bool isKnownAdapter(std::string_view name) {
  for (const auto& entry : kAdapters)
    if (entry.name == name) return true;
  return false;
}

void identifyVideo(const Machine& machine, AdapterInfo& info) {
  info = {0, 0, 0, 0};
  for (const auto& entry : kAdapters) {
    if (entry.name == machine.adapter) {
      info[0] = entry.adapterType;
      info[1] = entry.displayType;
      return;
    }
  }
}

int16_t detectCoprocessor() { return 387; }

void resetCoprocessor() { std::feclearexcept(FE_ALL_EXCEPT); }

void setBorderColour(Machine& machine, int16_t colour) { machine.text.setBorderColour(colour & 0xFF); }

void writeText(Machine& machine, int row, int col, std::string_view text) {
  machine.text.writeText(row, col, text);
}

void swapText(Machine& machine, std::string& text, int row, int col) {
  machine.text.swapText(text, row, col);
}

void mapLowGlyphs(std::string& text) {
  for (char& c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 0x80 && b <= 0xA2) c = static_cast<char>(b - 0x80);
  }
}

void printScreen(Machine& machine) { machine.printer.copyScreen(machine.shownScreen()); }

}  // namespace velmora
