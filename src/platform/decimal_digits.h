// Correctly rounded decimal digits of binary values. The digits a rounding
// needs are cut off exactly in integer arithmetic of at most 192 bits, so no
// digit is the result of rounding twice and the whole decimal expansion is
// written out only for values far outside the single range.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

enum class Ties { kToEven, kAwayFromZero };

// A nonnegative decimal d1.d2d3... x 10^exponent without trailing zeros;
// empty digits (exponent 0) stand for zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// |value| rounded to `keep` (at least 1) significant digits; value finite.
Decimal roundToDigits(double value, int keep, Ties ties);

// |value| rounded to the decimal place 10^place; value finite.
Decimal roundToPlace(double value, int place, Ties ties);

// |value| = (digits + f) x 10^place with 0 <= f < 1; `rest` is f > 0.
// `done` is false when the cut could not be made (the rest is then unset).
// Small enough to come back in registers.
struct CutDecimal {
  uint64_t digits = 0;
  int32_t place = 0;
  bool rest = false;
  bool done = false;
};

// |value| cut at the decimal place 10^place; not done when the digits would
// not fit 64 bits or the scale is beyond the tables (values far outside the
// single range). value must be finite.
CutDecimal cutAtPlace(double value, int place);

// The first `count` (1 to 18) significant digits of |value|, which must be
// finite and nonzero: digits has exactly `count` digits. Not done where
// cutAtPlace is not.
CutDecimal cutToDigits(double value, int count);

// A rounded value digits x 10^place; digits may end in zeros.
struct ScaledDecimal {
  uint64_t digits = 0;
  int32_t place = 0;
};

// A done cut with its last `drop` (1 to 18) digits rounded off.
ScaledDecimal roundCut(const CutDecimal& cut, int drop, Ties ties);

// The digits of a scaled value, trailing zeros removed.
Decimal toDecimal(ScaledDecimal value);

}  // namespace velmora
