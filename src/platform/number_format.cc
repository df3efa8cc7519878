// Number texts of the program: reading numbers typed by the user and writing
// them in the general form, in picture fields and for the plotter.
//
// Every conversion works on the exact decimal expansion of the binary value
// (a float widens to a double exactly, and a double's expansion has at most
// 767 significant digits), so a printed digit is never the result of rounding
// twice. std::from_chars / std::to_chars are used because, unlike strtof and
// printf, they ignore the locale the terminal front end may set.
#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/program_error.h"

namespace velmora {

namespace {

// A number text whose value lies beyond the single range.
constexpr int32_t kNumericValueOverflow = 170;

// Significant digits of the general number form and of the plotter text.
constexpr int kSignificantDigits = 7;
// Longest exact decimal expansion of a double, in significant digits.
constexpr int kExactDoubleDigits = 767;
// Exponents of a typed number are clamped here; far beyond any float.
constexpr long kExponentClamp = 100000;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- reading

// Where the number at the start of a text ends, and the facts needed to tell
// an overflow from an underflow when the value is out of range.
struct ScannedNumber {
  size_t end = 0;             // one past the last character of the number
  bool hasDigits = false;     // at least one mantissa digit
  bool danglingExponent = false;  // an "E" without digits follows the mantissa
  long order = 0;             // decimal exponent of the first significant digit
  bool allZero = true;
};

// Scans sign, digits, point, fraction and an optional E exponent from `pos`.
ScannedNumber scanNumber(std::string_view text, size_t pos) {
  ScannedNumber s;
  size_t i = pos;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  long intDigits = 0;        // integer digits from the first nonzero one on
  long leadingFracZeros = 0;  // fraction zeros before the first nonzero digit
  while (i < text.size() && isDigit(text[i])) {
    if (text[i] != '0') s.allZero = false;
    if (!s.allZero) ++intDigits;
    s.hasDigits = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) {
      if (s.allZero && text[i] == '0') ++leadingFracZeros;
      if (text[i] != '0') s.allZero = false;
      s.hasDigits = true;
      ++i;
    }
  }
  if (!s.hasDigits) return s;  // end stays at 0: no number here
  s.end = i;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative = text[j] == '-';
      ++j;
    }
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) {
        exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentClamp);
        ++j;
      }
      if (negative) exponent = -exponent;
      s.end = j;
    } else {
      s.danglingExponent = true;
    }
  }
  s.order = (intDigits > 0 ? intDigits - 1 : -(leadingFracZeros + 1)) + exponent;
  return s;
}

enum class Conversion { kOk, kOverflow };

// Value of the scanned number text `number`, correctly rounded to a single;
// values too small for a single become 0.
Conversion convertNumber(std::string_view number, const ScannedNumber& s, float& value) {
  // from_chars takes no '+' in front of the mantissa.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  float v = 0.0f;
  auto result = std::from_chars(number.data(), number.data() + number.size(), v,
                                std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (!s.allZero && s.order >= 0) return Conversion::kOverflow;
    v = 0.0f;
  } else if (result.ec != std::errc()) {
    v = 0.0f;
  }
  value = v == 0.0f ? 0.0f : v;  // no negative zero
  return Conversion::kOk;
}

// ---------------------------------------------------------------- writing

// A non-negative finite value as decimal digits: value = d1.d2d3... x 10^exponent.
// Empty digits stand for zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

void stripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

// The exact decimal expansion of |value|; value must be finite.
Decimal exactDecimal(double value) {
  Decimal d;
  value = std::fabs(value);
  if (value == 0.0) return d;
  char buffer[kExactDoubleDigits + 16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::scientific, kExactDoubleDigits);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (isDigit(text[i])) d.digits.push_back(text[i]);
  }
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  stripTrailingZeros(d);
  return d;
}

enum class Ties { kToEven, kAwayFromZero };

