// Text and numbers as the HTML report and its SVG charts write them.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// UTF-8 text as HTML/XML character data or an attribute value: & < > "
// escaped.
std::string markupEscaped(std::string_view text);

// A coordinate to a tenth of a unit, without "-0" or trailing zeros.
std::string coordinate(double value);

// A number for a reader: six significant digits (as the text block gives
// it), "-" where it is NaN.
std::string shownNumber(double value);

}  // namespace velmora
