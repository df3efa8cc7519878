// A double is m x 2^e with m < 2^53. Cutting it at 10^place means finding
// floor(m x 2^e x 10^-place) and whether anything is left over: with
// s = -place that is m x 5^s shifted by e + s bits when s >= 0, and m shifted
// by e + s bits then divided by 5^-s when s < 0. Powers of five up to 5^55
// fit 128 bits, and m x 5^55 fits 181, so three 64-bit words hold every
// product; the whole single range lies well inside these bounds.
#include "platform/decimal_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>

namespace velmora {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kMaxPowerOfFive = 55;  // 5^55 < 2^128 < 5^56
constexpr int kMaxCount = 18;        // 10^(18 + 1) < 2^64
constexpr Uint128 kTwo64 = Uint128(1) << 64;

constexpr std::array<Uint128, kMaxPowerOfFive + 1> powersOfFive() {
  std::array<Uint128, kMaxPowerOfFive + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxPowerOfFive; ++i) p[i] = p[i - 1] * 5;
  return p;
}
constexpr std::array<Uint128, kMaxPowerOfFive + 1> kPowersOfFive = powersOfFive();

constexpr std::array<uint64_t, 20> powersOfTen() {
  std::array<uint64_t, 20> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}
constexpr std::array<uint64_t, 20> kPowersOfTen = powersOfTen();

// |value| = m x 2^e.
struct Binary {
  uint64_t m;
  int e;
};

Binary decompose(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value) & ~(uint64_t(1) << 63);
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (uint64_t(1) << 52), biased - 1075};
}

// floor(e x log10(2)) for |e| <= 1100, in integers.
int floorLog10OfPowerOfTwo(int e) { return (e * 78913) >> 18; }

// floor(x / 2^n) of x = hi x 2^64 + lo, n >= 1; false when it needs more
// than 64 bits.
bool shiftRight(Uint128 hi, uint64_t lo, int n, uint64_t& q, bool& lost) {
  if (n >= 192) {
    q = 0;
    lost = hi != 0 || lo != 0;
    return true;
  }
  if (n >= 64) {
    const int k = n - 64;  // 0 <= k < 128
    const Uint128 quotient = hi >> k;
    if (quotient >= kTwo64) return false;
    q = static_cast<uint64_t>(quotient);
    lost = lo != 0 || (hi & ((Uint128(1) << k) - 1)) != 0;
    return true;
  }
  if ((hi >> n) != 0) return false;
  q = static_cast<uint64_t>(hi << (64 - n)) | (lo >> n);
  lost = (lo & ((uint64_t(1) << n) - 1)) != 0;
  return true;
}

// ------------------------------------------------- the whole expansion

// Longest exact decimal expansion of a double, in significant digits.
constexpr int kExactDoubleDigits = 767;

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
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                              kExactDoubleDigits);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  d.exponent);
  stripTrailingZeros(d);
  return d;
}

// Rounds an exact expansion to `keep` significant digits (keep <= 0 rounds
// at or above the first digit's place).
Decimal roundExpansion(Decimal d, int keep, Ties ties) {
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

}  // namespace