// Rounds to `keep` significant digits (keep <= 0 rounds at or above the first
// digit's place). The result carries no trailing zeros.
Decimal roundDecimal(Decimal d, int keep, Ties ties) {
  const int n = static_cast<int>(d.digits.size());
  if (keep >= n) return d;
  if (keep < 0) return Decimal{};
  const char next = d.digits[static_cast<size_t>(keep)];
  bool up;
  if (ties == Ties::kAwayFromZero || next != '5') {
    up = next >= '5';
  } else {
    // Trailing zeros are stripped, so a 5 that is not the last digit means
    // more than a half.
    const bool moreThanHalf = keep + 1 < n;
    const bool lastKeptOdd = keep > 0 && (d.digits[static_cast<size_t>(keep - 1)] - '0') % 2 == 1;
    up = moreThanHalf || lastKeptOdd;
  }
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
      d.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      // All nines (or nothing kept): the value moves up to the next power of ten.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  stripTrailingZeros(d);
  return d;
}

std::string exponentText(int exponent, size_t minDigits) {
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return std::string("E") + (exponent < 0 ? "-" : "+") + digits;
}

// Digits of a nonzero decimal (no trailing zeros) without a sign: plain when
// at most seven digit places are needed, counting zeros between the point and
// the first significant digit, so .0001 stays plain and 1.234567E-05 does not;
// otherwise mantissa, "E", sign and two exponent digits.
std::string shortDecimalText(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  const int places = e >= 0 ? std::max(n, e + 1) : n + (-e - 1);
  std::string text;
  if (places <= kSignificantDigits) {
    if (e >= 0) {
      const int whole = e + 1;
      text = d.digits.substr(0, static_cast<size_t>(std::min(n, whole)));
      if (n < whole) text.append(static_cast<size_t>(whole - n), '0');
      if (n > whole) text += "." + d.digits.substr(static_cast<size_t>(whole));
    } else {
      text = "." + std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
    }
  } else {
    text = d.digits.substr(0, 1);
    if (n > 1) text += "." + d.digits.substr(1);
    text += exponentText(e, 2);
  }
  return text;
}

// Text of infinities and NaN; callers keep such values away from the screens,
// this only keeps a stray one printable.
std::string nonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The numeric field of a picture: '#' positions, an optional point with '#'
// decimals, an optional "^^^^" exponent.
struct PictureField {
  size_t start = std::string_view::npos;
  size_t end = 0;
  int integerPlaces = 0;
  bool hasPoint = false;
  int decimals = 0;
  bool exponent = false;
  int width() const {
    return integerPlaces + (hasPoint ? 1 : 0) + decimals + (exponent ? 4 : 0);
  }
};

PictureField findField(std::string_view picture) {
  PictureField f;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '#' ||
        (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#')) {
      f.start = i;
      break;
    }
  }
  if (f.start == std::string_view::npos) return f;
  size_t i = f.start;
  while (i < picture.size() && picture[i] == '#') {
    ++f.integerPlaces;
    ++i;
  }
  if (i < picture.size() && picture[i] == '.') {
    f.hasPoint = true;
    ++i;
    while (i < picture.size() && picture[i] == '#') {
      ++f.decimals;
      ++i;
    }
  }
  if (picture.substr(i, 4) == "^^^^") {
    f.exponent = true;
    i += 4;
  }
  f.end = i;
  return f;
}

// Fixed-point field text, without padding: the sign takes a digit place, and
// the zero before the point is shown only when a place is left for it.
std::string fixedFieldText(const PictureField& f, double value) {
  const Decimal exact = exactDecimal(value);
  // Keep the digits down to the last decimal shown.
  Decimal d = roundDecimal(exact, exact.exponent + f.decimals + 1, Ties::kAwayFromZero);
  const bool zero = d.digits.empty();
  const bool negative = value < 0 && !zero;  // a value rounding to 0 shows no sign
  const int n = static_cast<int>(d.digits.size());
  std::string whole;
  if (!zero && d.exponent >= 0) {
    for (int i = 0; i <= d.exponent; ++i) whole.push_back(i < n ? d.digits[static_cast<size_t>(i)] : '0');
  } else if (f.integerPlaces - (negative ? 1 : 0) >= 1) {
    whole = "0";
  }
  std::string text = negative ? "-" : "";
  text += whole;
  if (f.hasPoint) {
    text.push_back('.');
    for (int j = 1; j <= f.decimals; ++j) {
      const int index = d.exponent + j;  // digit of weight 10^-j
      text.push_back(!zero && index >= 0 && index < n ? d.digits[static_cast<size_t>(index)] : '0');
    }
  }
  return text;
}

