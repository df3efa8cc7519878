// Small routines that, on the PC, touch the adapter, the coprocessor and the
// text screen directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class Machine;

// Adapter types and display types of the identification bytes.
namespace adapter {
inline constexpr uint8_t kNone = 0, kMda = 1, kCga = 2, kEga = 3, kMcga = 4, kVga = 5;
inline constexpr uint8_t kHgc = 0x80, kHgcPlus = 0x81, kInColor = 0x82;
}  // namespace adapter

// Four bytes: active adapter type, its display type, second adapter type,
// its display type (0 when none). Filled from the machine's --adapter value.
using AdapterInfo = std::array<uint8_t, 4>;
void identifyVideo(const Machine& machine, AdapterInfo& info);
// True when the --adapter value names an adapter we know.
bool isKnownAdapter(std::string_view name);

// 0 none, 87, 287 or 387; floating-point hardware is always present here.
int16_t detectCoprocessor();
void resetCoprocessor();

void setBorderColour(Machine& machine, int16_t colour);
// Characters into the text screen from (row, col); attributes and cursor stay.
void writeText(Machine& machine, int row, int col, std::string_view text);
// The text's characters go onto the screen and the text receives what was there.
void swapText(Machine& machine, std::string& text, int row, int col);
// Every byte 0x80..0xA2 becomes that byte minus 0x80.
void mapLowGlyphs(std::string& text);
// Copies the screen that is shown to the printer; reports nothing.
void printScreen(Machine& machine);

}  // namespace velmora
