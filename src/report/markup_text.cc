/*
 * Turns text and numbers into the strings that stand in markup.
 */
#include "report/markup_text.h"

#include <cmath>
#include <cstdio>

#include "platform/number_format.h"
#include "platform/xml_escape.h"

namespace velmora {

std::string markupEscaped(std::string_view text) { return xmlEscaped(text); }

std::string coordinate(double value) {
  double v = std::round(value * 10) / 10;
  // Rounding -0.04 gives a negative zero, which compares equal to 0, so the assignment drops its
  // sign.
  if (v == 0) v = 0;  // no "-0"
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
  return s;
}

std::string shownNumber(double value) { return std::isnan(value) ? std::string("-") : sixDigits(value); }

}  // namespace velmora