// Exponent field text, without padding: one '#' is kept for the sign, the
// others hold the digits before the point. An exponent of three digits does
// not fit the four places of "^^^^": `tooWide` is then set.
std::string exponentFieldText(const PictureField& f, double value, bool& tooWide) {
  int lead = std::max(f.integerPlaces - 1, 0);
  if (lead + f.decimals == 0) lead = 1;  // a field with no digit place at all
  const int shown = lead + f.decimals;
  Decimal d = roundDecimal(exactDecimal(value), shown, Ties::kAwayFromZero);
  const bool zero = d.digits.empty();
  std::string digits = d.digits;
  digits.resize(static_cast<size_t>(shown), '0');
  const int exponent = zero ? 0 : d.exponent - (lead - 1);
  std::string text = value < 0 && !zero ? "-" : "";
  text += digits.substr(0, static_cast<size_t>(lead));
  if (f.hasPoint) text += "." + digits.substr(static_cast<size_t>(lead));
  text += exponentText(exponent, 2);
  tooWide = std::abs(exponent) >= 100;
  return text;
}

}  // namespace

float numericValue(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  ScannedNumber s = scanNumber(text, pos);
  if (!s.hasDigits) return 0.0f;
  float value = 0.0f;
  if (convertNumber(text.substr(pos, s.end - pos), s, value) == Conversion::kOverflow) {
    raiseError(err::kOverflow, kNumericValueOverflow);
  }
  return value;
}

bool isNumericReply(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  if (first == last) return true;
  std::string_view reply = text.substr(first, last - first);
  ScannedNumber s = scanNumber(reply, 0);
  if (!s.hasDigits || s.danglingExponent || s.end != reply.size()) return false;
  float value = 0.0f;
  return convertNumber(reply, s, value) == Conversion::kOk;
}

long roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // LONG_MAX is not a double; 2^63 is the first double beyond it.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return LONG_MAX;
  if (value < -kLimit) return LONG_MIN;
  const double below = std::floor(value);
  const double fraction = value - below;  // exact: both lie in the same binade or below
  double result = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) result += 1.0;
  if (result >= kLimit) return LONG_MAX;
  return static_cast<long>(result);
}

std::string generalNumber(float value) {
  if (!std::isfinite(value)) {
    std::string text = nonFiniteText(value);
    return (text.front() == '-' ? "" : " ") + text + " ";
  }
  if (value == 0.0f) return " 0 ";
  // Exact ties at the seventh digit go to the even digit, as a correctly
  // rounding binary-to-decimal conversion does.
  Decimal d = roundDecimal(exactDecimal(value), kSignificantDigits, Ties::kToEven);
  return (value < 0 ? "-" : " ") + shortDecimalText(d) + " ";
}

std::string pictureNumber(std::string_view picture, double value) {
  PictureField f = findField(picture);
  if (f.start == std::string_view::npos) return std::string(picture);
  std::string body;
  bool tooWide = false;
  if (!std::isfinite(value)) {
    body = nonFiniteText(value);
  } else if (f.exponent) {
    body = exponentFieldText(f, value, tooWide);
  } else {
    body = fixedFieldText(f, value);
  }
  const size_t width = static_cast<size_t>(f.width());
  if (tooWide || body.size() > width) {
    body.insert(0, "%");
  } else {
    body.insert(0, width - body.size(), ' ');
  }
  return std::string(picture.substr(0, f.start)) + body + std::string(picture.substr(f.end));
}

std::string plotterNumber(float value) {
  if (!std::isfinite(value)) {
    std::string text = nonFiniteText(value);
    return text.front() == '-' ? text : " " + text;
  }
  if (value == 0.0f) return " 0";
  const Decimal exact = exactDecimal(value);
  // The fewest digits (up to seven) whose nearest decimal reads back as the
  // same single; when even seven digits do not, the seven-digit rounding.
  Decimal chosen = roundDecimal(exact, kSignificantDigits, Ties::kToEven);
  for (int digits = 1; digits < kSignificantDigits; ++digits) {
    Decimal candidate = roundDecimal(exact, digits, Ties::kToEven);
    const int n = static_cast<int>(candidate.digits.size());
    std::string text = candidate.digits + "e" + std::to_string(candidate.exponent - (n - 1));
    float back = 0.0f;
    auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    if (result.ec == std::errc() && back == std::fabs(value)) {
      chosen = candidate;
      break;
    }
  }
  return (value < 0 ? "-" : " ") + shortDecimalText(chosen);
}

}  // namespace velmora
