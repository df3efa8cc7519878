// Test names made of a case's own values, for the name generators of
// parameterised tests: a name holds letters, digits and underscores only.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace velmora::testnames {

// The text with "_" for a decimal point, "Minus" and "Plus" for the signs;
// other characters that a name cannot hold are dropped.
inline std::string nameOf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      out += c;
    } else if (c == '.') {
      out += '_';
    } else if (c == '-') {
      out += "Minus";
    } else if (c == '+') {
      out += "Plus";
    }
  }
  return out;
}

// A number in six significant digits, as nameOf writes its text: 0.05 is
// "0_05", -1.25 "Minus1_25", 1e-10 "1eMinus10".
inline std::string nameOf(double value) {
  std::ostringstream text;
  text << value;
  std::string name = nameOf(text.str());
  // The exponent's own plus sign says nothing.
  const size_t plus = name.find("ePlus");
  if (plus != std::string::npos) name.erase(plus + 1, 4);
  return name;
}

}  // namespace velmora::testnames
