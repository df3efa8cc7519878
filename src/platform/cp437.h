// Code page 437, the character set of the PC's screens, and its Unicode
// equivalents for terminals, text dumps and font look-ups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Unicode character shown for a code-page-437 byte. The control range
// 0x01-0x1F and 0x7F are the PC's glyphs (U+263A ... U+2302); 0x00 is a blank.
char32_t cp437ToUnicode(uint8_t code);

// UTF-8 text of a code-page-437 string, byte by byte through cp437ToUnicode.
std::string cp437ToUtf8(std::string_view cp437);

// Code-page-437 byte of a Unicode character, or -1 when it has none
// (U+0020 gives 0x20, not the blank 0x00).
int unicodeToCp437(char32_t ch);

// ASCII letters in lower or upper case; other bytes as they are.
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

}  // namespace velmora
