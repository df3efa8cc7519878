// Reference number texts for the tests: every digit taken from the whole
// exact decimal expansion of the binary value (std::to_chars with 767
// significant digits is exact for every double) and rounded by string
// operations, slowly and plainly.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace velmora::reference {

// |value| = d1.d2d3... x 10^exponent, no trailing zeros; empty digits: zero.
struct Expansion {
  std::string digits;
  int exponent = 0;
};

inline void stripZeros(Expansion& e) {
  while (!e.digits.empty() && e.digits.back() == '0') e.digits.pop_back();
  if (e.digits.empty()) e.exponent = 0;
}

inline Expansion expansion(double value) {
  Expansion e;
  value = std::fabs(value);
  if (value == 0.0) return e;
  char buffer[800];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 767);
  const std::string text(buffer, result.ptr);
  const size_t mark = text.find('e');
  for (size_t i = 0; i < mark; ++i) {
    if (text[i] != '.') e.digits.push_back(text[i]);
  }
  e.exponent = std::atoi(text.c_str() + mark + 1);
  stripZeros(e);
  return e;
}

// The digits of |value| at and above the place 10^place (no leading zeros,
// "0" for none) and whether anything nonzero lies below it.
struct Cut {
  std::string digits;
  bool rest = false;
};

inline Cut cut(const Expansion& e, int place) {
  Cut c;
  const int n = static_cast<int>(e.digits.size());
  const int count = e.digits.empty() ? 0 : e.exponent - place + 1;
  if (count <= 0) {
    c.digits = "0";
    c.rest = n > 0;
    return c;
  }
  c.digits = e.digits.substr(0, static_cast<size_t>(std::min(count, n)));
  if (count > n) c.digits.append(static_cast<size_t>(count - n), '0');
  c.rest = n > count;
  return c;
}

// Rounded to `keep` significant digits; ties to even or away from zero.
inline Expansion round(Expansion e, int keep, bool tiesToEven) {
  const int n = static_cast<int>(e.digits.size());
  if (keep >= n) return e;
  if (keep < 0) return Expansion{};
  const char next = e.digits[static_cast<size_t>(keep)];
  const bool tie = next == '5' && keep + 1 == n;
  bool up = next >= '5';
  if (tie && tiesToEven) up = keep > 0 && (e.digits[static_cast<size_t>(keep - 1)] - '0') % 2 == 1;
  e.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && e.digits[static_cast<size_t>(i)] == '9'; --i) e.digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
      ++e.digits[static_cast<size_t>(i)];
    } else {
      e.digits.insert(e.digits.begin(), '1');
      ++e.exponent;
    }
  }
  stripZeros(e);
  return e;
}

// Rounded at the place 10^place.
inline Expansion roundAtPlace(const Expansion& e, int place, bool tiesToEven) {
  if (e.digits.empty()) return e;
  return round(e, e.exponent - place + 1, tiesToEven);
}

// Sign, then plain digits when seven digit places hold them, else the
// exponent form with at least two exponent digits.
inline std::string shortText(bool negative, const Expansion& e) {
  const std::string& d = e.digits;
  const int n = static_cast<int>(d.size());
  const int x = e.exponent;
  const int places = x >= 0 ? std::max(n, x + 1) : n - x - 1;
  std::string text = negative ? "-" : " ";
  if (places <= 7) {
    if (x >= 0) {
      for (int i = 0; i <= x; ++i) text += i < n ? d[static_cast<size_t>(i)] : '0';
      if (n > x + 1) text += "." + d.substr(static_cast<size_t>(x + 1));
    } else {
      text += "." + std::string(static_cast<size_t>(-x - 1), '0') + d;
    }
    return text;
  }
  text += d.substr(0, 1);
  if (n > 1) text += "." + d.substr(1);
  std::string digits = std::to_string(std::abs(x));
  if (digits.size() < 2) digits.insert(0, "0");
  return text + "E" + (x < 0 ? "-" : "+") + digits;
}

inline std::string generalText(float value) {
  if (value == 0.0f) return " 0 ";
  return shortText(value < 0, round(expansion(value), 7, true)) + " ";
}

// The fewest digits up to six whose rounding reads back as the single,
// else the seven-digit rounding.
inline std::string plotterText(float value) {
  if (value == 0.0f) return " 0";
  const Expansion exact = expansion(value);
  for (int keep = 1; keep <= 6; ++keep) {
    const Expansion e = round(exact, keep, true);
    const std::string text =
        e.digits + "e" + std::to_string(e.exponent - static_cast<int>(e.digits.size()) + 1);
    float back = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    if (result.ec == std::errc() && back == std::fabs(value)) return shortText(value < 0, e);
  }
  return shortText(value < 0, round(exact, 7, true));
}

}  // namespace velmora::reference
