// Number texts of the program: reading numbers typed by the user and writing
// them in the general form, in picture fields and for the plotter.
//
// Every conversion rounds the exact binary value, so a printed digit is never
// the result of rounding twice. The digits a rounding needs are cut off
// exactly in integer arithmetic (decimal_digits); values too far out for that
// fall back to the whole decimal expansion (a float widens to a double
// exactly, and a double's expansion has at most 767 significant digits).
// std::from_chars / std::to_chars are used because, unlike strtof and printf,
// they ignore the locale the terminal front end may set.
#include "platform/number_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "platform/decimal_digits.h"
#include "platform/program_error.h"

namespace velmora {

namespace {

// A number text whose value lies beyond the single range.
constexpr int32_t kNumericValueOverflow = 170;

// Significant digits of the general number form and of the plotter text.
constexpr int kSignificantDigits = 7;
// Exponents of a typed number are clamped here; far beyond any float.
constexpr long kExponentClamp = 100000;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- reading

// Where the number at the start of a text ends, and the facts needed to tell
// an overflow from an underflow when the value is out of range.
struct ScannedNumber {
  size_t end = 0;                 // one past the last character of the number
  bool hasDigits = false;         // at least one mantissa digit
  bool danglingExponent = false;  // an "E" without digits follows the mantissa
  long order = 0;                 // decimal exponent of the first significant digit
  bool allZero = true;
};

// Scans sign, digits, point, fraction and an optional E exponent from `pos`.
ScannedNumber scanNumber(std::string_view text, size_t pos) {
  ScannedNumber s;
  size_t i = pos;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  long intDigits = 0;         // integer digits from the first nonzero one on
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
  auto result =
      std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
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

std::string exponentText(int exponent, size_t minDigits) {
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return std::string("E") + (exponent < 0 ? "-" : "+") + digits;
}

// Up to seven significant digits, no trailing zeros; the first has the
// place 10^exponent. count 0 is zero.
struct ShortDigits {
  char digits[kSignificantDigits + 1];
  int count = 0;
  int exponent = 0;
};

ShortDigits shortDigits(ScaledDecimal value) {
  ShortDigits d;
  if (value.digits == 0) return d;
  // At most eight digits (a seven-digit rounding that carried), so 32 bits.
  auto digits = static_cast<uint32_t>(value.digits);
  while (digits % 10 == 0) {
    digits /= 10;
    ++value.place;
  }
  char reversed[10];
  int n = 0;
  for (; digits != 0; digits /= 10) reversed[n++] = static_cast<char>('0' + digits % 10);
  d.count = n;
  std::reverse_copy(reversed, reversed + n, d.digits);
  d.exponent = value.place + n - 1;
  return d;
}

ShortDigits shortDigits(const Decimal& value) {
  ShortDigits d;
  d.count = static_cast<int>(std::min(value.digits.size(), sizeof d.digits));
  std::copy_n(value.digits.begin(), d.count, d.digits);
  d.exponent = value.exponent;
  return d;
}

// Room for a sign, the text of ShortDigits and a blank after it.
constexpr size_t kShortTextRoom = 32;

// Writes a sign ('-' or ' ') and the digits of a nonzero d: plain when at
// most seven digit places are needed, counting zeros between the point and
// the first significant digit, so .0001 stays plain and 1.234567E-05 does
// not; otherwise mantissa, "E", sign and two exponent digits (three when
// needed). Returns the end of the text.
char* writeShortText(char* out, bool negative, const ShortDigits& d) {
  const int n = d.count;
  const int e = d.exponent;
  const int places = e >= 0 ? std::max(n, e + 1) : n + (-e - 1);
  *out++ = negative ? '-' : ' ';
  if (places <= kSignificantDigits) {
    if (e >= 0) {
      const int whole = e + 1;
      out = std::copy_n(d.digits, std::min(n, whole), out);
      if (n < whole) out = std::fill_n(out, whole - n, '0');
      if (n > whole) {
        *out++ = '.';
        out = std::copy(d.digits + whole, d.digits + n, out);
      }
    } else {
      *out++ = '.';
      out = std::fill_n(out, -e - 1, '0');
      out = std::copy_n(d.digits, n, out);
    }
  } else {
    *out++ = d.digits[0];
    if (n > 1) {
      *out++ = '.';
      out = std::copy(d.digits + 1, d.digits + n, out);
    }
    *out++ = 'E';
    *out++ = e < 0 ? '-' : '+';
    const int magnitude = std::abs(e);
    if (magnitude < 10) *out++ = '0';
    out = std::to_chars(out, out + 4, magnitude).ptr;
  }
  return out;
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
  int width() const { return integerPlaces + (hasPoint ? 1 : 0) + decimals + (exponent ? 4 : 0); }
};

PictureField findField(std::string_view picture) {
  PictureField f;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '#' || (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#')) {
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
  // Keep the digits down to the last decimal shown.
  const Decimal d = roundToPlace(value, -f.decimals, Ties::kAwayFromZero);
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
  const Decimal d = roundToDigits(value, shown, Ties::kAwayFromZero);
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

// True when digits x 10^place, read as a single the way from_chars reads
// it, gives `target`.
bool readsBackAs(ScaledDecimal candidate, float target) {
#if FLT_EVAL_METHOD == 0
  // Digits below 2^24 and a power of ten up to 10^10 are both exact singles,
  // so one single multiplication or division rounds the decimal correctly.
  static constexpr float kSinglePowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  constexpr int kMaxExactPower = 10;
  if (candidate.digits < (uint64_t(1) << 24) && std::abs(candidate.place) <= kMaxExactPower) {
    const auto digits = static_cast<float>(candidate.digits);
    const float back = candidate.place >= 0 ? digits * kSinglePowersOfTen[candidate.place]
                                            : digits / kSinglePowersOfTen[-candidate.place];
    return back == target;
  }
#endif
  char text[48];
  char* end = std::to_chars(text, text + 24, candidate.digits).ptr;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, candidate.place).ptr;
  float back = 0.0f;
  auto result = std::from_chars(text, end, back);
  return result.ec == std::errc() && back == target;
}

// The plotter digits without the cut's fast path.
Decimal slowPlotterDecimal(float value) {
  for (int digits = 1; digits < kSignificantDigits; ++digits) {
    Decimal candidate = roundToDigits(value, digits, Ties::kToEven);
    const int n = static_cast<int>(candidate.digits.size());
    std::string text = candidate.digits + "e" + std::to_string(candidate.exponent - (n - 1));
    float back = 0.0f;
    auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    if (result.ec == std::errc() && back == std::fabs(value)) return candidate;
  }
  return roundToDigits(value, kSignificantDigits, Ties::kToEven);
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

bool numericValueOverflows(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  ScannedNumber s = scanNumber(text, pos);
  if (!s.hasDigits) return false;
  float value = 0.0f;
  return convertNumber(text.substr(pos, s.end - pos), s, value) == Conversion::kOverflow;
}

bool numericValueBelowSingles(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  const ScannedNumber s = scanNumber(text, pos);
  if (!s.hasDigits || s.allZero) return false;
  // 1E-37 and above are normal singles; below 1E-39 none is.
  if (s.order >= -37) return false;
  std::string_view number = text.substr(pos, s.end - pos);
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
  double magnitude = 0.0;
  const auto result =
      std::from_chars(number.data(), number.data() + number.size(), magnitude, std::chars_format::general);
  // Out of range here can only be below the doubles, and so below the singles.
  if (result.ec == std::errc::result_out_of_range) return true;
  return magnitude < static_cast<double>(std::numeric_limits<float>::min());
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

ItemNumber readItemNumber(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  ItemNumber item;
  if (text.empty()) return item;
  // A text of blanks is an empty reply, whose value is 0.
  if (first == last) return ItemNumber{ItemNumberKind::Number, 0.0f};
  // Blanks after the number end the scan as any other character does, so
  // the scan of the whole text is the scan of the trimmed reply.
  const ScannedNumber s = scanNumber(text, first);
  if (!s.hasDigits) return item;
  float value = 0.0f;
  if (convertNumber(text.substr(first, s.end - first), s, value) == Conversion::kOverflow) {
    item.kind = ItemNumberKind::Overflow;
    return item;
  }
  if (s.danglingExponent || s.end != last) return item;
  return ItemNumber{ItemNumberKind::Number, value};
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
  std::string text;
  appendGeneralNumber(text, value);
  return text;
}

void appendGeneralNumber(std::string& text, float value) {
  if (!std::isfinite(value)) {
    const std::string name = nonFiniteText(value);
    text += (name.front() == '-' ? "" : " ") + name + " ";
    return;
  }
  if (value == 0.0f) {
    text += " 0 ";
    return;
  }
  // Exact ties at the seventh digit go to the even digit, as a correctly
  // rounding binary-to-decimal conversion does.
  const CutDecimal cut = cutToDigits(value, kSignificantDigits + 1);
  const ShortDigits d = cut.done ? shortDigits(roundCut(cut, 1, Ties::kToEven))
                                 : shortDigits(roundToDigits(value, kSignificantDigits, Ties::kToEven));
  char buffer[kShortTextRoom];
  char* end = writeShortText(buffer, value < 0, d);
  *end++ = ' ';
  text.append(buffer, end);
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
  // The fewest digits (up to seven) whose nearest decimal reads back as the
  // same single; when even seven digits do not, the seven-digit rounding.
  // A single always fits the cut; the expansion is only a safety net.
  ShortDigits chosen;
  if (const CutDecimal cut = cutToDigits(value, kSignificantDigits + 1); cut.done) {
    const float target = std::fabs(value);
    chosen = shortDigits(roundCut(cut, 1, Ties::kToEven));
    // The eight digits cut to 1..7 digits by constant divisions, then each
    // length rounded half to even, shortest first.
    constexpr int kCut = kSignificantDigits + 1;
    constexpr uint32_t kUnits[kCut] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    const auto all = static_cast<uint32_t>(cut.digits);  // below 10^8
    uint32_t kept[kCut + 1];                             // kept[d]: the first d digits
    kept[kCut] = all;
    for (int digits = kCut - 1; digits >= 1; --digits) kept[digits] = kept[digits + 1] / 10;
    for (int digits = 1; digits < kSignificantDigits; ++digits) {
      const uint32_t unit = kUnits[kCut - digits];
      const uint32_t dropped = all - kept[digits] * unit;
      const uint32_t half = unit / 2;
      const bool up = dropped > half || (dropped == half && (cut.rest || kept[digits] % 2 == 1));
      const ScaledDecimal candidate{kept[digits] + (up ? 1u : 0u), cut.place + kCut - digits};
      if (readsBackAs(candidate, target)) {
        chosen = shortDigits(candidate);
        break;
      }
    }
  } else {
    chosen = shortDigits(slowPlotterDecimal(value));
  }
  char text[kShortTextRoom];
  return std::string(text, writeShortText(text, value < 0, chosen));
}

std::string sixDigits(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

}  // namespace velmora
