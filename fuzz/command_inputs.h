// One pass of one of the commands beside `velmora analyze` on arbitrary
// bytes held in memory: the first byte chooses the command (growth, mcf,
// survival, compare, analyze --by, alt, report) and its variant, the second
// its options; the rest is the file. Each record is written in every form
// the command writes, and its graphs drawn, all in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::fuzz {

// Which command the first byte chooses (its value modulo kCommandCount).
enum class FuzzedCommand : uint8_t { Growth, Mcf, Survival, Compare, AnalyzeBy, Alt, Report };
inline constexpr uint8_t kCommandCount = 7;

// Failures the program reports (a refused file, a record's status) are
// outcomes; anything that escapes, every sanitizer report, and a written
// record that shows a number as nan or inf, are findings.
void commandBytes(const uint8_t* data, size_t size);

}  // namespace velmora::fuzz