CutDecimal cutAtPlace(double value, int place) {
  const Binary b = decompose(value);
  CutDecimal cut;
  cut.place = place;
  if (b.m == 0) {
    cut.done = true;
    return cut;
  }
  const int s = -place;
  if (s >= 0) {
    if (s > kMaxPowerOfFive) return cut;
    // m x 5^s as hi x 2^64 + lo, then shifted by a = e + s.
    const Uint128 five = kPowersOfFive[static_cast<size_t>(s)];
    const Uint128 low = Uint128(b.m) * static_cast<uint64_t>(five);
    const Uint128 hi = Uint128(b.m) * static_cast<uint64_t>(five >> 64) + (low >> 64);
    const uint64_t lo = static_cast<uint64_t>(low);
    const int a = b.e + s;
    if (a >= 0) {
      if (hi != 0 || a >= 64 || (a > 0 && (lo >> (64 - a)) != 0)) return cut;
      cut.digits = lo << a;
    } else if (!shiftRight(hi, lo, -a, cut.digits, cut.rest)) {
      return cut;
    }
    cut.done = true;
    return cut;
  }
  const int t = -s;
  if (t > kMaxPowerOfFive) return cut;
  // m x 2^a / 5^t with a = e - t; floor(floor(m / 2^n) / 5^t) = floor(m / (2^n 5^t)).
  const int a = b.e - t;
  Uint128 y;
  bool lost = false;
  if (a >= 0) {
    if (std::bit_width(b.m) + a > 128) return cut;
    y = Uint128(b.m) << a;
  } else if (-a >= 64) {
    y = 0;
    lost = true;
  } else {
    y = b.m >> -a;
    lost = (b.m & ((uint64_t(1) << -a) - 1)) != 0;
  }
  const Uint128 five = kPowersOfFive[static_cast<size_t>(t)];
  Uint128 q, r;
  if (y < kTwo64 && five < kTwo64) {
    // The common case in one 64-bit division.
    q = static_cast<uint64_t>(y) / static_cast<uint64_t>(five);
    r = static_cast<uint64_t>(y) % static_cast<uint64_t>(five);
  } else {
    q = y / five;
    r = y % five;
  }
  if (q >= kTwo64) return cut;
  cut.digits = static_cast<uint64_t>(q);
  cut.rest = lost || r != 0;
  cut.done = true;
  return cut;
}

CutDecimal cutToDigits(double value, int count) {
  if (count < 1 || count > kMaxCount || !std::isfinite(value) || value == 0.0) return CutDecimal{};
  const Binary b = decompose(value);
  const int log2 = std::bit_width(b.m) - 1 + b.e;  // floor(log2 |value|)
  // The first digit's place is this or the next one up.
  const int first = floorLog10OfPowerOfTwo(log2);
  CutDecimal cut = cutAtPlace(value, first - count + 1);
  if (cut.done && cut.digits >= kPowersOfTen[static_cast<size_t>(count)]) {
    cut.rest = cut.rest || cut.digits % 10 != 0;
    cut.digits /= 10;
    ++cut.place;
  }
  return cut;
}

ScaledDecimal roundCut(const CutDecimal& cut, int drop, Ties ties) {
  const uint64_t unit = kPowersOfTen[static_cast<size_t>(drop)];
  const uint64_t kept = cut.digits / unit;
  const uint64_t dropped = cut.digits % unit;
  const uint64_t half = unit / 2;
  bool up;
  if (ties == Ties::kAwayFromZero) {
    up = dropped >= half;
  } else {
    up = dropped > half || (dropped == half && (cut.rest || kept % 2 == 1));
  }
  return {kept + (up ? 1 : 0), cut.place + drop};
}

Decimal toDecimal(ScaledDecimal value) {
  Decimal d;
  if (value.digits == 0) return d;
  while (value.digits % 10 == 0) {
    value.digits /= 10;
    ++value.place;
  }
  char buffer[24];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value.digits).ptr;
  d.digits.assign(buffer, end);
  d.exponent = value.place + static_cast<int>(d.digits.size()) - 1;
  return d;
}

Decimal roundToDigits(double value, int keep, Ties ties) {
  if (value == 0.0) return Decimal{};
  if (keep < kMaxCount) {
    const CutDecimal cut = cutToDigits(value, keep + 1);
    if (cut.done) return toDecimal(roundCut(cut, 1, ties));
  }
  return roundExpansion(exactDecimal(value), keep, ties);
}

Decimal roundToPlace(double value, int place, Ties ties) {
  const CutDecimal cut = cutAtPlace(value, place - 1);
  if (cut.done) return toDecimal(roundCut(cut, 1, ties));
  const Decimal exact = exactDecimal(value);
  return roundExpansion(exact, exact.exponent - place + 1, ties);
}

}  // namespace velmora
