// Number texts shared by every screen, printout and file of the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Numeric value of a text: leading blanks skipped, the longest leading part
// that reads as a decimal number (sign, digits, point, fraction, E exponent);
// 0 when there is none.
float numericValue(std::string_view text);

// True when the whole text (blanks around it allowed) is one decimal number,
// or is empty: what a numeric prompt accepts without "Redo from start".
bool isNumericReply(std::string_view text);

// True when the number at the start of the text lies beyond the single range,
// so that numericValue would raise the overflow error.
bool numericValueOverflows(std::string_view text);

// True when the number at the start of the text is not 0 but nearer 0 than
// the smallest normal single (about 1.175494E-38), the least value a data
// file holds: numericValue would read it as 0 or as a value no data file
// could hold, where 0 ends a list of values.
bool numericValueBelowSingles(std::string_view text);

// What a data file's item reads as, from one scan and one conversion: the
// results of numericValueOverflows, isNumericReply and numericValue taken
// together. Overflow: the number at the start lies beyond the single range
// (whatever follows it); NotNumber: the text is empty or not one decimal
// number; Number: `value` is numericValue(text).
enum class ItemNumberKind { Number, NotNumber, Overflow };
struct ItemNumber {
  ItemNumberKind kind = ItemNumberKind::NotNumber;
  float value = 0;
};
ItemNumber readItemNumber(std::string_view text);

// Nearest integer, halves to the even neighbour.
long roundHalfEven(double value);

// General number form: a blank or "-", at most 7 significant digits without
// redundant zeros (".5"), exponent form "1.234568E+07" when the plain form
// needs more than 7 digits, then one blank. A negative zero prints as " 0 ".
std::string generalNumber(float value);
// The general number form of value appended to text.
void appendGeneralNumber(std::string& text, float value);

// Picture form: "#" digit positions, "." the point, "^^^^" a four-character
// exponent; other characters are copied. A value too wide for its field is
// printed in full with a "%" in front.
std::string pictureNumber(std::string_view picture, double value);

// Plotter number text: shortest decimal text of a single, a blank before a
// value that is not negative, no leading zero, no point for whole values.
std::string plotterNumber(float value);

// A double in six significant digits (printf's %.6g; "inf", "-inf"), as the
// exact fit's text block and messages give it for a reader to compare with
// other tools.
std::string sixDigits(double value);

}  // namespace velmora
